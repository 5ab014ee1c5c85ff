#pragma once
// A small career for tests: two areas of three locations each, with a par
// time, a star car and prices, and a live locations service over it. Its
// scenes are not shipped, so starting a run here loads nothing.

#include "career/LocationsController.h"
#include "core/stores/ProgressStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

inline const char* kTestAreasJson = R"({"version":1,"areas":[
  {"Id":"Area_1","displayName_":"Dunes","price_Money":0,"locations":["Location_1_1","Location_1_2","Location_1_3"]},
  {"Id":"Area_2","displayName_":"Quarry","price_Money":5000,"locations":["Location_2_1","Location_2_2","Location_2_3"]}
]})";

inline const char* kTestLocationsJson = R"({"version":1,"locations":[
  {"Id":"Location_1_1","sceneName":"test_1_1","time":60,"carForStar":"MiJeep","price":100},
  {"Id":"Location_1_2","sceneName":"test_1_2","time":75,"carForStar":"MiJeep","price":200},
  {"Id":"Location_1_3","sceneName":"test_1_3","time":90,"carForStar":"Truck","price":300},
  {"Id":"Location_2_1","sceneName":"test_2_1","time":60,"carForStar":"Truck","price":400},
  {"Id":"Location_2_2","sceneName":"test_2_2","time":60,"carForStar":"Truck","price":500},
  {"Id":"Location_2_3","sceneName":"test_2_3","time":60,"carForStar":"Truck","price":600}
]})";

class CareerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ProgressStore::DeleteAll();
    service = std::make_unique<LocationsController>();
    service->areasData = LocationsCatalogue::LoadFromTexts(kTestAreasJson, kTestLocationsJson, "test");
    LocationsController::instance = service.get();
  }
  void TearDown() override {
    LocationsController::instance = nullptr;
    service.reset();
    ProgressStore::DeleteAll();
  }
  LocationInfo& Loc(const std::string& id) { return *service->GetLocationProgress(id); }

  std::unique_ptr<LocationsController> service;
};
