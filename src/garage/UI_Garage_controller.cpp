#include "garage/UI_Garage_controller.h"

#include "core/AllData.h"
#include "core/PlayerInfo.h"
#include "core/stores/ProgressStore.h"
#include "career/LocationsController.h"
#include "online/PlayfabController.h"
#include "rewards/AchievementSet.h"
#include "rewards/FuelTicketController.h"

#include <string>


UI_Garage_controller::UI_Garage_controller() {
  instance = this;
  for (const char* id : {"CarTime", "Task", "DailyMode", "FreeStuff", "Leagues", "MP"}) gates[id] = FeatureGate{};
  gates["CarTime"].pointerFlag = "isUnlockCarTimeTutorial";
  gates["DailyMode"].pointerFlag = "isUnlockDMTutorial";
  gates["FreeStuff"].pointerFlag = "isUnlockFreeStuffTutorial";
  gates["MP"].pointerFlag = "isUnlockMPTutorial";
}

UI_Garage_controller::~UI_Garage_controller() {
  if (instance.Get() == this) instance = nullptr;
}

void UI_Garage_controller::LoadMirrors() {
  exp = ProgressStore::GetInt("exp", 0);
  money = ProgressStore::GetInt("money", 0);
  expText = std::to_string(exp);
  moneyText = std::to_string(money);
}

void UI_Garage_controller::UpdateMPText() {
  mpGoldText = std::to_string(PlayerInfo::gold);
  mpMoneyText = std::to_string(PlayerInfo::money);
}

void UI_Garage_controller::BeginAds() { rewardedBlockShown = true; }

void UI_Garage_controller::EndAds() {
  // The overlay stays until the advert service's block timer hides it.
}

void UI_Garage_controller::ShowNewCar(const std::string& templateName) {
  newCarName = templateName;
  winNewCarShown = true;
}

void UI_Garage_controller::SetupCloseBtns() {
  LocationsController* locations = LocationsController::instance;
  if (locations == nullptr) return;
  const auto reached = [&](const std::string& id) { return !id.empty() && locations->IsFinishedAllLocationTo(id); };
  for (const char* id : {"CarTime", "Task", "DailyMode", "FreeStuff", "Leagues"}) {
    FeatureGate& gate = gates[id];
    gate.openShown = reached(gate.location);
    gate.closedShown = !gate.openShown;
  }
  FeatureGate& mp = gates["MP"];
  if (reached(mp.location)) {
    mp.openShown = PlayerInfo::isAvailableMP;
    btnPlayMPOpenShown = !PlayerInfo::isAvailableMP;
    mp.closedShown = false;
  } else {
    mp.closedShown = true;
  }
  for (const char* id : {"CarTime", "FreeStuff", "DailyMode", "MP"}) {
    FeatureGate& gate = gates[id];
    const bool open = gate.openShown || (std::string(id) == "MP" && btnPlayMPOpenShown);
    if (!open || gate.pointerFlag.empty() || ProgressStore::GetBool(gate.pointerFlag, false)) continue;
    if (!reached(gate.location) || reached(gate.pointerLocation)) continue;
    ProgressStore::SetBool(gate.pointerFlag, true);
    gate.pointerShown = true;
  }
}

void UI_Garage_controller::CheckCloseBtns() {
  LocationsController* locations = LocationsController::instance;
  if (locations != nullptr && locations->isLoaded) {
    SetupCloseBtns();
    return;
  }
  ++checkNum;
  if (checkNum <= 4) {
    checkTimer = 1;
    return;
  }
  if (locations != nullptr && !locations->isLoaded) locations->LoadData("", "");
  SetupCloseBtns();
}

void UI_Garage_controller::UpdateFuelLabels(float deltaTime) {
  // The labels stand still for 3 s after the hub starts and after each spend.
  if (!isCanFuelTimer) {
    timerCanFuelTimer += deltaTime;
    if (timerCanFuelTimer < 3) return;
    isCanFuelTimer = true;
    timerCanFuelTimer = 0;
  }
  FuelTicketController* fuel = FuelTicketController::instance;
  if (fuel == nullptr || PlayfabController::instance == nullptr || !PlayfabController::instance->isLoaded) return;
  // Polling the timers is what refills the pools.
  fuelText = fuel->HubLabel(Currency::FuelSingle);
  mpFuelText = fuel->HubLabel(Currency::Fuel);
}

void UI_Garage_controller::Tick(float deltaTime) {
  UpdateFuelLabels(deltaTime);
  if (checkTimer < 0) return;
  checkTimer -= deltaTime;
  if (checkTimer <= 0) {
    checkTimer = -1;
    CheckCloseBtns();
  }
}

int UI_Garage_controller::GetNumLocationForUnblock(const std::string& gateId) const {
  const auto it = gates.find(gateId);
  if (it == gates.end() || LocationsController::instance == nullptr) return 0;
  return LocationsController::instance->GetOrdinaryNumLocation(it->second.location) + 1;
}

void UI_Garage_controller::Click_BtnClose(const std::string& gateId) {
  winAccessCloseShown = true;
  const std::string number = std::to_string(GetNumLocationForUnblock(gateId));
  // The localised explanation carries "%" where the location number goes.
  std::string text = "accessCloseDesc";
  std::string out;
  for (char c : text) {
    if (c == '%') {
      out += number;
    } else {
      out += c;
    }
  }
  txt_WinCloseFunc = out;
}

void UI_Garage_controller::Update() { Tick(Time::deltaTime); }

void UI_Garage_controller::Awake() {
  if (ProgressStore::GetInt("exp", 0) > 150000 && AchievementSet::instance != nullptr) AchievementSet::instance->Collector();
}

void UI_Garage_controller::Start() {
  if (PlayerInfo::newCar == nullptr) return;
  newCarMPName = PlayerInfo::newCar->displayName;
  newCarMPIcon = PlayerInfo::newCar->GetIcon();
  winNewCarMPShown = true;
}

void UI_Garage_controller::Click_NewCarSelect() {
  if (PlayerInfo::newCar != nullptr && AllData::Instance != nullptr) {
    const int index = AllData::Instance->GetCarID(PlayerInfo::newCar->displayName);
    PlayerInfo::currentCar_MP = index;
    ProgressStore::SetInt("currenCar_MP", index);
    ProgressStore::Save();
  }
  PlayerInfo::newCar = nullptr;
  winNewCarMPShown = false;
}

DUSTLINE_COMPONENT(UI_Garage_controller)
