/*
 * Loads a level scene, drives it with a scripted player set as the engine's input hook, and turns
 * what the scene's controllers hold into a RunJobReport. The drive ends when the level controller
 * shows its result or the time is up; then the run is banked and the stored totals are read back.
 * Order matters: the snapshot comes before the drive, scene readings before the result screen is
 * left, stored values after it. Controllers are reached through static `instance` pointers that
 * may be null, so they are tested before use.
 */
#include "app/RunJob.h"

#include "app/ResultBlock.h"

#include "career/LocationsController.h"
#include "core/DataForCloudSaveController.h"
#include "core/stores/ProgressStore.h"
#include "multiplayer/LeagueController.h"
#include "platform/backend.h"
#include "platform/engine.h"
#include "platform/vehicle.h"
#include "run/CarSlip.h"
#include "run/DestController.h"
#include "run/Dirt.h"
#include "run/Elevator.h"
#include "run/GenarationLevel.h"
#include "run/GenerateController.h"
#include "run/GenerationOldLevel.h"
#include "career/DailyModeController.h"
#include "career/TutorialController.h"
#include "platform/ui.h"
#include "career/DailyMode_LevelController.h"
#include "run/LevelController.h"
#include "run/MoneyObj.h"
#include "run/MobileInputController.h"
#include "run/PedalButton.h"
#include "run/ReplayController.h"
#include "run/PumpkinController.h"
#include "run/ResultScreenText.h"
#include "run/UI_Controller.h"
#include "run/VehicleRules.h"
#include "run/WeatherManager.h"

#include <fmt/format.h>

#include <chrono>

namespace {

// RunEnd::None leaves the switch and reads as "time limit": no rule of the run ended it, so the
// clock did.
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

// Problems met while loading are only logged and the run still goes on; a scene that fails to load
// is what sets `error` here. The load time is added last because DriveLoaded builds the report
// itself.
std::optional<RunJobReport> RunJob::Play(const std::string& level, double maxSeconds, std::string& error) {
  const auto loadStart = std::chrono::steady_clock::now();
  if (!SceneManager::LoadScene(level)) {
    error = fmt::format("level \"{}\" did not load", level);
    return std::nullopt;
  }
  const double loaded = std::chrono::duration<double>(std::chrono::steady_clock::now() - loadStart).count();
  for (const std::string& problem : SceneManager::LastLoadErrors()) Log::Notice(LogLevel::Warning, "dustline: {}", problem);
  std::optional<RunJobReport> report = DriveLoaded(maxSeconds, error);
  if (report) report->loadWallSeconds = loaded;
  return report;
}

namespace {
// Declared ahead because DriveLoaded installs it as the input hook, while its body further down
// calls back into RunJob::DriveStep.
void TutorialDriveStep();
}  // namespace

std::optional<RunJobReport> RunJob::DriveLoaded(double maxSeconds, std::string& error) {
  const std::string level = SceneManager::GetActiveScene().name;
  if (!LevelController::instance) {
    error = fmt::format("scene \"{}\" has no run controller", level);
    return std::nullopt;
  }

  // Taken before the first driven frame: ReadBanked compares the stored values with it, and a
  // snapshot made after banking would show no gain.
  const ResultBlock::Before before = ResultBlock::Take(level);
  const auto driveStart = std::chrono::steady_clock::now();
  // The scripted player also answers the tutorial's hints where a lesson runs.
  Engine::SetInputHook(TutorialDriveStep);
  const int framesBefore = Time::frameCount;
  // The instance is looked up again at each check, so a controller that goes away is not touched
  // through an old pointer; the wait then lasts until the time limit.
  Engine::RunUntil([] { return LevelController::instance && LevelController::instance->resultShown; }, maxSeconds);
  // Game time, not wall time: frames stepped times the fixed frame length. It is taken before the
  // banner wait below, so those 1.5 s do not count as driving.
  const double driven = static_cast<double>(Time::frameCount - framesBefore) * Engine::kFrameSeconds;
  // A finish banner stands 1 s before the result screen: let it give way.
  if (UI_Controller::instance && LevelController::instance && LevelController::instance->resultShown) {
    Engine::RunSeconds(1.5);
  }
  Engine::SetInputHook({});
  // A rated run's league block fills once the board after the save has come back.
  if (LeagueController* league = LeagueController::instance; league != nullptr && league->isRatedResultPending) {
    // Each turn lets the pending requests finish, then steps one frame so that the game can act on
    // the answers. After 300 frames the job goes on without the board instead of hanging.
    for (int frame = 0; frame < 300 && league->isRatedResultPending; ++frame) {
      PlainHttp::WaitIdle();
      Engine::StepFrames(1);
    }
  }

  // Fetched only now, since the frames stepped above could have replaced or removed the
  // controller.
  LevelController* run = LevelController::instance;
  if (run == nullptr) {
    error = "the run controller went away during the run";
    return std::nullopt;
  }
  if (!run->IsRunEnded()) {
    // Out of time: the record is taken where the car stands.
    run->CheckRecord();
    // Cleared after CheckRecord, so a run cut off by the clock carries no reason key. The distance
    // is copied further down, once the record has been taken.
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
  report.parTime = run->ParTimeReport();
  // Filled only when the run ended at a finish or an end of track; after a crash, a fall or an
  // empty tank the text stays empty even if locationLast is set.
  if (LocationsController* locations = LocationsController::instance;
      locations != nullptr && locations->locationLast.set &&
      (run->runEnd == RunEnd::Finish || run->runEnd == RunEnd::EndOfTrack)) {
    const auto& last = locations->locationLast;
    report.lastLocation = fmt::format("{} {}, quest {}", last.id.empty() ? "(no location)" : last.id,
                                      last.isFinish ? "finished" : "not finished",
                                      last.isFinishQuest ? "done" : "not done");
  }
  // A coin that is no longer active counts as taken, so the search has to include inactive
  // objects. Coins worth 5, 10 and 25 with the first two taken give "coins: 2 of 3 (+15)".
  if (const auto coins = Object::FindObjectsOfType<MoneyObj>(true); !coins.empty()) {
    int taken = 0, money = 0;
    for (const MoneyObj* coin : coins) {
      if (coin->isActive) continue;
      ++taken;
      money += coin->reward;
    }
    report.coins = fmt::format("coins: {} of {} (+{})", taken, coins.size(), money);
  }
  report.seconds = driven;
  ResultBlock::ReadRun(report);
  if (ReplayController* replay = ReplayController::instance) {
    const GhostRecording& ghost = replay->saveData;
    // Without recorded segments the report keeps its default, "none".
    if (!ghost.listArr_pos.empty())
      report.ghost = fmt::format("{}, {} segments, {} samples", ghost.levelName, ghost.listArr_pos.size(),
                                 ghost.SampleCount());
    if (replay->finishCarX) {
      report.ghostAtFinish = replay->finishGhostX ? fmt::format("ghost x {:.1f}, car x {:.1f}", *replay->finishGhostX,
                                                                *replay->finishCarX)
                                                  : fmt::format("no ghost, car x {:.1f}", *replay->finishCarX);
    }
  }
  if (LeagueController* league = LeagueController::instance; league != nullptr && league->ratedRun) {
    report.league = league->RatedRunReport();
  }
  // One road line at most: the endless generator is asked first, then the two others in turn. On a
  // laid-out level with none of them both texts stay empty.
  if (GenerateController* endless = GenerateController::instance) {
    report.road = endless->RoadReport();
    report.cans = fmt::format("fuel cans: {} put down, {} picked up", endless->cansPut.size(), endless->CansPickedUp());
  } else if (GenarationLevel* old = GenarationLevel::instance) {
    report.road = old->RoadReport();
  } else if (GenerationOldLevel* oldest = GenerationOldLevel::instance) {
    report.road = oldest->RoadReport();
  }

  if (WeatherManager* weather = WeatherManager::instance) report.weather = weather->Report();
  if (GameObject::Find("Props") != nullptr) {
    // Lift rides are kept by each elevator and summed here; the other three counts are class-wide
    // and read as they stand.
    int rides = 0;
    for (const Elevator* lift : Object::FindObjectsOfType<Elevator>(true)) rides += lift->rides;
    report.props = fmt::format("props: lift rides {}, crates burst {}, pickups {}, pumpkins {}", rides,
                               DestController::bursts, DestController::pickups, PumpkinController::collectedInScene);
  }
  // The line is written even when the car never drifted: 0 s of drift in 3.2 s on dirt gives
  // "dirt: no drift for 0.0 s of 3.2 s on dirt".
  if (!Object::FindObjectsOfType<Dirt>().empty() && VehicleController::current) {
    if (const CarSlip* slip = VehicleController::current->GetComponent<CarSlip>())
      report.dirt = fmt::format("dirt: {} for {:.1f} s of {:.1f} s on dirt", slip->driftSeconds > 0 ? "drifted" : "no drift",
                                slip->driftSeconds, slip->dirtSeconds);
  }

  // Leaving the result screen banks the run: through the screens' menu button
  // when the level has them (it also pushes the save and loads the menu).
  if (UI_Controller* ui = UI_Controller::instance) {
    // The screen has to be read before Menu, which leaves it for the menu scene. Below this branch
    // the code reads stored values and no longer touches `run`.
    report.resultScreen = ResultScreenText::Read(*ui);
    ui->Menu();
  } else {
    run->SaveResult();
  }
  // The key is the level's name behind "record", as in "recordlevel_1". `level` was saved before
  // the drive because the active scene may be the menu by now.
  report.record = ProgressStore::GetInt("record" + level, 0);
  report.oldLevels = DataForCloudSaveController::AddLocationsOldData();
  report.moneyBanked = ProgressStore::GetInt("money", 0);
  report.expBanked = ProgressStore::GetInt("exp", 0);
  ResultBlock::ReadBanked(report, before);
  // Wall time from the snapshot to here, so it includes the banner, the league wait and banking,
  // unlike `seconds`.
  report.driveWallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - driveStart).count();
  return report;
}

// Works out anew on each call whether the attempt is still on, and presses or lifts the gas to
// match. The pedal is preferred, so the throttle is written directly only where there is none.
void RunJob::DriveStep() {
  ResultBlock::Watch();
  const LevelController* run = LevelController::instance;
  const DailyModeController* daily = DailyModeController::instance;
  // A daily run goes on from the mode car's arrival to its one end.
  const bool dailyRunning = DailyMode_LevelController::instance && DailyModeController::ModeCar() != nullptr &&
                            daily != nullptr && !daily->isFinish;
  // Either half is enough: a daily run keeps the gas down even when there is no level controller
  // or it already reports an end.
  const bool running = (run != nullptr && !run->IsRunEnded()) || dailyRunning;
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
  // A car with a controller takes its throttle there; otherwise the rules object's own field is
  // set.
  if (car->controller) {
    car->controller->throttleInput = 1;
  } else {
    car->throttleInput = 1;
  }
}

std::string RunJob::Format(const RunJobReport& r) { return ResultBlock::Format(r); }

namespace {

// A finger on the gas and on whichever tutorial button is up and answering; in
// the pitch lesson (step 10) the foot is off the gas, and the exit button goes on.
void TutorialDriveStep() {
  const TutorialController* tutorial = TutorialController::instance;
  MobileInputController* input = MobileInputController::instance;
  if (tutorial != nullptr && tutorial->isTutorial && tutorial->step == 10 && input != nullptr && input->Gas() != nullptr) {
    input->Gas()->Release();
  } else {
    RunJob::DriveStep();
  }
  for (const char* path : {"Tutorial/Step1/btnNext", "Tutorial/Step2/btnSkip", "Tutorial/Step3/btnNext",
                           "Tutorial/Step4/btnNext", "Tutorial/Step5/btnNext", "Tutorial/StepDead/btnNext",
                           "LevelUI/HUD/ExitSlowMo"}) {
    const std::string p(path);
    // The first name finds the root object and the rest is looked up below it:
    // "Tutorial/Step1/btnNext" becomes "Tutorial" and "Step1/btnNext". A part that is absent gives
    // null and the path is passed over, so a level without these hints gets no taps.
    GameObject* root = GameObject::Find(p.substr(0, p.find('/')));
    Transform* at = root != nullptr ? root->transform->Find(p.substr(p.find('/') + 1)) : nullptr;
    Button* button = at != nullptr ? at->gameObject->GetComponent<Button>() : nullptr;
    if (button != nullptr && at->gameObject->ActiveInHierarchy() && button->IsInteractable()) button->Click();
  }
}

}  // namespace

std::optional<std::string> RunJob::DriveTutorial(double maxSeconds) {
  const TutorialController* tutorial = TutorialController::instance;
  // None tells the caller that no tutorial is under way; a tutorial that was started but not
  // completed returns a text instead.
  if (tutorial == nullptr || !tutorial->isTutorial || SceneManager::GetActiveScene().name != tutorial->levelName_1)
    return std::nullopt;
  // Read before the drive, so that the line at the end shows the gain alone: 200 before and 700
  // after give "+500 money".
  const int before = ProgressStore::GetInt("money", 0);
  Engine::SetInputHook(TutorialDriveStep);
  // Reaching the "menu" scene is the sign of success. The hook is removed before the outcome is
  // looked at, so neither way out leaves the scripted player tapping.
  const bool back = Engine::RunUntil([] { return SceneManager::GetActiveScene().name == "menu"; }, maxSeconds);
  Engine::SetInputHook({});
  if (!back) return std::string("tutorial: level_1 not done");
  // The showroom pays the tutorial's money when it starts.
  Engine::RunSeconds(1);
  return fmt::format("tutorial: level_1 done, +{} money", ProgressStore::GetInt("money", 0) - before);
}
