/*
 * Shows the numbered hints of a tutorial level and reports progress to TutorialController. Start,
 * a tap and the player entering a checkpoint ask the controller for its next step, while SetStep
 * and SetDead only switch panels. Both hide every hint before showing their own, so two hints
 * never overlap.
 */
#include "career/UI_Tutorial.h"

#include "career/TutorialController.h"
#include "core/stores/SettingsStore.h"
#include "core/Loading.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "run/MobileInputController.h"

DUSTLINE_COMPONENT(UI_Tutorial)
DUSTLINE_COMPONENT(TutorialCheckpoint)
DUSTLINE_COMPONENT(TutorStep2Controller)
DUSTLINE_METHOD(UI_Tutorial, Click)

UI_Tutorial::UI_Tutorial() = default;

UI_Tutorial::~UI_Tutorial() {
  // Only the registered object empties the shared reference, so the end of another copy leaves it
  // in place.
  if (instance.Get() == this) instance.Reset();
}

void UI_Tutorial::Describe(FieldVisitor& f) {
  f("steps", steps);
  f("step4_Type1", step4_Type1);
  f("step4_Type2", step4_Type2);
  f("stepDead", stepDead);
}

void UI_Tutorial::Awake() { Singleton::Register(instance, this); }

void UI_Tutorial::Start() {
  TutorialController* tutorial = TutorialController::instance;
  if (tutorial == nullptr || !tutorial->isCanTutor()) return;
  const std::string active = SceneManager::GetActiveScene().name;
  // A scene whose stored value is no longer 0 does not start its hints again.
  if (SettingsStore::GetInt(Loading::TutorialKey(active), 0) == 0) tutorial->NextStep();
}

void UI_Tutorial::Clear() {
  for (const Ref<GameObject>& hint : steps)
    if (hint) hint->SetActive(false);
}

void UI_Tutorial::SetStep(int n) {
  Clear();
  // Clear has already run, so a bad number leaves no hint showing. With 5 hints, n = 5 uses
  // element 4, while 0 and 6 are refused before the vector is indexed.
  if (n < 1 || n > static_cast<int>(steps.size()) || !steps[static_cast<size_t>(n - 1)]) {
    Log::Error("UI_Tutorial: there is no hint {}", n);
    return;
  }
  steps[static_cast<size_t>(n - 1)]->SetActive(true);
  if (n == 4) {
    const MobileInputController* controls = MobileInputController::instance;
    // Type 1 is assumed when there are no mobile controls; a type other than 1 or 2 hides both
    // variants.
    const int type = controls != nullptr ? controls->type : 1;
    if (step4_Type1) step4_Type1->SetActive(type == 1);
    if (step4_Type2) step4_Type2->SetActive(type == 2);
  }
}

void UI_Tutorial::SetDead() {
  Clear();
  if (stepDead) stepDead->SetActive(true);
}

void UI_Tutorial::Click() {
  if (stepDead) stepDead->SetActive(false);
  if (TutorialController* tutorial = TutorialController::instance) tutorial->NextStep();
}

// --- triggers ---

TutorialCheckpoint::TutorialCheckpoint() { RegisterMethod("EnableActive", [this] { EnableActive(); }); }

void TutorialCheckpoint::Describe(FieldVisitor& f) {
  f("isOneTime", isOneTime);
  f("isNextStep", isNextStep);
  f("isRespawnPoint", isRespawnPoint);
  f("beforeStep", beforeStep);
}

void TutorialCheckpoint::OnTriggerEnter(Collider& other) {
  if (!isActive || !other.gameObject->CompareTag("Player")) return;
  isActive = false;
  TutorialController* tutorial = TutorialController::instance;
  // With beforeStep 3 the tutorial moves on from step 2 but not from step 3; the trigger is
  // disarmed either way.
  if (tutorial != nullptr && tutorial->step < beforeStep) tutorial->NextStep();
  // Invoke finds the method by this string, which must match the name registered in the
  // constructor.
  if (!isOneTime) Invoke("EnableActive", 2);
}

void TutorialCheckpoint::EnableActive() { isActive = true; }

// --- the skip button ---

void TutorStep2Controller::Describe(FieldVisitor& f) { f("stepSkip", stepSkip); }

void TutorStep2Controller::OnEnable() {
  // Set on each enabling, so the wait starts afresh whenever the object is shown again.
  timer = 1;
  active = true;
  if (stepSkip) stepSkip->interactable = false;
}

void TutorStep2Controller::Update() { Step(Time::deltaTime); }

void TutorStep2Controller::Step(float dt) {
  if (!active) return;
  if (timer > 0) timer -= dt;
  if (timer < 0) {
    active = false;
    if (stepSkip) stepSkip->interactable = true;
  }
}
