/*
 * Runs the attempts of a level: it spawns the player's car, watches for the end of the run, and
 * computes and banks the reward. Start and RestartGame spawn at the start point, LastCP at the
 * current checkpoint, and SpawnCar clears the state of the previous attempt. During the run Update
 * keeps the live reward, the par clock and the crash and fuel delays; TryEndRun lets one cause end
 * the attempt. CheckRecord then works out distance, reward and experience, EndGame marks the
 * result as shown, and SaveResult adds the sums to the stored totals.
 */
#include "run/LevelController.h"

#include "career/TutorialController.h"
#include "core/Loading.h"
#include "core/stores/SettingsStore.h"
#include "career/LocationChecker.h"
#include "career/LocationsController.h"
#include "core/CarSettings.h"
#include "core/CarsList.h"
#include "core/PlayerInfo.h"
#include "core/SoundSettings.h"
#include "core/stores/ProgressStore.h"
#include "garage/PlayerInfoOffline.h"
#include "online/ABController.h"
#include "online/AnalyticEvents.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "rewards/AchievementSet.h"
#include "run/BonusController.h"
#include "run/CameraController.h"
#include "run/CheckPoint.h"
#include "run/CheckpointController.h"
#include "run/DynamicObj.h"
#include "run/FuelController.h"
#include "run/GenarationLevel.h"
#include "run/LocationQuest.h"
#include "run/ReplayController.h"
#include "run/TrickDetect.h"
#include "run/UI_Controller.h"
#include "run/VehicleRules.h"
#include "shop/RewardWorking.h"

#include <climits>
#include <cmath>
#include <cstdlib>

DUSTLINE_COMPONENT(LevelController)

namespace {

constexpr const char* kDefaultCar = "MiJCar";

// A float result cut to its integer part, kept inside int.
int TruncToInt(double v) {
  // Just NaN differs from itself. Casting NaN or an out-of-range double to int is undefined, so
  // these cases are settled before the cast.
  if (!(v == v)) return 0;
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(std::trunc(v));
}

int ClampToInt(int64_t v) {
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

// Adds to a stored counter without overflowing it.
void AddToCounter(const std::string& key, int64_t amount) {
  ProgressStore::SetInt(key, ClampToInt(static_cast<int64_t>(ProgressStore::GetInt(key, 0)) + amount));
}

// Widened to 64 bits first because the absolute value of INT_MIN does not fit an int; it comes out
// as INT_MAX.
int AbsInt(int v) { return ClampToInt(std::llabs(static_cast<int64_t>(v))); }

std::string ActiveSceneName() { return SceneManager::GetActiveScene().name; }

const LocationData* CurrentLocation() {
  LocationsController* lc = LocationsController::instance;
  if (lc == nullptr || !lc->locationCurr) return nullptr;
  return lc->locationCurr->locationData.get();
}

}  // namespace

// Methods registered here can be started by name, as RespCar does with Invoke("SetTrailer", 1.0f).
LevelController::LevelController() {
  RegisterMethod("SetTrailer", [this] { SetTrailer(); });
  RegisterMethod("GetX2Reward", [this] { GetX2Reward(); });
  RegisterMethod("LastCP", [this] { LastCP(); });
  RegisterMethod("RestartGame", [this] { RestartGame(); });
}

LevelController::~LevelController() = default;

void LevelController::Describe(FieldVisitor& f) {
  f("resp", resp);
  f("check", check);
  f("parent_Checkpoints", parent_Checkpoints);
  f("tutorialCheckpoints", tutorialCheckpoints);
  f("tutorialRespawn", tutorialRespawn);
  f("isTrailer", isTrailer);
  f("kRewardTune", kRewardTune);
}

void LevelController::Awake() { Singleton::Register(instance, this); }

void LevelController::OnDestroy() {
  if (instance.Get() == this) instance.Reset();
  // Drops a payout still waiting for an advert, so the ads object keeps no subscription of a
  // destroyed level.
  if (RewardWorking::instance != nullptr) RewardWorking::instance->AdsFinished.Remove(this, "GetX2Reward");
}

// --- start of the scene ---

void LevelController::Start() {
  camContrl = Object::FindObjectOfType<CameraController>();

  questParent_Flips = GameObject::Find("Flips");
  questParent_HP = GameObject::Find("HP");
  questParent_Keys = GameObject::Find("Keys");
  questParent_Push = GameObject::Find("Push");

  if (!parent_Checkpoints) parent_Checkpoints = GameObject::Find("Checkpoints");
  // The ghost playback looks checkpoints up by their id, so they are numbered before a car is
  // spawned.
  if (parent_Checkpoints) CheckpointController::NumberCheckpoints(parent_Checkpoints.Get());

  ResetRace();

  // The tutorial's triggers and its start point, when the tutorial teaches on this level.
  TutorialController* tutorial = TutorialController::instance;
  const std::string scene = ActiveSceneName();
  if (tutorial != nullptr && tutorial->isTutorial &&
      (tutorial->isTest || SettingsStore::GetInt(Loading::TutorialKey(scene), 0) == 0)) {
    if (tutorialCheckpoints) tutorialCheckpoints->SetActive(true);
    if (tutorialRespawn) resp = tutorialRespawn;
  } else if (tutorialCheckpoints) {
    tutorialCheckpoints->SetActive(false);
  }

  if (ReplayController::instance) ReplayController::instance->Setup();
  else Log::Debug("ReplayController.instance in LevelController start: False");
  SetupQuest();

  if (BonusController::IsBonus("Gravity")) Physics::SetGravity(Vector3{0, -4.905f, 0});
}

// The order matters: the fuel cans are collected and the start point is found before RespCar,
// which switches the cans on and places the car at resp. The clock is zeroed last.
void LevelController::ResetRace() {
  RearmCheckpoints();
  fuels.clear();
  for (FuelController* can : Object::FindObjectsOfType<FuelController>(true)) fuels.push_back(can);
  if (!resp) resp = GameObject::FindWithTag("Respawn");
  SetDynamic();
  RespCar();
  if (CurrentLocation() != nullptr && LocationChecker::instance != nullptr) LocationChecker::instance->StartGame();
  time = 0;
}

// --- spawning ---

float LevelController::RespX() const { return resp ? resp->transform->Position().x : 0.0f; }

void LevelController::RearmCheckpoints() {
  if (check) check->active = true;
  if (CheckpointController::instance) CheckpointController::instance->ResetCheckPoints();
}

void LevelController::ShowFuelCans() {
  for (auto& can : fuels) {
    if (can) can->gameObject->SetActive(true);
  }
}

void LevelController::RemoveCar() {
  if (car) {
    Object::Destroy(car->gameObject);
    // The new car must not find the old one as the player car in the same frame.
    if (VehicleRules::instance.Get() == car.Get()) VehicleRules::instance.Reset();
  }
  car.Reset();
}

// Picks the car in order of priority: the applied free-car test, the catalogue car with the given
// settings name, the default car, and finally index 0. Without a catalogue, or with an empty one,
// it returns -1, which SpawnCar refuses.
int LevelController::ChosenCarIndex(const std::string& settingsName) {
  CarsList* list = CarsList::instance;
  if (list == nullptr || list->cars.empty()) return -1;

  if (ABController::instance != nullptr) {
    const ABTest* test = ABController::instance->GetAppliedTest(ABTest_Type::FreeCar);
    if (test != nullptr && test->isAction() && !test->carName().empty()) {
      // An unknown name must not turn into the first catalogue car.
      const int id = list->FindCarID(test->carName());
      if (id >= 0) return id;
      Log::Error("LevelController: free-car variant names {}, which is not in the catalogue", test->carName());
    }
  }
  // One car is spawned: the first catalogue car with this settings name.
  const std::string templateName = list->GetTemplateName(settingsName);
  if (!templateName.empty()) return list->FindCarID(templateName);

  Log::Error("LevelController: no catalogue car is named {}; driving {} instead", settingsName, kDefaultCar);
  const std::string fallback = list->GetTemplateName(kDefaultCar);
  return fallback.empty() ? 0 : list->FindCarID(fallback);
}

// Returns false without touching the attempt state when the index is out of range or nothing could
// be instantiated. On success it replaces car and starts a new attempt, so callers remove the old
// car first.
bool LevelController::SpawnCar(int index, Vector3 position, Quaternion rotation) {
  CarsList* list = CarsList::instance;
  if (list == nullptr || index < 0 || index >= static_cast<int>(list->cars.size()) || !list->cars[index]) {
    Log::Error("LevelController: no car to spawn (catalogue index {})", index);
    return false;
  }
  const std::string name = CarsList::TemplateName(list->cars[static_cast<size_t>(index)].Get());
  GameObject* spawned = Object::Instantiate(name, position, rotation);
  if (spawned == nullptr) return false;
  car = spawned->GetComponentInChildren<VehicleRules>(true);
  if (!car) Log::Error("LevelController: car template {} has no vehicle controller", name);
  // Remembered so that GoToLastCheckpoint can bring back this same car.
  carTemplate = name;
  BGSoundControll::SetupVolume();  // the new car's sounds follow the settings
  // A new car begins a new attempt.
  runEnd = RunEnd::None;
  resultShown = false;
  crash = false;
  checkR = false;
  timer = 1;
  return true;
}

void LevelController::BindCamera() {
  if (CameraController::instance) CameraController::instance->Set();
}

// Brings a fresh car to the start point. The old car goes before the new one is spawned, and the
// camera is bound afterwards because it has to find the new car.
void LevelController::RespCar() {
  Log::Debug("respcar");
  RearmCheckpoints();
  if (ActiveSceneName() != "level_4") ShowFuelCans();

  std::string id = ProgressStore::GetString("curCarName", kDefaultCar);
  if (const TutorialController* tutorial = TutorialController::instance;
      tutorial != nullptr && tutorial->isCanSpawnTutorialCar()) {
    // The tutorial car; a name the catalogue does not hold leaves the stored car.
    if (CarsList::instance && !CarsList::instance->GetTemplateName(tutorial->carName).empty()) id = tutorial->carName;
    else Log::Error("LevelController: the tutorial car {} is not in the catalogue", tutorial->carName);
  }
  Log::Debug("{}", id);
  RemoveCar();

  // Without a start point the car appears at the world origin, turned 90 degrees about the
  // vertical axis.
  const Vector3 pos = resp ? resp->transform->Position() : Vector3{};
  const Quaternion rot = resp ? resp->transform->Rotation() : Quaternion::Euler(0, 90, 0);
  SpawnCar(ChosenCarIndex(id), pos, rot);

  BindCamera();
  if (isTrailer) Invoke("SetTrailer", 1.0f);
  SetupQuest();
}

void LevelController::SetDynamic() {
  // An older generated level makes and removes its blocks itself.
  if (GenarationLevel::instance) return;
  dos.clear();
  for (Rigidbody* body : Object::FindObjectsOfType<Rigidbody>(true)) {
    if (body->gameObject->CompareTag("Player")) continue;
    DynamicObj* d = body->gameObject->GetComponent<DynamicObj>();
    // An existing component is reused, so a second call does not stack a duplicate on the same
    // body.
    if (d == nullptr) d = body->gameObject->AddComponent<DynamicObj>();
    d->SetPosition();
    dos.push_back(d);
  }
}

// Runs for a restart as well as for a continue, so countCrash grows on both. On an older generated
// level it returns before counting.
void LevelController::ResetDynamic() {
  Log::Debug("ResetDynamic");
  if (GenarationLevel::instance) return;
  LocationQuest::ResetDynamic(*this);
  countCrash += 1;
  for (auto& d : dos) {
    if (d) d->Restart();
  }
}

void LevelController::SetTrailer() {
  if (!car) return;
  if (Transform* trailer = car->transform->Root()->Find("Trailer")) trailer->gameObject->SetActive(true);
}

// Continues from the current checkpoint. The quest progress is saved before the world and the car
// are replaced, since GoToLastCheckpoint ends by setting the quest up again; the ghost restarts
// last, from the same checkpoint.
void LevelController::LastCP() {
  Log::Debug("LastCP");
  isFinish = false;
  SaveQuestTemp();
  ResetDynamic();
  GoToLastCheckpoint();
  RestartGhostAtCurrentCheckpoint();
}

void LevelController::RestartGhostAtCurrentCheckpoint() {
  if (!ReplayController::instance || !CheckpointController::instance) return;
  GameObject* current = CheckpointController::instance->curCheckPoint.Get();
  if (current == nullptr) return;
  if (CheckPoint* point = current->GetComponent<CheckPoint>()) ReplayController::instance->SetupPlayback(point->id);
}

// Unlike RespCar, this keeps the clock running, less 30 seconds, and keeps the trick money already
// banked.
void LevelController::GoToLastCheckpoint() {
  Log::Debug("GoToLastCheckpoint");
  ShowFuelCans();
  if (VehicleRules::instance) RemoveCar();

  CarsList* list = CarsList::instance;
  // The continue drives the car this run started with; the stored index only
  // stands in when that car is unknown, and only when it is in range.
  int index = list != nullptr ? list->FindCarID(carTemplate) : -1;
  if (index < 0 && list != nullptr) {
    const int stored = ProgressStore::GetInt("currenCar", 0);
    index = stored >= 0 && stored < static_cast<int>(list->cars.size()) ? stored : 0;
  }
  // An applied free-car test overrides even the car this run started with, as long as its name is
  // in the catalogue.
  if (list != nullptr && ABController::instance != nullptr) {
    const ABTest* test = ABController::instance->GetAppliedTest(ABTest_Type::FreeCar);
    if (test != nullptr && test->isAction() && !test->carName().empty()) {
      const int id = list->FindCarID(test->carName());
      if (id >= 0) index = id;
    }
  }

  GameObject* current = CheckpointController::instance ? CheckpointController::instance->curCheckPoint.Get()
                                                       : resp.Get();
  const Vector3 cp = current != nullptr ? current->transform->Position() : Vector3{};
  const Vector3 rp = resp ? resp->transform->Position() : Vector3{};
  const Quaternion rot = resp ? resp->transform->Rotation() : Quaternion::Euler(0, 90, 0);
  // The car takes x and y from the checkpoint, raised by 3, but z from the start point: checkpoint
  // (120, 4, 7) and start z 0 give (120, 7, 0).
  SpawnCar(index, Vector3{cp.x, cp.y + 3, rp.z}, rot);

  BindCamera();
  RearmCheckpoints();
  // Takes this checkpoint off the banked list, so driving through it again can bank new trick
  // money; money not yet banked is lost.
  ResetRewardCheckpointsList(current);
  SetupQuestLastCP();
  // Gives back 30 seconds: at 50 seconds with a par time of 60, the clock goes from 10 left to 40
  // left.
  time -= 30;
}

// Despite its name it places the car at resp, not at the current checkpoint, and leaves the clock
// alone. The tutorial car is used when asked for and known; otherwise the stored car is chosen as
// in RespCar, then the stored index, then 0.
void LevelController::GoToLastCheckpointTutorial(bool isTutorCar) {
  if (VehicleRules::instance) RemoveCar();
  CarsList* list = CarsList::instance;
  int index = -1;
  const TutorialController* tutorial = TutorialController::instance;
  if (isTutorCar && tutorial != nullptr && list != nullptr) {
    const std::string name = list->GetTemplateName(tutorial->carName);
    index = name.empty() ? -1 : list->FindCarID(name);
  }
  if (index < 0 && list != nullptr) {
    index = ChosenCarIndex(ProgressStore::GetString("curCarName", kDefaultCar));
    if (index < 0) {
      const int stored = ProgressStore::GetInt("currenCar", 0);
      index = stored >= 0 && stored < static_cast<int>(list->cars.size()) ? stored : 0;
    }
  }
  if (index < 0) index = 0;
  const Vector3 pos = resp ? resp->transform->Position() : Vector3{};
  const Quaternion rot = resp ? resp->transform->Rotation() : Quaternion::Euler(0, 90, 0);
  SpawnCar(index, pos, rot);
  BindCamera();
  ResetRewardCheckpointsList(resp.Get());
}

// Starts the level over. The tutorial is reset first because RespCar asks it whether to spawn the
// tutorial's car; everything earned or timed in the old run is cleared after the new car stands.
void LevelController::RestartGame() {
  isFinish = false;
  if (TutorialController* tutorial = TutorialController::instance; tutorial != nullptr && tutorial->isTutorial)
    tutorial->ResetTutorial();
  RespCar();
  ResetDynamic();
  RearmCheckpoints();
  if (parent_Checkpoints) {
    for (Transform* child : parent_Checkpoints->transform->Children()) {
      if (CheckPoint* cp = child->gameObject->GetComponent<CheckPoint>()) cp->active = true;
    }
  }
  if (ReplayController::instance) ReplayController::instance->Setup();
  if (CheckpointController::instance) {
    // Without this, a continue before the first checkpoint of the new run would go to a checkpoint
    // of the old one.
    CheckpointController::instance->curCheckPoint = CheckpointController::instance->resp;
  }
  time = 0;
  // A null checkpoint selects the full reset: banked trick money, the list of banked checkpoints
  // and the unbanked money all go.
  ResetRewardCheckpointsList(nullptr);
  reward = 0;
  exp = 0;
  if (CurrentLocation() != nullptr && LocationChecker::instance != nullptr) LocationChecker::instance->StartGame();
}

// --- frame work ---

int LevelController::ComputeRewardRealtime(float carX) const {
  // A car at 130.7 with the start at 10.2 has driven 120 whole meters. With a factor of 1.5 that
  // earns 180, and trick money of 50 banked and 20 unbanked makes 250. The sum is built in 64 bits
  // and then clamped.
  const int meters = TruncToInt(static_cast<double>(carX) - RespX());
  const int64_t sum = static_cast<int64_t>(rewardTrick) + TruncToInt(static_cast<double>(RewardK()) * meters) +
                      rewardTrickTemp;
  return ClampToInt(sum);
}

void LevelController::Update() {
  const float dt = Time::deltaTime;
  // The live reward is kept here, so a level without the trick pop-up banks it too.
  if (!IsRunEnded() && VehicleRules::instance) {
    // Updated just while the run is on, so CheckRecord works with the value from before the end
    // and a wreck that rolls on earns nothing more.
    rewardRealtime = ComputeRewardRealtime(VehicleRules::instance->transform->Position().x);
  }

  // 1. crash delay
  if (crash && timer > 0) {
    timer -= dt;
    // The first frame of the delay records the result; checkR keeps the following frames from
    // adding to the stored counters again.
    if (!checkR) {
      checkR = true;
      CheckRecord();
    }
  } else if (crash && timer <= 0) {
    // Clearing crash makes this branch run once per crash, and timer goes back to 1 for the next
    // one.
    checkR = false;
    crash = false;
    timer = 1;
    EndGame(false);
  }

  ParTimeStep(dt);
  EmptyFuelStep(dt);
}

void LevelController::ParTimeStep(float dt) {
  // The HUD clock counts the location's par time down, then the overrun up in red.
  UI_Controller* ui = UI_Controller::instance;
  Text* clock = ui != nullptr ? ui->txt_Time.Get() : nullptr;
  const LocationData* location = CurrentLocation();
  if (location == nullptr) {
    // Old levels, the tutorial and plain level runs have no par time to show.
    if (clock != nullptr && clock->gameObject->ActiveSelf()) clock->gameObject->SetActive(false);
    return;
  }
  // isTime stops the clock without hiding it, so the last value stays on the HUD.
  if (!isTime) return;
  // Advances before the check for a HUD clock, so ParTimeReport stays right on a screen without
  // one.
  time += dt;
  if (clock == nullptr) return;
  if (!clock->gameObject->ActiveSelf()) clock->gameObject->SetActive(true);
  const Color white = Color::White(), red(1, 0, 0, 1);
  // With a par time of 60, a time of 45.4 shows 15 seconds left in white, and 62 shows "+" and 2
  // seconds in red. Exactly 60 already counts as over.
  const bool over = time >= location->time;
  if (clock->color != (over ? red : white)) clock->color = over ? red : white;
  clock->text = over ? "+" + PlayerInfo::GetTimerAsString(Mathf::RoundToInt(time - location->time))
                     : PlayerInfo::GetTimerAsString(Mathf::RoundToInt(location->time - time));
}

// Uses the same limit and rounding as ParTimeStep, so the report agrees with the HUD clock. It is
// empty when there is no location.
std::string LevelController::ParTimeReport() const {
  const LocationData* location = CurrentLocation();
  if (location == nullptr) return "";
  if (time >= location->time) return "+" + PlayerInfo::GetTimerAsString(Mathf::RoundToInt(time - location->time)) + " over";
  return PlayerInfo::GetTimerAsString(Mathf::RoundToInt(location->time - time)) + " left";
}

void LevelController::EmptyFuelStep(float dt) {
  VehicleRules* player = VehicleRules::instance;
  // The tank must be below zero, not merely at it, and an attempt that has already ended starts no
  // countdown.
  if (player == nullptr || IsRunEnded() || player->fuel >= 0) return;
  if (timerFuelEnd > 0) {
    timerFuelEnd -= dt;
    // Repeated each frame of the wait, so the player cannot drive on while the countdown runs.
    player->HoldPedals();
  } else {
    // Refilled to 2 seconds before ending the run, ready for the next attempt. TryEndRun refuses
    // when another cause came first, and then no second result is made.
    timerFuelEnd = 2;
    if (TryEndRun(RunEnd::NoFuel)) EndFuel(false);
  }
}

// --- the end of an attempt ---

bool LevelController::TryEndRun(RunEnd why) {
  // The first cause wins until SpawnCar clears runEnd. If the driver crashes and the tank then
  // runs dry, the crash stands and the fuel end gets false, so rewards and counters are not worked
  // out twice.
  if (runEnd != RunEnd::None) {
    Log::Debug("LevelController: the attempt already ended ({}), {} ignored", static_cast<int>(runEnd),
               static_cast<int>(why));
    return false;
  }
  runEnd = why;
  return true;
}

void LevelController::SetReasonLabels(const std::string& key) { whyEnd = key; }

// Ends the attempt at once, without the delay a crash gets. The caller claims the end through
// TryEndRun first, as EmptyFuelStep does. The fail event is sent just for an unfinished run at a
// known location.
void LevelController::EndFuel(bool finishRun) {
  SetReasonLabels("endFuel");
  if (!finishRun && AnalyticEvents::instance != nullptr && CurrentLocation() != nullptr) {
    AnalyticEvents::instance->Location(CurrentLocation()->Id, "fail", 0);
  }
  if (VehicleRules::instance) {
    AddToCounter("fuelTaskprogress", TruncToInt(VehicleRules::instance->fuelMax));
    ProgressStore::Save();
  }
  // Comes before EndGame so that distance and reward are ready when the result is marked as shown.
  CheckRecord();
  EndGame(finishRun);
  if (VehicleRules::instance) VehicleRules::instance->HoldPedals();
}

void LevelController::EndGame(bool finishRun) {
  if (AchievementSet::instance != nullptr) AchievementSet::instance->FistBlood();
  if (VehicleRules::instance) VehicleRules::instance->SetHandbrake(1);
  // From here HeadController ignores head hits, so a car tipping over behind the result cannot
  // crash the run.
  resultShown = true;
  Log::Info("LevelController: result screen, {}", finishRun ? "finished" : "failed");
}

// Computes the result of the attempt without banking money or experience; SaveResult does that. It
// adds to the stored counters on each call, so it must run once per attempt.
void LevelController::CheckRecord() {
  AddToCounter("deadTaskprogress", 1);
  ProgressStore::Save();

  const float carX = VehicleRules::instance ? VehicleRules::instance->transform->Position().x : RespX();
  const int d = TruncToInt(static_cast<double>(carX) - RespX());
  distance = d;

  const std::string scene = ActiveSceneName();
  // Two records are kept: one per scene, under "record" plus the scene name, and one over all
  // scenes.
  if (d > ProgressStore::GetInt("record" + scene, 0)) ProgressStore::SetInt("record" + scene, d);
  if (d > ProgressStore::GetInt("record", 0)) ProgressStore::SetInt("record", d);
  AddToCounter("sumDist", d);

  curResult = fmt::format("{} m.", d);
  curRecord = fmt::format("{} m.", ProgressStore::GetInt("record" + scene, 0));
  sumDist = fmt::format("{} m.", ProgressStore::GetInt("sumDist", 0));

  AddToCounter("taskDistanceprogress", d);

  // A live reward of 250 with a tune of 0.5 gives 125, kept in rewardMoneyOriginal. A finish bonus
  // of 1000 is then added, for 1125 in total.
  reward = TruncToInt(static_cast<double>(kRewardTune) * rewardRealtime);
  rewardMoneyOriginal = reward;
  rewardMoneyBonusFinish = isFinish ? RewardFinish() : 0;
  reward = ClampToInt(static_cast<int64_t>(reward) + rewardMoneyBonusFinish);

  // Experience depends on distance alone, not on tricks: 120 meters with a factor of 0.4 and a
  // tune of 1 give 48.
  exp = TruncToInt(static_cast<double>(ExpK()) * d * kRewardTune);
  rewardExpOriginal = exp;
  rewardExpBonusFinish = isFinish ? ExpFinish() : 0;
  exp = ClampToInt(static_cast<int64_t>(exp) + rewardExpBonusFinish);

  if (BonusController::IsBonus("Money")) {
    // The parts are doubled along with the totals so the breakdown still adds up: 125 + 1000 =
    // 1125 becomes 250 + 2000 = 2250.
    for (int* v : {&reward, &exp, &rewardMoneyOriginal, &rewardExpOriginal, &rewardMoneyBonusFinish,
                   &rewardExpBonusFinish}) {
      *v = ClampToInt(static_cast<int64_t>(*v) * 2);
    }
  }
}

// Adds the sizes of both numbers, ignoring their signs, and stops at INT_MAX, so a rich player's
// total cannot wrap round to a negative one.
int LevelController::BankedValue(int64_t amount, int stored) {
  const int64_t sum = std::llabs(amount) + std::llabs(static_cast<int64_t>(stored));
  return sum > INT_MAX ? INT_MAX : static_cast<int>(sum);
}

// Adds the result to the stored totals, so each call pays again. CheckRecord has to run first,
// since it fills reward and exp.
void LevelController::SaveResult() {
  reward = AbsInt(reward);
  exp = AbsInt(exp);
  if (const LocationData* loc = CurrentLocation(); loc != nullptr && loc->quest_Type != QuestType::None &&
                                                     isFinishQuest) {
    // The quest money goes into reward itself: 1125 plus 200 banks 1325, and a later GetX2Reward
    // pays the same 1325 once more.
    reward = ClampToInt(static_cast<int64_t>(reward) + loc->quest_Money);
    exp = ClampToInt(static_cast<int64_t>(exp) + loc->quest_Exp);
  }
  ProgressStore::SetInt("exp", BankedValue(exp, ProgressStore::GetInt("exp", 0)));
  ProgressStore::SetInt("money", BankedValue(reward, ProgressStore::GetInt("money", 0)));

  if (AnalyticEvents::instance != nullptr) {
    // The loc_task amounts are left out of the analytics figures alone; the sums banked above
    // include them.
    AnalyticEvents::instance->EXP(exp - loc_task_exp, "loc_completed");
    AnalyticEvents::instance->Coins(reward - loc_task_money, "loc_completed");
  }
  Log::Info("LevelController: money {} and experience {} received at the end of the location", reward, exp);

  if (TrickDetect::instance) {
    // Collision force and coin money are not totalled.
    const std::pair<const char*, TrickType> totals[] = {{"trick_TwoWheels", TrickType::TwoWheels},
                                                        {"trick_Air", TrickType::Air},
                                                        {"trick_CollisionNum", TrickType::CollisionNum},
                                                        {"trick_Crates", TrickType::Crates},
                                                        {"trick_Flips", TrickType::Flips}};
    for (const auto& [key, type] : totals) AddToCounter(key, Mathf::RoundToInt(TrickDetect::GetProgress(type)));
  }

  ProgressStore::Save();
  if (AchievementSet::instance != nullptr) AchievementSet::instance->CheckProgress();
  PlayerInfoOffline::carNew = PlayerInfoOffline::CheckNewCar();
}

// Shows the advert and leaves the payout to AdsFinished. The subscription lasts until GetX2Reward
// pays or the level is destroyed.
void LevelController::x2Reward() {
  RewardWorking* ads = RewardWorking::instance;
  if (ads == nullptr) return;
  ads->Placement = "rew_x2_pve";
  // One advert pays once: a second tap must not subscribe a second payout.
  if (!ads->AdsFinished.Contains(this, "GetX2Reward")) {
    Ref<LevelController> self(this);
    ads->AdsFinished.Add(this, "GetX2Reward", [self] {
      // The level may be gone by the time an advert pays.
      if (self) self->GetX2Reward();
    });
  }
  ads->RewardedAds();
}

void LevelController::GetX2Reward() {
  reward = AbsInt(reward);
  exp = AbsInt(exp);
  // Unsubscribed before paying, so the next finished advert does not pay this reward again.
  if (RewardWorking::instance != nullptr) RewardWorking::instance->AdsFinished.Remove(this, "GetX2Reward");
  // The doubling is a second payment of the same amounts on top of what SaveResult stored; reward
  // and exp themselves keep their values.
  ProgressStore::SetInt("exp", BankedValue(exp, ProgressStore::GetInt("exp", 0)));
  ProgressStore::SetInt("money", BankedValue(reward, ProgressStore::GetInt("money", 0)));
  if (AnalyticEvents::instance != nullptr) {
    AnalyticEvents::instance->EXP(exp, "x2");
    AnalyticEvents::instance->Coins(reward, "x2");
  }
  Log::Info("LevelController: money {} and experience {} doubled", reward, exp);
  ProgressStore::Save();
}

// --- trick money ---

void LevelController::SaveTrickOnAction(int num, bool isNotTemp) {
  // Temporary money counts in the live reward but is lost on a continue unless a checkpoint banks
  // it first.
  int& target = isNotTemp ? rewardTrick : rewardTrickTemp;
  target = ClampToInt(static_cast<int64_t>(target) + num);
}

// Banks the trick money earned since the last checkpoint: 50 banked and 20 waiting become 70 and
// 0. A checkpoint already in the list returns early and leaves the waiting money where it is, to
// be banked at the next new one.
void LevelController::SaveRewardTricksOnCheckpoint(GameObject* checkpoint) {
  for (const auto& banked : rewardCheckpoints) {
    if (banked.Get() == checkpoint) return;
  }
  rewardCheckpoints.push_back(Ref<GameObject>(checkpoint));
  rewardTrick = ClampToInt(static_cast<int64_t>(rewardTrick) + rewardTrickTemp);
  rewardTrickTemp = 0;
}

// With a checkpoint, just that one may bank again and the banked money stays; with null, the
// banked money and the whole list are cleared. Both ways drop the unbanked money.
void LevelController::ResetRewardCheckpointsList(GameObject* checkpoint) {
  if (checkpoint != nullptr) {
    for (size_t i = 0; i < rewardCheckpoints.size(); ++i) {
      if (rewardCheckpoints[i].Get() == checkpoint) {
        rewardCheckpoints.erase(rewardCheckpoints.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
    }
  } else {
    rewardTrick = 0;
    rewardCheckpoints.clear();
  }
  rewardTrickTemp = 0;
}

// --- quests: the location's quest counters come with their own component ---

void LevelController::SetupQuest() { LocationQuest::SetupQuest(*this); }
// LastCP calls this before the car is replaced, and GoToLastCheckpoint calls SetupQuestLastCP
// after it.
void LevelController::SaveQuestTemp() { LocationQuest::SaveQuestTemp(*this); }
void LevelController::SetupQuestLastCP() { LocationQuest::SetupQuestLastCP(*this); }

// --- reward factors ---

float LevelController::RewardK() const {
  // Without a LocationsController the four factors fall back to 1.0, 0.4, 1000 and 1000, so a
  // level played without locations still pays.
  return LocationsController::instance != nullptr ? LocationsController::instance->rewardK : 1.0f;
}
float LevelController::ExpK() const {
  return LocationsController::instance != nullptr ? LocationsController::instance->expK : 0.4f;
}
int LevelController::RewardFinish() const {
  return LocationsController::instance != nullptr ? LocationsController::instance->rewardFinish : 1000;
}
int LevelController::ExpFinish() const {
  return LocationsController::instance != nullptr ? LocationsController::instance->expFinish : 1000;
}
