/*
 * Runs the start of the game without a player and sums it up. Run loads the boot scene, plays
 * frames until the first playable scene and the player data are both there, then copies the state
 * of the controllers and the progress store into a report. Format turns that report into text and
 * touches no game state.
 */
#include "online/StartupJob.h"

#include "career/TutorialController.h"
#include "core/CheckInternet.h"
#include "core/Localisation.h"
#include "core/stores/ProgressStore.h"
#include "online/PlayfabController.h"
#include "platform/engine.h"

#include <fmt/format.h>

std::optional<StartupReport> StartupJob::Run(double maxSeconds, std::string& error) {
  // Simulated time, so the duration does not depend on how fast the machine runs the frames.
  const double startedAt = Time::timeAsDouble;
  if (!SceneManager::LoadScene("boot")) {
    error = "the boot scene does not load";
    return std::nullopt;
  }
  const bool ready = Engine::RunUntil(
      [] {
        // Start-up hands over to the menu, or to the first-run tutorial's first level.
        const std::string scene = SceneManager::GetActiveScene().name;
        const TutorialController* tutorial = TutorialController::instance;
        // The level name alone is not enough: the tutorial must also be running.
        const bool tutorialLevel = tutorial != nullptr && tutorial->isTutorial && scene == tutorial->levelName_1;
        return (scene == "menu" || tutorialLevel) && PlayfabController::instance &&
               PlayfabController::instance->isLoaded;
      },
      maxSeconds);
  if (!ready) {
    error = PlayfabController::instance ? "the player data did not load" : "the start never reached the menu";
    return std::nullopt;
  }
  // The answers of the first pushes.
  Engine::RunSeconds(0.5);
  StartupReport report;
  const PlayfabController& playfab = *PlayfabController::instance;
  // A missing controller reads as offline.
  report.internet = CheckInternet::instance && CheckInternet::instance->Peek();
  report.loggedIn = playfab.isLogin;
  report.inStep = playfab.isInit;
  report.playerId = playfab.playFabId;
  report.displayName = playfab.displayName;
  report.saveVersion = ProgressStore::GetInt("SaveVersion", 0);
  report.money = ProgressStore::GetInt("money", 0);
  report.exp = ProgressStore::GetInt("exp", 0);
  report.lang = Localisation::instance ? Localisation::instance->lang : "";
  // Includes the half second spent waiting for answers: a start ready after 3.0 s reports about
  // 3.5 s.
  report.seconds = Time::timeAsDouble - startedAt;
  return report;
}

std::string StartupJob::Format(const StartupReport& r) {
  // A login without a display name shows a dash, as in "ID (-)".
  const std::string account =
      r.loggedIn ? fmt::format("{} ({})", r.playerId, r.displayName.empty() ? "-" : r.displayName)
                 : "none, playing on this device's progress";
  return fmt::format("start: {} in {:.2f} s\naccount: {}\nprogress: {} money, {} experience, language {}\n",
                     r.internet ? "online" : "offline", r.seconds, account, r.money, r.exp, r.lang);
}
