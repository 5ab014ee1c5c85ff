#include "career/LevelMap.h"

#include "career/CareerLinks.h"
#include "career/LevelMapItem.h"
#include "career/LocationsController.h"
#include "platform/engine.h"
#include "platform/ui.h"

DUSTLINE_COMPONENT(LevelMap)
DUSTLINE_COMPONENT(LevelMapItem)
DUSTLINE_METHOD(LevelMap, Setup)
DUSTLINE_METHOD(LevelMapItem, Click)

void LevelMap::Describe(FieldVisitor& f) { f("txt_Rules", txt_Rules); }

void LevelMap::OnEnable() {
  LocationsController* service = LocationsController::instance;
  if (!service) return;
  if (!service->HasProgressLists()) service->LoadData("", "");
  float tutorialTime = 0;
  std::string tutorialCar;
  if (CareerLinks::TutorialCatchUp(tutorialTime, tutorialCar)) {
    if (auto first = service->GetLocationProgress("Location_1_1"); first && !first->isFinished)
      first->SetProgress(false, true, tutorialTime, tutorialCar);
  }
}

void LevelMap::Setup() {
  LocationsController* service = LocationsController::instance;
  if (service && service->areasProgress.empty()) service->LoadData("", "");
}

void LevelMapItem::Describe(FieldVisitor& f) {
  f("areaID", areaID);
  f("locationID", locationID);
}

void LevelMapItem::Click() {
  LocationsController* service = LocationsController::instance;
  if (!service) return;
  service->areaCurr = service->GetAreaProgress(areaID);
  service->locationCurr = service->GetLocationProgress(locationID);
}
