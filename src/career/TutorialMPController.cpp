#include "career/TutorialMPController.h"

#include "career/LocationsController.h"
#include "core/stores/ProgressStore.h"
#include "multiplayer/MP_Controller.h"
#include "multiplayer/MP_OpenController.h"

DUSTLINE_COMPONENT(TutorialMPController)
DUSTLINE_METHOD(TutorialMPController, NextStep)

TutorialMPController::TutorialMPController() {
  instance = this;
  RegisterMethod("CheckState", [this] { CheckState(); });
}

TutorialMPController::~TutorialMPController() {
  if (instance.Get() == this) instance.Reset();
}

void TutorialMPController::Describe(FieldVisitor& f) {
  f("states", states);
  f("otherWindows", otherWindows);
}

void TutorialMPController::Start() { CheckState(); }

void TutorialMPController::CheckState() {
  LocationsController* locations = LocationsController::instance;
  if (locations == nullptr || !locations->isLoaded) {
    Invoke("CheckState", 1);
    return;
  }
  if (locations->GetNumLocationsAvailableInArea("Area_1") < kLocationsToUnlock ||
      ProgressStore::GetBool("accessMP", false))
    return;
  // Without the unlock nothing would be unlocked and the tour would come back on every visit.
  MP_OpenController* open = MP_OpenController::instance;
  if (open == nullptr) {
    Log::Error("TutorialMPController: no multiplayer unlock in the scene; the tour waits");
    return;
  }
  open->GetAccessFree();
  NextStep();
  // The races of this hub visit get their bot after 2 s (the race controller
  // clears the flag at the next "menu" load, which comes before this Start).
  if (MP_Controller* race = MP_Controller::instance) race->isTutor = true;
  else Log::Error("TutorialMPController: no race controller; the first race waits as usual");
}

void TutorialMPController::NextStep() {
  ++step;
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i]) states[i]->SetActive(static_cast<int>(i) == step);
  for (const Ref<GameObject>& w : otherWindows)
    if (w) w->SetActive(false);
}
