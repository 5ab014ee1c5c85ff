/*
 * Runs a two-car race from the wait for an opponent to the reward, as a state machine. SetState
 * does the work of entering a state, while Tick moves the timers that start the countdown's end,
 * the bot, the respawn and the time limit. Cars are told apart by view ID: car_my_viewID is the
 * own car and any other ID is taken as the opponent's, which routes checkpoints, bangs, nitro and
 * smiles. A car is built locally from its template and then bound to a network view, and its look
 * and driver follow through set-up events. The object outlives scene changes, so ResetParams must
 * clear one race's references and timers when the menu loads.
 */
#include "multiplayer/MP_Controller.h"

#include "core/AllData.h"
#include "core/AnimationData.h"
#include "core/AnimationInfo.h"
#include "core/AvatarData.h"
#include "core/AvatarInfo.h"
#include "core/CarData.h"
#include "core/CarInfo.h"
#include "core/Currency.h"
#include "core/DriverData.h"
#include "core/DriverInfo.h"
#include "core/EmojiData.h"
#include "core/EmojiInfo.h"
#include "core/PlayerInfo.h"
#include "core/SoundSettings.h"
#include "core/UpgradeData.h"
#include "multiplayer/MP_Car.h"
#include "multiplayer/MP_Connect.h"
#include "multiplayer/MP_Events.h"
#include "multiplayer/MP_Nitro.h"
#include "multiplayer/MP_Scene.h"
#include "multiplayer/MP_Smiles.h"
#include "multiplayer/MP_UI.h"
#include "multiplayer/MultiplayerLinks.h"
#include "online/AnalyticEvents.h"
#include "online/PlayfabController.h"
#include "platform/engine/ContentLoader.h"
#include "platform/log.h"
#include "platform/main_thread.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "rewards/AchievementSet.h"
#include "run/CameraController.h"
#include "run/VehicleRules.h"
#include "shop/RewardWorking.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

MP_Controller::MP_Controller() {
  // Invoke and CancelInvoke find these methods by name, so the strings must match those used in
  // the delayed calls below.
  RegisterMethod("SetKinematicMy", [this] { SetKinematicMy(); });
  RegisterMethod("SetKinematicEnemy", [this] { SetKinematicEnemy(); });
}

MP_Controller::~MP_Controller() {
  // A duplicate that Awake turned away must not clear the pointer to the live controller.
  if (instance.Get() == this) instance = nullptr;
}

void MP_Controller::Describe(FieldVisitor& f) {
  f("timerMaxForEndGame", timerMaxForEndGame);
  f("mp_Connect", mp_Connect);
  f("mp_Events", mp_Events);
  f("isForce_StartMP", isForce_StartMP);
  f("isGoToNewRace", isGoToNewRace);
  f("isDontWaitBot", isDontWaitBot);
  f("isDontWaitStart", isDontWaitStart);
  f("timerSpawnBot_max", timerSpawnBot_max);
  f("startTimer_max", startTimer_max);
  f("finishTimer_max", finishTimer_max);
  f("reward_Money_Loose", reward_Money_Loose);
  f("reward_Gold_Loose", reward_Gold_Loose);
  f("reward_Money_Win", reward_Money_Win);
  f("reward_Gold_Win", reward_Gold_Win);
  f("isGiveCraft", isGiveCraft);
}

// Seconds the master waits before a bot comes. isTutor is tested first, so it wins over isFriend
// when both are set.
float MP_Controller::WaitForPlayerSeconds() const {
  if (isTutor) return 2;
  return isFriend ? 600 : 10;
}

void MP_Controller::Awake() {
  if (instance != nullptr && instance.Get() != this) {
    // Marked before Destroy so that Start, Update and the scene hook do nothing should they still
    // run on the duplicate.
    destroyed = true;
    Object::Destroy(gameObject);
    return;
  }
  instance = this;
  // Tick counts timerMaxForEndGame itself down, so the configured value is kept aside for
  // ResetParams to restore.
  configuredLimit = timerMaxForEndGame;
  Object::DontDestroyOnLoad(gameObject);
}

void MP_Controller::Start() {
  if (destroyed) return;
  SceneManager::sceneLoaded.Add(this, "OnSceneLoaded", [this](Scene scene, LoadSceneMode) { OnSceneLoaded(scene); });
  registered = &Rooms::Get();
  registered->AddCallbackTarget(this);
  if (isForce_StartMP) SetState(MP_State::Connect);
  startTimer_curr = startTimer_max;
}

void MP_Controller::OnDestroy() {
  destroyed = true;
  if (registered && Rooms::IsInstalled() && &Rooms::Get() == registered) registered->RemoveCallbackTarget(this);
  registered = nullptr;
}

// The scene's name decides what happens: the menu clears the last race, "transition" connects
// again when isGoToNewRace is set, and the map held by MP_Connect begins the wait.
void MP_Controller::OnSceneLoaded(const Scene& scene) {
  if (destroyed) return;
  if (scene.name == "menu") return ResetParams();
  if (isGoToNewRace && scene.name == "transition") return SetState(MP_State::Connect);
  if (mp_Connect && scene.name == mp_Connect->map) {
    timerSpawnBot_max = WaitForPlayerSeconds();
    // The Ref turns empty if the controller is destroyed during this second, and the check inside
    // keeps the late call off a dead object.
    MainThread::PostAfterSeconds(1, [self = Ref<MP_Controller>(this)] {
      if (self) self->OnConnectedAndReady();
    });
  }
}

// Reached one second after the map scene loads, or straight from MP_Connect when that map was
// already active. Only a client that is not the master spawns its car here, and that spawn reports
// it ready. The master's own car is made later, at the latest by SpawnBot.
void MP_Controller::OnConnectedAndReady() {
  Rooms& rooms = Rooms::Get();
  if (destroyed || !rooms.IsConnectedAndReady()) return;
  SetState(MP_State::WaitPlayer);
  if (!rooms.IsMasterClient()) SpawnMyCar();
}

// Enters a state and runs its entry work. Asking for StartTimer again during a countdown changes
// nothing, so a repeated start event cannot rewind the clock; if that countdown is no longer
// running, it starts afresh.
void MP_Controller::SetState(MP_State next) {
  if (state == MP_State::StartTimer && next == MP_State::StartTimer) {
    if (isStartTimer) return;  // a countdown already runs
    return StartCountdown();
  }
  // The result is given once: a late echo of the own finish must not pay twice.
  if (state == MP_State::GameOver && next == MP_State::GameOver) return;
  state = next;
  switch (next) {
    case MP_State::Connect:
      if (mp_Connect) mp_Connect->StartMP();
      return;
    case MP_State::WaitPlayer:
      isStartTimer = false;
      ShowFigures(false, false);
      if (Rooms::Get().IsMasterClient()) {
        // Setting the elapsed time to the limit makes the next Tick spawn the bot at once.
        // Otherwise the time already waited stands: coming back here after 6 of 10 s leaves 4 s to
        // wait.
        if (isDontWaitBot) timerSpawnBot_curr = timerSpawnBot_max;
        isTimerSpawnBot = true;
      }
      OpenWindow("Wait");
      return;
    case MP_State::StartTimer: return StartCountdown();
    case MP_State::Game:
      if (car_my_mp) car_my_mp->ToGame();
      if (car_enemy_mp) car_enemy_mp->ToGame();
      OpenWindow("HUD");
      return;
    case MP_State::GameOver:
      // isWin must be settled before this state is entered, because both ShowPlaces and SetReward
      // read it here. The finish wait is stopped too, so it cannot end the race a second time.
      isFinishTimer = false;
      if (AchievementSet::instance) AchievementSet::instance->FistFightMP();
      if (MP_UI::instance) MP_UI::instance->ShowPlaces(isWin);
      SetReward();
      OpenWindow("Result");
      if (PlayfabController::instance) PlayfabController::instance->SaveDataToPlayfab();
      if (RewardWorking::instance) RewardWorking::instance->ShowAds();
      return;
  }
}

void MP_Controller::StartCountdown() {
  state = MP_State::StartTimer;
  // A start value of 4 still passes through the shown 3, where Tick opens the "Timer" window and
  // removes the driver figures.
  startTimer_curr = isDontWaitStart ? 4 : startTimer_max;
  isStartTimer = true;
  Rooms& rooms = Rooms::Get();
  if (rooms.IsMasterClient()) {
    // Nobody can find or join the room once the countdown runs.
    rooms.SetRoomVisible(false);
    rooms.SetRoomOpen(false);
  }
  OpenWindow("Lobby");
  ShowFigures(true, false);
}

void MP_Controller::OpenWindow(const std::string& name) {
  if (MP_UI::instance) MP_UI::instance->openWindow(name);
}

// With onlyHidden set, a figure that is already active is left alone, so Tick can call this on
// frame after frame without switching it again.
void MP_Controller::ShowFigures(bool shown, bool onlyHidden) {
  for (GameObject* figure : {driver_My.Get(), driver_Enemy.Get()}) {
    if (!figure || (onlyHidden && figure->ActiveSelf())) continue;
    figure->SetActive(shown);
  }
}

void MP_Controller::Update() {
  if (!destroyed) Tick(Time::deltaTime);
}

// One frame of the race. The timers test before they step, so an action comes in the frame after
// its count has run out. The blocks are independent, but the order counts at the end: the
// kinematic line runs last and has the final word on the own car.
void MP_Controller::Tick(float dt) {
  if (state == MP_State::Game) {
    if (timerMaxForEndGame > 0) {
      timerMaxForEndGame -= dt;
    } else {
      // EndByLimit moves the state on to GameOver, so this branch runs once per race. A limit
      // configured as 0 ends the race in its first frame.
      timerMaxForEndGame = 0;
      float mine = -1, theirs = -1;
      DistancesToFinish(mine, theirs);
      EndByLimit(mine, theirs);
    }
  }
  // Counts down the five seconds that the stuck check below starts. With a screen the respawn
  // takes the same path as its button; without one the car is respawned directly.
  if (isStartTimerRespawn) {
    if (startTimerRepsawn_curr > 0) {
      startTimerRepsawn_curr -= dt;
    } else {
      isStartTimerRespawn = false;
      if (MP_UI::instance) {
        MP_UI::instance->Click_Respawn();
        MP_UI::instance->HideTimerRespawn();
      } else if (car_my_mp) {
        car_my_mp->Respawn();
      }
    }
    if (isStartTimerRespawn && MP_UI::instance)
      MP_UI::instance->ViewTimerRespawn(int(std::nearbyint(startTimerRepsawn_curr)));
  }
  if (state == MP_State::Game && car_my_mp) {
    // Only the sign matters: above 0 starts the respawn countdown, or sets a running one back to
    // 5, below 0 cancels it, and 0 leaves it as it is.
    const int stuck = car_my_mp->StuckStep(dt);
    if (stuck > 0) {
      startTimerRepsawn_curr = 5;
      isStartTimerRespawn = true;
    } else if (stuck < 0) {
      startTimerRepsawn_curr = 5;
      isStartTimerRespawn = false;
      if (MP_UI::instance) MP_UI::instance->HideTimerRespawn();
    }
  }
  // The own set-up after a spawn: the car's record at 0.25 s, the driver's at 0.5 s.
  if (isTimerSendSetupCar || isTimerSendSetupDriver) {
    // One clock serves both sends. It returns to 0 after the car, and the driver flag then claims
    // the next quarter second.
    timerSendSetup += dt;
    if (timerSendSetup >= 0.25f) {
      timerSendSetup = 0;
      if (isTimerSendSetupCar) {
        isTimerSendSetupCar = false;
        isTimerSendSetupDriver = true;
        Invoke_Send_SetupCar();
      } else {
        isTimerSendSetupDriver = false;
        Invoke_Send_SetupDriver();
      }
    }
  }
  // Written on each frame rather than once, so a figure made or replaced after its animation was
  // chosen still takes it up.
  if (driver_My)
    if (auto* a = driver_My->GetComponent<Animator>()) a->SetInteger("AnimationID", animation_My);
  if (driver_Enemy)
    if (auto* a = driver_Enemy->GetComponent<Animator>()) a->SetInteger("AnimationID", animation_Enemy);
  if (isTimerSpawnBot) {
    if (timerSpawnBot_curr < timerSpawnBot_max) {
      timerSpawnBot_curr += dt;
    } else {
      isTimerSpawnBot = false;
      // The players are counted again at the end of the wait: a bot comes only while the master is
      // alone, and with two players or no room nothing is spawned.
      const RoomState* room = Rooms::Get().CurrentRoom();
      if (room && room->PlayerCount() == 1) SpawnBot();
    }
  }
  if (isStartTimer) {
    if (startTimer_curr > 0) {
      startTimer_curr -= dt;
    } else {
      isStartTimer = false;
      // The rest of this block still runs in the frame that enters the race, so the screen
      // receives the final count as well.
      SetState(MP_State::Game);
    }
    // 3.5 shows 4 and 2.5 shows 2, so the 3 stands for roughly one second.
    const int shown = int(std::nearbyint(startTimer_curr));  // halves to even
    if (MP_UI::instance && MP_UI::instance->txt_lobby_timer) MP_UI::instance->txt_lobby_timer->text = std::to_string(shown);
    // Brings out figures that SetupDriver made hidden or that arrived during the countdown. Below
    // 4 s they are left as they are, since at the shown 3 they go.
    if (startTimer_curr > 4) ShowFigures(true, true);
    // True for many frames in a row. DestroyDrivers clears its references, so the repeats find
    // nothing left to destroy.
    if (shown == 3) {
      OpenWindow("Timer");
      DestroyDrivers();
    }
    if (MP_UI::instance) MP_UI::instance->ViewTimer(shown);
  }
  // Runs after the opponent has finished first, when isWin is already false. It gives the own car
  // finishTimer_max seconds to arrive; arriving in time ends the wait through GameOver but leaves
  // the loss standing.
  if (isFinishTimer) {
    if (finishTimer_curr < finishTimer_max) {
      finishTimer_curr += dt;
    } else {
      isFinishTimer = false;
      SetState(MP_State::GameOver);
      FinishCar(car_my_mp.Get(), true);
    }
  }
  // Kept as the race has always done it: this runs after the bang and finish
  // holds, so on the own car those last until the next frame at most.
  if (car_my_mp) car_my_mp->SetKinematic(startTimer_curr > 13);
}

// Handles a car crossing a checkpoint, with the finish taking precedence over a fall. The own
// finish ends the race at once with isWin as it stands, true unless the opponent came in earlier.
// The opponent's finish only records its time and starts the wait for the own car.
void MP_Controller::PassCheckpoint(int viewID, bool isFinishCheckpoint, bool isFallCheckpoint) {
  const bool mine = viewID == car_my_viewID;
  MP_Car* carHit = mine ? car_my_mp.Get() : car_enemy_mp.Get();
  if (isFinishCheckpoint) {
    if (carHit && carHit->isFinish && state == MP_State::GameOver) return;  // a finished car finishes once
    if (mine) {
      FinishCar(carHit, true);
      SetState(MP_State::GameOver);
      return;
    }
    FinishCar(carHit, false);
    // Once the own car has finished, the result is fixed and a later opponent must not turn it
    // into a loss.
    if (car_my_mp && car_my_mp->isFinish) return;
    if (state == MP_State::GameOver) return;
    isFinishTimer = true;
    isWin = false;
    finishTimer_curr = 0;
    return;
  }
  // A bang is sent only for a car driven on this device, the own one or a bot. A remote opponent's
  // fall is left to its own device, or the bang would be sent twice.
  if (isFallCheckpoint && mp_Events) {
    if (mine && carHit && !carHit->isFinish) mp_Events->Send_Bang(std::to_string(viewID));
    else if (!mine && carHit && carHit->IsLocal() && !carHit->isFinish) mp_Events->Send_Bang(std::to_string(viewID));
  }
}

// An empty objID bangs the car alone; otherwise the named map object goes off with it, on the side
// given by `mine`.
void MP_Controller::BangPlayer(int viewID, const std::string& objID) {
  const bool mine = viewID == car_my_viewID;
  MP_Car* banged = mine ? car_my_mp.Get() : car_enemy_mp.Get();
  if (!banged) return;  // a car that has left
  if (!objID.empty() && MP_Scene::instance) MP_Scene::instance->BangObj(mine, objID);
  banged->Bang();
}

// The opponent wins only when both distances are known and its own is strictly smaller. So 30
// against 40 is a loss, while 40 against 40 is a win, and so is a -1 on either side.
void MP_Controller::EndByLimit(float myDistance, float enemyDistance) {
  if (myDistance >= 0 && enemyDistance >= 0 && enemyDistance < myDistance) {
    // Only an opponent driven here, such as a bot, is finished by this device.
    if (car_enemy_mp && car_enemy_mp->IsLocal()) FinishCar(car_enemy_mp.Get(), false);
    FinishCar(car_my_mp.Get(), true);
    isWin = false;
  } else {
    FinishCar(car_my_mp.Get(), true);
    isWin = true;
  }
  SetState(MP_State::GameOver);
}

// Fractions are cut off and anything not above zero gives 00:00, so 75.9 becomes 01:15. Minutes do
// not roll over into hours: 3600 gives 60:00.
std::string MP_Controller::TimeText(float seconds) {
  const int whole = seconds > 0 ? int(seconds) : 0;
  return fmt::format("{:02}:{:02}", whole / 60, whole % 60);
}

void MP_Controller::FinishCar(MP_Car* finished, bool mine) {
  if (!finished) return;
  finished->Finish();
  const std::string text = TimeText(finished->time);
  // The text is kept as well as shown, so it is there even when no screen exists at the finish.
  if (mine) myTimeText = text;
  else enemyTimeText = text;
  if (MP_UI::instance) MP_UI::instance->ShowTime(text, mine);
}

// Prepares the persistent controller for its next race. References are only dropped here; no car
// or figure is destroyed by this method.
void MP_Controller::ResetParams() {
  timerSpawnBot_curr = 0;
  car.clear();
  isStartTimer = false;
  startTimer_curr = 0;
  isFinishTimer = false;
  finishTimer_curr = 0;
  // A win is the default. Only an opponent that finishes first, or is nearer when the time limit
  // runs out, turns it false.
  isWin = true;
  timerMaxForEndGame = configuredLimit;
  enemy_setupCar.clear();
  car_my = nullptr;
  car_my_mp = nullptr;
  car_my_viewID = 0;
  car_enemy = nullptr;
  car_enemy_mp = nullptr;
  isTimerSpawnBot = false;
  animation_My = 0;
  animation_Enemy = 0;
  isTutor = false;
  isFriend = false;
  car_my_Wait = nullptr;
  car_my_mp_Wait = nullptr;
  driver_My = nullptr;
  driver_Enemy = nullptr;
  driver_Wait = nullptr;
  // The hold on the opponent's car keeps rescheduling itself while there is no such car, so it has
  // to be cancelled or it would run on in the menu.
  CancelInvoke("SetKinematicEnemy");
  // An advert finished in the menu must not pay the last race again.
  StopRewardAdvert();
  myTimeText.clear();
  enemyTimeText.clear();
}

// A real opponent ends the wait for a bot and takes down the waiting display; the countdown is not
// started from here.
void MP_Controller::OnPlayerEnteredRoom(const RoomPlayer&) {
  isTimerSpawnBot = false;
  DisableWaitState();
}

void MP_Controller::OnPlayerLeftRoom(const RoomPlayer&) {
  // Before the race the one who stayed (now the master) waits for a bot again;
  // during it the race goes on alone.
  if (state == MP_State::WaitPlayer || state == MP_State::StartTimer) SetState(MP_State::WaitPlayer);
}

// Last part of the own spawn, for a car that already exists. It moves the car to its lane if the
// scene has one, then readies the camera and the sound.
void MP_Controller::SpawnMyCar(GameObject* car) {
  if (car == nullptr) {
    Log::Warning("MP_Controller: SpawnMyCar without a car");
    return;
  }
  if (MP_Scene::instance && MP_Scene::instance->respawn_my) {
    const Transform* respawn = MP_Scene::instance->respawn_my;
    car->transform->SetPositionAndRotation(respawn->Position(), respawn->Rotation());
  }
  if (CameraController::instance) CameraController::instance->Set();
  BGSoundControll::SetupVolume();  // the new car's sounds follow the settings
}

// Turns an existing car into the bot and draws its nickname. botName keeps that name for the
// driver set-up, since the caller soon gives the object its template name back.
std::string MP_Controller::SpawnBot(MP_Car* bot, const std::string& carName) {
  if (bot == nullptr) {
    Log::Warning("MP_Controller: SpawnBot without a car");
    return "";
  }
  if (MP_Scene::instance && MP_Scene::instance->respawn_enemy) {
    const Transform* lane = MP_Scene::instance->respawn_enemy;
    bot->transform->SetPositionAndRotation(lane->Position(), lane->Rotation());
  }
  bot->SetupAsBot(carName, bot->gameObject->GetComponent<VehicleRules>());
  botName = PlayerInfo::GetRandomUsername();
  bot->gameObject->name = botName;
  return botName;
}

// Builds a car from its template and returns it held, or null when the template is missing or
// fails to load. `networked` makes a view for it while in a room. It is false for the waiting
// copy, which needs none, and for the opponent's car, whose view exists already and is bound by
// OnViewInstantiated.
GameObject* MP_Controller::MakeRaceCar(const std::string& carName, const Transform* at, bool networked) {
  if (!ContentLoader::TemplateExists(carName)) {
    Log::Error("MP_Controller: the race car \"{}\" has no template", carName);
    return nullptr;
  }
  const Vector3 position = at ? at->Position() : Vector3{};
  const Quaternion rotation = at ? at->Rotation() : Quaternion{};
  std::vector<std::string> errors;
  GameObject* made = ContentLoader::InstantiateTemplate(carName, &position, &rotation, nullptr, &errors);
  if (!made) {
    Log::Error("MP_Controller: the race car \"{}\" did not load", carName);
    return nullptr;
  }
  // Once the object exists, load errors are only logged and the car is still used.
  for (const auto& e : errors) Log::Warning("MP_Controller: race car {}: {}", carName, e);
  made->name = carName;  // the object keeps its template name
  auto* mp = made->GetComponent<MP_Car>();
  if (!mp) mp = made->AddComponent<MP_Car>();
  // A car not made through rooms (outside a room) is driven here and has no view.
  std::shared_ptr<NetworkView> view;
  if (networked && Rooms::Get().InRoom()) view = Rooms::Get().Instantiate(carName, position, rotation);
  mp->BindView(view);
  mp->SetKinematic(true);  // held until the race starts
  return made;
}

namespace {
// An index the catalogue lacks falls back to its first car. Without a catalogue the name is empty,
// which callers take as nothing to spawn.
std::string CarNameAt(int index) {
  if (!AllData::Instance || AllData::Instance->Cars.empty()) return "";
  auto data = AllData::Instance->GetCar(index);
  if (!data) {
    Log::Warning("MP_Controller: multiplayer car {} is not in the catalogue; racing the first", index);
    data = AllData::Instance->Cars.front();
  }
  return data->displayName;
}
}  // namespace

GameObject* MP_Controller::SpawnMyCar() {
  // A name set in `car` overrides the player's chosen multiplayer car.
  const std::string name = car.empty() ? CarNameAt(PlayerInfo::currentCar_MP) : car;
  const Transform* at = MP_Scene::instance ? MP_Scene::instance->respawn_my.Get() : nullptr;
  GameObject* made = name.empty() ? nullptr : MakeRaceCar(name, at, true);
  // The new car is made before the old one is removed, so a failure here leaves the earlier car
  // and its view ID in place.
  if (!made) {
    Log::Error("MP_Controller: no race car to drive");
    return nullptr;
  }
  if (car_my && car_my.Get() != made) {
    // A second spawn (the bot after a fall back to the wait) replaces the first car.
    if (car_my_mp && car_my_mp->view) Rooms::Get().Destroy(car_my_mp->viewID);
    Object::Destroy(car_my.Get());
  }
  car_my = made;
  car_my_mp = made->GetComponent<MP_Car>();
  // Valid only now that MakeRaceCar has bound the view. From here on this ID decides which events
  // belong to the own car.
  car_my_viewID = car_my_mp->viewID;
  car_my_mp->SetupAsPlayer();
  car_my_mp->checkPoint = at ? const_cast<Transform*>(at) : nullptr;
  SetupStrength(car_my_mp.Get(), name);
  if (CameraController::instance) CameraController::instance->car = made->transform;
  SpawnMyCar(made);
  Invoke("SetKinematicMy", 0.5f);
  if (mp_Events && Rooms::Get().InRoom() && !Rooms::Get().IsMasterClient()) mp_Events->Send_Ready();
  // Restarts the set-up sequence from the beginning, so a second spawn sends the car's record and
  // the driver's again.
  timerSendSetup = 0;
  isTimerSendSetupCar = true;
  isTimerSendSetupDriver = false;
  return made;
}

// Gives a car its catalogue data and the player's upgrade levels. The catalogue data is set even
// when no stored progress is found; the steps after that need both.
void MP_Controller::SetupStrength(MP_Car* mp, const std::string& carName) {
  AllData* data = AllData::Instance;
  if (!mp || !data) return;
  mp->carData = data->GetCar(carName);
  auto stored = PlayerInfo::GetCarProgress(carName, true);
  if (!mp->carData || !stored) return;
  // The race uses levels the menu still sells; the stored record keeps its own.
  auto info = std::make_shared<CarInfo>(*stored);
  // With a maxLevel of 5, a stored 7 becomes 5 and a -1 becomes 0. A missing upgrade entry leaves
  // the level unchanged.
  auto clamp = [](int level, const std::shared_ptr<UpgradeData>& upgrade) {
    return upgrade ? std::clamp(level, 0, upgrade->maxLevel) : level;
  };
  info->engine = clamp(info->engine, data->upgradeEngine);
  info->speed = clamp(info->speed, data->upgradeSpeed);
  info->nitro = clamp(info->nitro, data->upgradeNitro);
  mp->carInfo = info;
  mp->SetupCar("", false);
  if (auto* nitro = mp->gameObject->GetComponent<MP_Nitro>())
    nitro->Init(mp->carData->nitroBase, data->upgradeNitro ? data->upgradeNitro->valKoef : 0, info->nitro);
  mp->SetupFromMPData();
}

// Tries a random catalogue car first and then the whole catalogue in order, passing over cars that
// have no template or do not load. The random one comes up again in the list, which costs no more
// than a repeated attempt. Returns null when none could be made.
GameObject* MP_Controller::SpawnBot() {
  if (!car_my) SpawnMyCar();  // the master races its own car against the bot
  std::vector<std::string> names;
  if (AllData::Instance) {
    if (auto random = AllData::Instance->GetCarRandom()) names.push_back(random->displayName);
    for (const auto& c : AllData::Instance->Cars) names.push_back(c->displayName);
  }
  const Transform* at = MP_Scene::instance ? MP_Scene::instance->respawn_enemy.Get() : nullptr;
  for (const auto& name : names) {
    if (!ContentLoader::TemplateExists(name)) continue;
    GameObject* made = MakeRaceCar(name, at, true);
    if (!made) continue;
    car_enemy = made;
    car_enemy_mp = made->GetComponent<MP_Car>();
    // This call also fills botName, so it has to come before the driver set-up is sent below.
    SpawnBot(car_enemy_mp.Get(), name);
    car_enemy_mp->checkPoint = at ? const_cast<Transform*>(at) : nullptr;
    if (AllData::Instance) car_enemy_mp->carData = AllData::Instance->GetCar(name);
    if (car_my_mp) car_my_mp->SetupAsPlayer();  // the bot made later must not take the pedals
    made->name = name;  // the object keeps its template name; the nickname travels in the set-up
    // Nobody may slip in and take the bot's place once it races.
    Rooms& rooms = Rooms::Get();
    if (rooms.IsMasterClient()) {
      rooms.SetRoomVisible(false);
      rooms.SetRoomOpen(false);
    }
    // Cancelling first leaves a single pending hold, even if an earlier one was still rescheduling
    // itself.
    CancelInvoke("SetKinematicEnemy");
    Invoke("SetKinematicEnemy", 0.5f);
    if (mp_Events) {
      mp_Events->Send_StartTimer();
      AllData* data = AllData::Instance;
      // Whatever could not be drawn goes out as an empty name, so the set-up event is sent in any
      // case.
      auto driver = data ? data->GetDriverRandom() : nullptr;
      auto animation = data ? data->GetAnimationRandom() : nullptr;
      auto avatar = data ? data->GetAvatarRandom() : nullptr;
      auto emoji = data ? data->GetEmojiRandom() : nullptr;
      mp_Events->Send_SetupDriver(MP_Events::kBotPlayerId, driver ? driver->displayName : "",
                                  animation ? animation->displayName : "", avatar ? avatar->displayName : "", botName,
                                  emoji ? emoji->displayName : "");
    }
    return made;
  }
  Log::Error("MP_Controller: no catalogue car can race as the bot");
  return nullptr;
}

// Makes the local copy of a car that another device put in the room. A view ID already held by the
// opponent's car is ignored, so a repeated callback does not build a second copy.
void MP_Controller::OnViewInstantiated(NetworkView& view) {
  if (car_enemy_mp && car_enemy_mp->viewID == view.ViewID()) return;
  const Transform* at = MP_Scene::instance ? MP_Scene::instance->respawn_enemy.Get() : nullptr;
  GameObject* made = MakeRaceCar(view.TemplateName(), at, false);
  if (!made) return;
  auto* mp = made->GetComponent<MP_Car>();
  // The callback gives a plain reference, while BindView takes a shared pointer, which only the
  // service can hand out. If the view has gone meanwhile, the car just made is removed again.
  std::shared_ptr<NetworkView> shared = Rooms::Get().FindView(view.ViewID());
  if (!shared) {
    Object::Destroy(made);
    return;
  }
  mp->BindView(shared);
  car_enemy = made;
  car_enemy_mp = mp;
  if (AllData::Instance) mp->carData = AllData::Instance->GetCar(view.TemplateName());
  mp->SetupCarInvoke();  // the opponent's look, once its record has come
  if (car_my_mp) car_my_mp->SetupAsPlayer();  // the copy made later must not take the pedals
}

void MP_Controller::OnViewDestroyed(NetworkView& view) {
  // A late removal of some other view must not take away the current opponent's car.
  if (!car_enemy_mp || car_enemy_mp->viewID != view.ViewID()) return;
  car_enemy_mp->view.reset();
  Object::Destroy(car_enemy.Get());
  car_enemy = nullptr;
  car_enemy_mp = nullptr;
}

// Straight-line distances, not lengths along the track. Without a finish both stay at -1, and a
// missing car keeps its own at -1, which EndByLimit treats as unknown.
void MP_Controller::DistancesToFinish(float& mine, float& theirs) const {
  mine = theirs = -1;
  const Transform* finish = MP_Scene::instance ? MP_Scene::instance->finish.Get() : nullptr;
  if (!finish) return;
  if (car_my) mine = (car_my->transform->Position() - finish->Position()).Magnitude();
  if (car_enemy) theirs = (car_enemy->transform->Position() - finish->Position()).Magnitude();
}

// --- the result's reward ---

void MP_Controller::SetReward() {
  // The result runs this once, and a finished advert runs it again, paying the same amounts a
  // second time. Taking the handler off first means one advert pays at most once; SetAD has to add
  // it again for another.
  StopRewardAdvert();
  // A car without driver data gives a share of 0.
  const DriverData* driver = car_my_mp && car_my_mp->driverData ? car_my_mp->driverData.get() : nullptr;
  const float share = driver ? driver->change_Reward : 0;
  paidMoney = MP_UI::WithShare(isWin ? reward_Money_Win : reward_Money_Loose, share);
  paidGold = MP_UI::WithShare(isWin ? reward_Gold_Win : reward_Gold_Loose, share);
  PlayerInfo::SetCurrency(Currency::Money, true, paidMoney);
  PlayerInfo::SetCurrency(Currency::Gold, true, paidGold);
  // The analytics are told the win's amounts, whatever the result.
  if (AnalyticEvents::instance) {
    AnalyticEvents::instance->Gold(MP_UI::WithShare(reward_Gold_Win, share), "", "loc_completed", "", "loc_completed");
    AnalyticEvents::instance->Dollars(MP_UI::WithShare(reward_Money_Win, share), "", "loc_completed", "",
                                      "loc_completed");
  }
  if (MP_UI* screen = MP_UI::instance) {
    // After the doubled reward's advert the texts show what the race paid in all.
    const int times = screen->isNeedViewX2Reward ? 2 : 1;
    // Each run pays the single amount, but the text shows the total: a race worth 100 pays 100
    // twice and reads 200.
    screen->ShowReward(paidMoney * times, paidGold * times);
    if (screen->isNeedViewX2Reward && screen->btn_ResultAD) screen->btn_ResultAD->SetActive(false);
  }
  if (PlayfabController::instance) PlayfabController::instance->SaveDataToPlayfab();
}

void MP_Controller::SetAD() {
  RewardWorking* ads = RewardWorking::instance;
  if (!ads) return;
  ads->Placement = "rew_x2_pvp";
  // Two taps before the advert ends still pay once.
  ads->AdsFinished.Remove(this, "SetReward");
  // The handler is in place before the advert is asked for, so even an advert that ends at once
  // finds it.
  ads->AdsFinished.Add(this, "SetReward", [self = Ref<MP_Controller>(this)] {
    if (self) self->SetReward();
  });
  ads->RewardedAds();
}

void MP_Controller::StopRewardAdvert() {
  if (RewardWorking::instance) RewardWorking::instance->AdsFinished.Remove(this, "SetReward");
}

// --- the master's waiting display ---

namespace {
void Show(GameObject* go, bool shown) {
  if (go) go->SetActive(shown);
}
// At most `limit` characters of a UTF-8 text, never cutting one in half.
std::string CutText(const std::string& text, size_t limit) {
  // Bytes of the form 10xxxxxx continue a character, so the count rises only at a character's
  // first byte. With a limit of 2, "aéb" starts characters at bytes 0, 1 and 3; the third start
  // finds the count at 2 and stops, which leaves "aé". A shorter text comes back whole.
  size_t count = 0, i = 0;
  for (; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;  // inside a character
    if (count++ == limit) break;
  }
  return text.substr(0, i);
}
}  // namespace

// Shows the waiting player a copy of the car and the chosen driver under a separate camera. It may
// be called again, since the old copies are removed first; DisableWaitState takes it all down.
void MP_Controller::EnableWaitState() {
  SpawnMyCarForWait();
  const MP_Scene* scene = MP_Scene::instance;
  if (driver_Wait) Object::Destroy(driver_Wait.Get());
  driver_Wait = nullptr;
  auto driver = PlayerInfo::GetDriverCurrent();
  const Transform* spot = scene ? scene->respawn_Driver_Wait.Get() : nullptr;
  // Without a driver, a spot for it or its template the display simply goes on with the car alone.
  if (driver && driver->driverData && spot && ContentLoader::TemplateExists(driver->driverData->template_)) {
    const Vector3 p = spot->Position();
    const Quaternion r = spot->Rotation();
    driver_Wait = ContentLoader::InstantiateTemplate(driver->driverData->template_, &p, &r, nullptr);
    if (driver_Wait) {
      auto animation = PlayerInfo::GetAnimationCurrent();
      if (auto* a = driver_Wait->GetComponent<Animator>(); a && animation && animation->animationData)
        a->SetInteger("AnimationID", animation->animationData->AnimationID);
      driver_Wait->layer = 0;
      // Only the figure and its direct children are moved to layer 0; deeper objects keep the
      // layer of the template.
      for (int i = 0; i < driver_Wait->transform->ChildCount(); ++i) driver_Wait->transform->GetChild(i)->gameObject->layer = 0;
    }
  }
  if (scene) {
    Show(scene->go_Cam, false);
    Show(scene->go_Cam_Lobby, false);
    Show(scene->go_Cam_Wait, true);
  }
}

void MP_Controller::SpawnMyCarForWait() {
  if (car_my_Wait) Object::Destroy(car_my_Wait.Get());
  car_my_Wait = nullptr;
  car_my_mp_Wait = nullptr;
  const std::string name = car.empty() ? CarNameAt(PlayerInfo::currentCar_MP) : car;
  const Transform* at = MP_Scene::instance ? MP_Scene::instance->respawn_my.Get() : nullptr;
  // A local copy, never made through rooms: it can never become the opponent's car.
  GameObject* made = name.empty() ? nullptr : MakeRaceCar(name, at, false);
  if (!made) return;
  car_my_Wait = made;
  car_my_mp_Wait = made->GetComponent<MP_Car>();
  car_my_mp_Wait->SetupAsPlayer();
  car_my_mp_Wait->checkPoint = at ? const_cast<Transform*>(at) : nullptr;
  SetupStrength(car_my_mp_Wait.Get(), name);
  if (CameraController::instance) CameraController::instance->car = made->transform;
  BGSoundControll::SetupVolume();
  // If the wait ends before these 1.5 s are over, the copy's reference is empty and the delayed
  // call does nothing.
  Invoke("SetKinematicMy", 1.5f);
}

// Acts on the waiting copy alone. The hold on the race car itself is decided by Tick.
void MP_Controller::SetKinematicMy() {
  if (car_my_mp_Wait) car_my_mp_Wait->SetKinematic(true);
}

void MP_Controller::SetKinematicEnemy() {
  // Once the race runs, ToGame holds and frees the cars.
  if (state == MP_State::Game || state == MP_State::GameOver) return;
  if (!car_enemy) {
    // With no opponent's car yet, this tries again every half second until one appears, the race
    // starts or ResetParams cancels it.
    Invoke("SetKinematicEnemy", 0.5f);
    return;
  }
  if (auto* body = car_enemy->GetComponent<Rigidbody>()) {
    // Both speeds are cleared before the body is held, so it keeps no motion from before.
    body->SetVelocity(Vector3{});
    body->SetAngularVelocity(Vector3{});
    body->SetKinematic(true);
  }
}

// Ends the waiting display. It may be called when none was shown; then only the cameras are
// switched.
void MP_Controller::DisableWaitState() {
  if (car_my_Wait) Object::Destroy(car_my_Wait.Get());
  if (driver_Wait) Object::Destroy(driver_Wait.Get());
  // Has to be read before the references are cleared just below, since it decides whether the race
  // car must take the controls back.
  const bool hadWait = car_my_Wait || driver_Wait;
  car_my_Wait = nullptr;
  car_my_mp_Wait = nullptr;
  driver_Wait = nullptr;
  if (const MP_Scene* scene = MP_Scene::instance) {
    Show(scene->go_Cam, true);
    Show(scene->go_Cam_Lobby, true);
    Show(scene->go_Cam_Wait, false);
  }
  // The pedals and the camera go back to the race car.
  if (hadWait && car_my_mp) {
    car_my_mp->SetupAsPlayer();
    if (CameraController::instance) CameraController::instance->car = car_my->transform;
  }
}

// --- the figures and the set-up events ---

void MP_Controller::Invoke_Send_SetupCar() {
  if (mp_Events) mp_Events->Send_SetupCar(std::to_string(Rooms::Get().LocalActorNumber()));
}

namespace {
// The player's choice, or the catalogue's first entry when nothing is chosen (logged).
template <class List>
std::string ChosenOrFirst(const std::string& chosen, const List* list, const char* what) {
  // The result is empty only when nothing is chosen and the catalogue has no usable first entry
  // either.
  if (!chosen.empty() || list == nullptr || list->empty() || !list->front()) return chosen;
  Log::Info("MP_Controller: no current {}; the catalogue's first, {}", what, list->front()->displayName);
  return list->front()->displayName;
}
}  // namespace

// Sends the player's choices under the local actor number, the ID by which SetupDriver tells the
// own side from the opponent's.
void MP_Controller::Invoke_Send_SetupDriver() {
  if (!mp_Events) return;
  auto driver = PlayerInfo::GetDriverCurrent();
  auto animation = PlayerInfo::GetAnimationCurrent();
  auto avatar = PlayerInfo::GetAvatarCurrent();
  auto emoji = PlayerInfo::GetEmojiCurrent();
  const std::string name = PlayfabController::instance ? PlayfabController::instance->displayName : PlayerInfo::username;
  // Nothing chosen (or a record naming nothing): the catalogue's first, so the other
  // player still sees a driver, an animation, an avatar and emojis.
  const AllData* data = AllData::Instance;
  mp_Events->Send_SetupDriver(
      std::to_string(Rooms::Get().LocalActorNumber()),
      ChosenOrFirst(driver ? driver->driverName : "", data ? &data->Drivers : nullptr, "driver"),
      ChosenOrFirst(animation ? animation->animationName : "", data ? &data->Animations : nullptr, "animation"),
      ChosenOrFirst(avatar ? avatar->avatarName : "", data ? &data->Avatars : nullptr, "avatar"), name,
      ChosenOrFirst(emoji ? emoji->emojiName : "", data ? &data->Emojis : nullptr, "emoji set"));
}

// Applies one side's driver, animation, avatar, name and emojis. An ID equal to the local actor
// number means the own side; any other, the bot's included, means the opponent. The parts are
// independent, so one unknown name leaves out that part and no more.
void MP_Controller::SetupDriver(const std::string& playerID, const std::string& driverID,
                                const std::string& animationID, const std::string& avatarID,
                                const std::string& username, const std::string& emojis, bool isDisable) {
  const bool mine = Rooms::IsInstalled() && playerID == std::to_string(Rooms::Get().LocalActorNumber());
  AllData* data = AllData::Instance;
  const MP_Scene* scene = MP_Scene::instance;
  // Names another device sent: what the catalogue lacks is skipped, logged.
  auto lacking = [&](const char* what, const std::string& name) {
    Log::Warning("MP_Controller: the {} side's {} \"{}\" is not in the catalogue", mine ? "own" : "opponent's", what,
                 name);
  };
  auto driver = data ? data->GetDriver(driverID) : nullptr;
  auto animation = data ? data->GetAnimation(animationID) : nullptr;
  auto avatar = data ? data->GetAvatar(avatarID) : nullptr;
  auto emoji = data ? data->GetEmoji(emojis) : nullptr;
  // Bound to the field of the side concerned, so the lines below replace that figure. The old one
  // goes even when the new driver cannot be made.
  Ref<GameObject>& figure = mine ? driver_My : driver_Enemy;
  if (figure) Object::Destroy(figure.Get());
  figure = nullptr;
  if (!driver) lacking("driver", driverID);
  const Transform* spot = scene ? (mine ? scene->respawn_Driver_My.Get() : scene->respawn_Driver_Enemy.Get()) : nullptr;
  if (driver && spot && ContentLoader::TemplateExists(driver->template_)) {
    const Vector3 p = spot->Position();
    const Quaternion r = spot->Rotation();
    figure = ContentLoader::InstantiateTemplate(driver->template_, &p, &r, nullptr);
    // A figure made hidden waits for ShowFigures, which the countdown calls.
    if (figure && isDisable) figure->SetActive(false);
  }
  MP_Car* sideCar = mine ? car_my_mp.Get() : car_enemy_mp.Get();
  if (sideCar) {
    // Stored in the field because Tick copies the field to the Animator on each frame; a value set
    // on the Animator alone would be overwritten.
    if (animation) (mine ? animation_My : animation_Enemy) = animation->AnimationID;
    else lacking("animation", animationID);
    if (figure)
      if (auto* a = figure->GetComponent<Animator>()) a->SetInteger("AnimationID", mine ? animation_My : animation_Enemy);
    if (driver) sideCar->SetupDriver(driver);
    if (emoji) sideCar->SetupEmojis(emoji);
  }
  if (MP_UI* screen = MP_UI::instance) {
    if (Image* picture = mine ? screen->avatar_My.Get() : screen->avatar_Enemy.Get()) {
      if (avatar) picture->sprite = avatar->icon;
      else lacking("avatar", avatarID);
    }
    // The name may come from another device at any length, so the label takes at most 24
    // characters of it.
    if (Text* label = mine ? screen->username_My.Get() : screen->username_Enemy.Get())
      label->text = CutText(username, 24);
    if (emoji) screen->SetKitEmojis(emoji->displayName, false, mine, !mine);
    else lacking("emoji set", emojis);
  }
}

void MP_Controller::DestroyDrivers() {
  if (driver_My) Object::Destroy(driver_My.Get());
  if (driver_Enemy) Object::Destroy(driver_Enemy.Get());
  driver_My = nullptr;
  driver_Enemy = nullptr;
}

// Shows or hides the nitro effect on the car that the ID names; if that side has no car, nothing
// happens.
void MP_Controller::NitroPlayer(int viewID, bool isView) {
  MP_Car* car = viewID == car_my_viewID ? car_my_mp.Get() : car_enemy_mp.Get();
  if (!car) return;
  if (auto* nitro = car->gameObject->GetComponent<MP_Nitro>()) nitro->ViewNitro(isView);
}

void MP_Controller::SmilePlayer(int viewID, const std::string& smileID) {
  const bool mine = viewID == car_my_viewID;
  MP_Car* car = mine ? car_my_mp.Get() : car_enemy_mp.Get();
  if (!car) return;
  // A car with its own MP_Smiles shows the smile itself. One without it leaves that to the screen,
  // and with no car on that side no smile appears.
  if (auto* smiles = car->gameObject->GetComponent<MP_Smiles>()) smiles->ViewSmile(smileID, mine);
  else if (MP_UI::instance) MP_UI::instance->ViewSmile(mine, smileID);
}

DUSTLINE_COMPONENT(MP_Controller)
