/*
 * Prepares the career progress each time the map is shown, and Setup loads it if the area list is
 * empty; without a locations service both do nothing.
 */
#include "career/LevelMap.h"

#include "career/LocationsController.h"
#include "platform/engine.h"
#include "platform/ui.h"

DUSTLINE_COMPONENT(LevelMap)
DUSTLINE_METHOD(LevelMap, Setup)

void LevelMap::Describe(FieldVisitor& f) { f("txt_Rules", txt_Rules); }

void LevelMap::OnEnable() {
  if (LocationsController* service = LocationsController::instance) service->PrepareProgress();
}

void LevelMap::Setup() {
  LocationsController* service = LocationsController::instance;
  if (service && service->areasProgress.empty()) service->LoadData("", "");
}
