#include "app/RunJob.h"

#include "core/stores/ProgressStore.h"
#include "platform/engine.h"
#include "platform/vehicle.h"
#include "run/GenarationLevel.h"
#include "run/GenerateController.h"
#include "run/GenerationOldLevel.h"
#include "run/LevelController.h"
#include "run/MobileInputController.h"
#include "run/PedalButton.h"
#include "run/ResultScreenText.h"
#include "run/UI_Controller.h"
#include "run/VehicleRules.h"

#include <fmt/format.h>

#include <chrono>

namespace {

const char* EndingName(RunEnd end) {
  switch (end) {
    case RunEnd::Finish: return "finish";
    case RunEnd::EndOfTrack: return "end of track";
    case RunEnd::Crash: return "crash";
    case RunEnd::Fall: return "fall";
    case RunEnd::NoFuel: return "endFuel";
    // The endless level's distance is its finish.
    case RunEnd::Distance: return "finish";
    case RunEnd::None: break;
  }
  return "time limit";
}

}  // namespace

std::optional<RunJobReport> RunJob::Play(const std::string& level, double maxSeconds, std::string& error) {
  const auto loadStart = std::chrono::steady_clock::now();
  if (!SceneManager::LoadScene(level)) {
    error = fmt::format("level \"{}\" did not load", level);
    return std::nullopt;
  }
  const double loaded = std::chrono::duration<double>(std::chrono::steady_clock::now() - loadStart).count();
  for (const std::string& problem : SceneManager::LastLoadErrors()) Log::Warning("dustline: {}", problem);
  std::optional<RunJobReport> report = DriveLoaded(maxSeconds, error);
  if (report) report->loadWallSeconds = loaded;
  return report;
}

std::optional<RunJobReport> RunJob::DriveLoaded(double maxSeconds, std::string& error) {
  const std::string level = SceneManager::GetActiveScene().name;
  if (!LevelController::instance) {
    error = fmt::format("scene \"{}\" has no run controller", level);
    return std::nullopt;
  }

  const auto driveStart = std::chrono::steady_clock::now();
  Engine::SetInputHook(DriveStep);
  const int framesBefore = Time::frameCount;
  Engine::RunUntil([] { return LevelController::instance && LevelController::instance->resultShown; }, maxSeconds);
  const double driven = static_cast<double>(Time::frameCount - framesBefore) * Engine::kFrameSeconds;
  // A finish banner stands 1 s before the result screen: let it give way.
  if (UI_Controller::instance && LevelController::instance && LevelController::instance->resultShown) {
    Engine::RunSeconds(1.5);
  }
  Engine::SetInputHook({});

  LevelController* run = LevelController::instance;
  if (run == nullptr) {
    error = "the run controller went away during the run";
    return std::nullopt;
  }
  if (!run->IsRunEnded()) {
    // Out of time: the record is taken where the car stands.
    run->CheckRecord();
    run->whyEnd = "";
  }
  RunJobReport report;
  report.level = level;
  report.ending = EndingName(run->runEnd);
  report.whyEnd = run->whyEnd;
  report.distance = run->distance;
  report.reward = run->reward;
  report.exp = run->exp;
  report.finishBonusMoney = run->rewardMoneyBonusFinish;
  report.finishBonusExp = run->rewardExpBonusFinish;
  report.finished = run->isFinish;
  report.seconds = driven;
  if (GenerateController* endless = GenerateController::instance) {
    report.road = endless->RoadReport();
    report.cans = fmt::format("fuel cans: {} put down, {} picked up", endless->cansPut.size(), endless->CansPickedUp());
  } else if (GenarationLevel* old = GenarationLevel::instance) {
    report.road = old->RoadReport();
  } else if (GenerationOldLevel* oldest = GenerationOldLevel::instance) {
    report.road = oldest->RoadReport();
  }

  // Leaving the result screen banks the run: through the screens' menu button
  // when the level has them (it also pushes the save and loads the menu).
  if (UI_Controller* ui = UI_Controller::instance) {
    report.resultScreen = ResultScreenText::Read(*ui);
    ui->Menu();
  } else {
    run->SaveResult();
  }
  report.record = ProgressStore::GetInt("record" + level, 0);
  report.moneyBanked = ProgressStore::GetInt("money", 0);
  report.expBanked = ProgressStore::GetInt("exp", 0);
  report.driveWallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - driveStart).count();
  return report;
}

void RunJob::DriveStep() {
  const LevelController* run = LevelController::instance;
  const bool running = run != nullptr && !run->IsRunEnded();
  if (MobileInputController* input = MobileInputController::instance; input != nullptr && input->Gas() != nullptr) {
    if (running) {
      input->Gas()->Press();
    } else {
      input->Gas()->Release();
    }
    return;
  }
  VehicleRules* car = VehicleRules::instance;
  if (!running || car == nullptr) return;
  if (car->controller) {
    car->controller->throttleInput = 1;
  } else {
    car->throttleInput = 1;
  }
}

std::string RunJob::Format(const RunJobReport& r) {
  return fmt::format(
      "level: {}\nended: {}{}\ndistance: {} m.\nrecord: {} m.\nreward: {} (finish bonus {})\n"
      "experience: {} (finish bonus {})\nmoney banked: {}\nexperience banked: {}\nseconds: {:.2f}\n",
      r.level, r.ending, r.whyEnd.empty() ? "" : fmt::format(" (\"{}\")", r.whyEnd), r.distance, r.record, r.reward,
      r.finishBonusMoney, r.exp, r.finishBonusExp, r.moneyBanked, r.expBanked, r.seconds) +
         (r.road.empty() ? "" : r.road + "\n") + (r.cans.empty() ? "" : r.cans + "\n") + r.resultScreen;
}
