#pragma once
// A single-player catalogue for the save-text tests, built in code so every value
// a test relies on is visible here: five cars (catalogue order is not price
// order), SUV wheels with 3 disks and 2 tyres, truck wheels with 3 disks and 2
// tyres, a fuel pool of 10, and the save road's controller for the rewrite request.

#include "core/ProfileServices.h"

#include "core/CarSettings.h"
#include "core/CarsList.h"
#include "core/DataForCloudSaveController.h"
#include "core/SingleProgressString.h"
#include "garage/CarTimeController.h"
#include "garage/DiskTire.h"
#include "garage/PlayerInfoOffline.h"
#include "online/PlayfabController.h"
#include "platform/engine.h"

#include <memory>
#include <string>

class SaveTest : public ProfileServicesTest {
 protected:
  void SetUp() override {
    ProfileServicesTest::SetUp();
    PlayerInfoOffline::Reset();
    DataForCloudSaveController::Reset();
    GameObject* go = GameObject::Create("CarsList");
    list = go->AddComponent<CarsList>();
    //   template    settings  type price
    Add("MiJeep", "Jeep", 0, 0);
    Add("BigTruck", "Truck", 1, 500);
    Add("FastSuv", "Fast", 0, 1000);
    Add("OfferCar", "Offer", 1, 50, false, true);
    Add("TimeCar", "Timer", 0, 100, true, false);
    suvWheels.disks = {"d0", "d1", "d2"};
    suvWheels.tires = {"t0", "t1"};
    truckWheels.disks = {"d0", "d1", "d2"};
    truckWheels.tires = {"t0", "t1"};
    DataForCloudSaveController::wheelCatalogue = [this](int type) -> const DiskTire* {
      return type >= 1 && type <= 3 ? &truckWheels : &suvWheels;
    };
    backend = std::make_unique<PlayfabController>();
  }
  void TearDown() override {
    backend.reset();
    DataForCloudSaveController::Reset();
    PlayerInfoOffline::Reset();
    ProfileServicesTest::TearDown();
  }

  void Add(const char* templateName, const char* settingsName, int type, int price, bool time = false,
           bool offer = false) {
    GameObject* car = GameObject::Create(templateName);
    car->SetActive(false);
    auto* s = car->AddComponent<CarSettings>();
    s->name = settingsName;
    s->typeCar = type;
    s->price = price;
    s->isCarTime = time;
    s->isCarOffer = offer;
    s->baseColor = Color(0.5f, 0.5f, 0.5f, 1);
    list->AddCar(car);
  }

  // A complete text of a fresh player, every car record at its defaults, with
  // one field replaced.
  static std::string Text(SingleProgressString::Field f = SingleProgressString::Exp, std::string value = "1") {
    SingleProgressString s = SingleProgressString::Parse(kFresh);
    s.Set(f, std::move(value));
    return s.ToString();
  }
  bool Rewrite() const { return backend->isNeedReWrite; }

  static constexpr const char* kJeepRecord =
      "MiJeep,False,0,0,0&False.1&False.2&False,0&False.1&False,0,0,0,0,808080,100,100,False";
  static constexpr const char* kFresh =
      "1/0/0 0 0 0/10/0/True/MiJeep/"
      "MiJeep,False,0,0,0&False.1&False.2&False,0&False.1&False,0,0,0,0,808080,100,100,False "
      "BigTruck,False,0,0,0&False.1&False.2&False,0&False.1&False,0,0,0,0,808080,100,100,False "
      "FastSuv,False,0,0,0&False.1&False.2&False,0&False.1&False,0,0,0,0,808080,100,100,False "
      "OfferCar,False,0,0,0&False.1&False.2&False,0&False.1&False,0,0,0,0,808080,100,100,False "
      "TimeCar,False,0,0,0&False.1&False.2&False,0&False.1&False,0,0,0,0,808080,100,100,False"
      "/0 0 0 0 0/True/0/0/0/0/0";

  EngineWorld world;
  CarsList* list = nullptr;
  DiskTire suvWheels, truckWheels;
  std::unique_ptr<PlayfabController> backend;
};
