// The hub's feature gates: six features that open with the career's progress.

#include "garage/UI_Garage_controller.h"

#include "core/Localisation.h"
#include "core/PlayerInfo.h"
#include "core/stores/ProgressStore.h"
#include "career/LocationsController.h"
#include "platform/log.h"

#include <string>

namespace {
// Retries of the start check before the location progress is loaded by force.
constexpr int kGateRetries = 4;
}  // namespace

// Opens or closes six hub features by career progress. Each table row ties a gate id to the hub's
// location, button and pointer fields, so one loop can treat them alike. CheckCloseBtns waits for
// the location progress, then SetupCloseBtns switches the buttons, refreshes the league notice and
// raises the first-time pointers. Click_BtnClose answers a tap on a closed button with the number
// of the location that opens it. Progress comes from LocationsController; the pointers already
// shown are remembered in ProgressStore.
const std::vector<UI_Garage_controller::Gate>& UI_Garage_controller::Gates() {
  using H = UI_Garage_controller;
  // Built once and kept for the whole run, so the row pointers FindGate hands out stay valid. Task
  // and Leagues carry null pointer fields and must stay out of any code that dereferences
  // pointerLocation or pointer.
  static const std::vector<Gate> gates = {
      {"CarTime", &H::location_CarTime, &H::btnOpen_CarTime, &H::btnClose_CarTime, &H::location_CarTime_Tutorial,
       "isUnlockCarTimeTutorial", &H::btnCarTimeTutorial},
      {"Task", &H::location_Task, &H::btnOpen_Task, &H::btnClose_Task, nullptr, "", nullptr},
      {"DailyMode", &H::location_DailyMode, &H::btnOpen_DailyMode, &H::btnClose_DailyMode, &H::location_DM_Tutorial,
       "isUnlockDMTutorial", &H::btnDMTutorial},
      {"FreeStuff", &H::location_FreeStuff, &H::btnOpen_FreeStuff, &H::btnClose_FreeStuff,
       &H::location_FreeStuff_Tutorial, "isUnlockFreeStuffTutorial", &H::btnFreeStuffTutorial},
      // The league pointer belongs to the league service.
      {"Leagues", &H::location_Leagues, &H::btnOpen_Leagues, &H::btnClose_Leagues, nullptr, "", nullptr},
      {"MP", &H::location_MP, &H::btnOpen_MP, &H::btnClose_MP, &H::location_MP_Tutorial, "isUnlockMPTutorial",
       &H::btnMPTutorial},
  };
  return gates;
}

const UI_Garage_controller::Gate* UI_Garage_controller::FindGate(const std::string& id) {
  for (const Gate& gate : Gates()) {
    if (id == gate.id) return &gate;
  }
  return nullptr;
}

void UI_Garage_controller::SetupCloseBtns() {
  LocationsController* locations = LocationsController::instance;
  if (locations == nullptr) return;
  // An empty location id counts as not reached: a gate without a location stays closed, and an
  // empty pointerLocation does not hold the pointer back.
  const auto reached = [&](const std::string& id) { return !id.empty() && locations->IsFinishedAllLocationTo(id); };
  for (const Gate& gate : Gates()) {
    const bool open = reached(this->*gate.location);
    if (std::string(gate.id) == "MP") {
      if (open) {
        SetShown(btnOpen_MP, PlayerInfo::isAvailableMP);
        SetShown(btnPlayMPOpen, !PlayerInfo::isAvailableMP);
        SetShown(btnClose_MP, false);
      } else {
        SetShown(btnClose_MP, true);
      }
      continue;
    }
    SetShown(this->*gate.open, open);
    SetShown(this->*gate.closed, !open);
  }
  // Must follow the loop, because it reads the button state the loop has just set.
  if (IsShown(btnOpen_Leagues)) CheckNewLeague();
  for (const char* id : {"CarTime", "FreeStuff", "DailyMode", "MP"}) {
    // Dereferenced without a null check, so an id added here needs a row in Gates() with its
    // pointer fields filled.
    const Gate& gate = *FindGate(id);
    // The multiplayer pointer waits for the open button, not the unlock offer.
    if (!IsShown(this->*gate.open) || ProgressStore::GetBool(gate.pointerFlag, false)) continue;
    // The pointer belongs to the stretch between two locations: the gate's own is reached,
    // pointerLocation is not. A player already past both gets no pointer, and the flag stays
    // unset.
    if (!reached(this->*gate.location) || reached(this->*gate.pointerLocation)) continue;
    ProgressStore::SetBool(gate.pointerFlag, true);
    SetShown(this->*gate.pointer, true);
  }
}

void UI_Garage_controller::CheckCloseBtns() {
  LocationsController* locations = LocationsController::instance;
  if (locations != nullptr && locations->isLoaded) {
    SetupCloseBtns();
    return;
  }
  ++checkNum;
  // Calls 1 to 4 reschedule themselves; the fifth, about four seconds after the first, falls
  // through to LoadData. The counter is not reset here, so later calls with progress still missing
  // load at once.
  if (checkNum <= kGateRetries) {
    Invoke("CheckCloseBtns", 1.0f);
    return;
  }
  if (locations != nullptr) locations->LoadData("", "");
  SetupCloseBtns();
}

int UI_Garage_controller::GetNumLocationForUnblock(const std::string& gateId) const {
  const Gate* gate = FindGate(gateId);
  if (gate == nullptr || LocationsController::instance == nullptr) return 0;
  // A list index of 2 becomes 3 for the player. The early return of 0 means an unknown gate or no
  // locations service.
  return LocationsController::instance->GetOrdinaryNumLocation(this->*gate->location) + 1;
}

void UI_Garage_controller::Click_BtnClose(const std::string& gateId) {
  if (FindGate(gateId) == nullptr) {
    Log::Error("UI_Garage_controller: no feature gate \"{}\"; nothing opens", gateId);
    return;
  }
  SetShown(winAccessClose, true);
  const std::string number = std::to_string(GetNumLocationForUnblock(gateId));
  const std::string text = Localisation::instance ? Localisation::instance->GetText("accessCloseDesc") : "accessCloseDesc";
  std::string out;
  // Replaces each '%' in the translated text: "Reach location %" with number 5 reads "Reach
  // location 5". A translation therefore can't show a literal percent sign.
  for (char c : text) {
    if (c == '%') {
      out += number;
    } else {
      out += c;
    }
  }
  SetText(txt_WinCloseFunc, out);
}
