/*
 * Holds the boot scene until the internet check has left its pending state, then starts the
 * tutorial, arms its later step and loads the menu, or loads the menu alone. Awake's optional
 * reset runs before Update first reads the tutorial flags, so after a reset both levels count as
 * not played.
 */
#include "core/Loading.h"

#include "core/CheckInternet.h"
#include "core/stores/ProgressStore.h"
#include "core/stores/SettingsStore.h"
#include "platform/engine.h"

DUSTLINE_COMPONENT(Loading)
DUSTLINE_ON_ENGINE_RESET([] { Loading::tutorial.reset(); });

void Loading::Describe(FieldVisitor& f) { f("isDeletePrefs", isDeletePrefs); }

void Loading::Awake() {
  if (isDeletePrefs) {
    // Both stores share one device storage: this clears progress and settings.
    Log::Warning("Loading: developer reset, every stored key is deleted");
    ProgressStore::DeleteAll();
    ProgressStore::Save();
  }
}

Loading::Decision Loading::Decide(bool hasTutorial, int firstLevelFlag, int secondLevelFlag) {
  // The first level is asked first: flags 0 and 0 start the tutorial, 1 and 0 arm the later step.
  if (hasTutorial && firstLevelFlag == 0) return Decision::StartTutorial;
  if (hasTutorial && secondLevelFlag == 0) return Decision::ArmLaterStepAndMenu;
  return Decision::Menu;
}

void Loading::Update() {
  if (isLoaded) return;
  CheckInternet* check = CheckInternet::instance.Get();
  if (check == nullptr) return;
  const std::optional<ReachabilityStatus> status = check->Status();
  // Without a verifier there is nothing to wait for: the game goes on offline.
  if (status == ReachabilityStatus::PendingVerification) return;
  // An empty status has passed the pending test as well; Offline only stands in for it in the log.
  const ReachabilityStatus shown = status.value_or(ReachabilityStatus::Offline);
  Log::Error("CheckInternet.instance.irv.status: {}", ReachabilityStatusName(shown));
  // Set before acting on the decision, so a later frame can't decide again while the next scene
  // loads.
  isLoaded = true;

  const bool hasTutorial = tutorial.has_value() && static_cast<bool>(tutorial->InitTutorial);
  const int first = hasTutorial ? SettingsStore::GetInt(TutorialKey(tutorial->firstLevel), 0) : 1;
  const int second = hasTutorial ? SettingsStore::GetInt(TutorialKey(tutorial->secondLevel), 0) : 1;
  switch (Decide(hasTutorial, first, second)) {
    case Decision::StartTutorial:
      // The tutorial takes over from here, loading its own first level.
      tutorial->InitTutorial(-1);
      return;
    case Decision::ArmLaterStepAndMenu:
      tutorial->InitTutorial(4);
      break;
    case Decision::Menu:
      break;
  }
  SceneManager::LoadScene("menu");
}
