#include "multiplayer/MP_Controller.h"

#include "core/PlayerInfo.h"
#include "multiplayer/MP_Car.h"
#include "multiplayer/MP_Connect.h"
#include "multiplayer/MP_Events.h"
#include "multiplayer/MP_Scene.h"
#include "multiplayer/MultiplayerLinks.h"
#include "online/PlayfabController.h"
#include "platform/log.h"
#include "platform/main_thread.h"
#include "rewards/AchievementSet.h"
#include "run/CameraController.h"
#include "run/VehicleRules.h"
#include "shop/RewardWorking.h"

#include <fmt/format.h>

#include <cmath>

MP_Controller::MP_Controller() = default;

MP_Controller::~MP_Controller() {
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

float MP_Controller::WaitForPlayerSeconds() const {
  if (isTutor) return 2;
  return isFriend ? 600 : 10;
}

void MP_Controller::Awake() {
  if (instance != nullptr && instance.Get() != this) {
    destroyed = true;
    Object::Destroy(gameObject);
    return;
  }
  instance = this;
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

void MP_Controller::OnSceneLoaded(const Scene& scene) {
  if (destroyed) return;
  if (scene.name == "menu") return ResetParams();
  if (isGoToNewRace && scene.name == "transition") return SetState(MP_State::Connect);
  if (mp_Connect && scene.name == mp_Connect->map) {
    timerSpawnBot_max = WaitForPlayerSeconds();
    MainThread::PostAfterSeconds(1, [self = Ref<MP_Controller>(this)] {
      if (self) self->OnConnectedAndReady();
    });
  }
}

void MP_Controller::OnConnectedAndReady() {
  Rooms& rooms = Rooms::Get();
  if (destroyed || !rooms.IsConnectedAndReady()) return;
  SetState(MP_State::WaitPlayer);
  if (!rooms.IsMasterClient()) MultiplayerLinks::SpawnRaceCar();
}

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
      MultiplayerLinks::ShowDrivers(false);
      if (Rooms::Get().IsMasterClient()) {
        if (isDontWaitBot) timerSpawnBot_curr = timerSpawnBot_max;
        isTimerSpawnBot = true;
      }
      MultiplayerLinks::OpenRaceWindow("Wait");
      return;
    case MP_State::StartTimer: return StartCountdown();
    case MP_State::Game:
      if (car_my_mp) car_my_mp->ToGame();
      if (car_enemy_mp) car_enemy_mp->ToGame();
      MultiplayerLinks::CarsToGame();
      MultiplayerLinks::OpenRaceWindow("HUD");
      return;
    case MP_State::GameOver:
      isFinishTimer = false;
      if (AchievementSet::instance) AchievementSet::instance->FistFightMP();
      MultiplayerLinks::ShowResult(isWin);
      MultiplayerLinks::OpenRaceWindow("Result");
      if (PlayfabController::instance) PlayfabController::instance->SaveDataToPlayfab();
      if (RewardWorking::instance) RewardWorking::instance->ShowAds();
      return;
  }
}

void MP_Controller::StartCountdown() {
  state = MP_State::StartTimer;
  startTimer_curr = isDontWaitStart ? 4 : startTimer_max;
  isStartTimer = true;
  Rooms& rooms = Rooms::Get();
  if (rooms.IsMasterClient()) {
    // Nobody can find or join the room once the countdown runs.
    rooms.SetRoomVisible(false);
    rooms.SetRoomOpen(false);
  }
  MultiplayerLinks::OpenRaceWindow("Lobby");
  MultiplayerLinks::ShowDrivers(true);
}

void MP_Controller::Update() {
  if (!destroyed) Tick(Time::deltaTime);
}

void MP_Controller::Tick(float dt) {
  if (state == MP_State::Game) {
    if (timerMaxForEndGame > 0) {
      timerMaxForEndGame -= dt;
    } else {
      timerMaxForEndGame = 0;
      float mine = -1, theirs = -1;
      MultiplayerLinks::DistancesToFinish(mine, theirs);
      EndByLimit(mine, theirs);
    }
  }
  if (isStartTimerRespawn) {
    if (startTimerRepsawn_curr > 0) {
      startTimerRepsawn_curr -= dt;
    } else {
      isStartTimerRespawn = false;
      if (car_my_mp) car_my_mp->Respawn();
    }
    if (isStartTimerRespawn) MultiplayerLinks::ViewTimerRespawn(int(std::nearbyint(startTimerRepsawn_curr)));
  }
  if (state == MP_State::Game && car_my_mp) {
    const int stuck = car_my_mp->StuckStep(dt);
    if (stuck > 0) {
      startTimerRepsawn_curr = 5;
      isStartTimerRespawn = true;
    } else if (stuck < 0) {
      startTimerRepsawn_curr = 5;
      isStartTimerRespawn = false;
    }
  }
  if (isTimerSpawnBot) {
    if (timerSpawnBot_curr < timerSpawnBot_max) {
      timerSpawnBot_curr += dt;
    } else {
      isTimerSpawnBot = false;
      const RoomState* room = Rooms::Get().CurrentRoom();
      if (room && room->PlayerCount() == 1) MultiplayerLinks::AddBot();
    }
  }
  if (isStartTimer) {
    if (startTimer_curr > 0) {
      startTimer_curr -= dt;
    } else {
      isStartTimer = false;
      SetState(MP_State::Game);
    }
    const int shown = int(std::nearbyint(startTimer_curr));  // halves to even
    if (shown == 3) MultiplayerLinks::OpenRaceWindow("Timer");
    MultiplayerLinks::ViewTimer(shown);
  }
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
    if (car_my_mp && car_my_mp->isFinish) return;
    if (state == MP_State::GameOver) return;
    isFinishTimer = true;
    isWin = false;
    finishTimer_curr = 0;
    return;
  }
  if (isFallCheckpoint && mp_Events) {
    if (mine && carHit && !carHit->isFinish) mp_Events->Send_Bang(std::to_string(viewID));
    else if (!mine && carHit && carHit->IsLocal() && !carHit->isFinish) mp_Events->Send_Bang(std::to_string(viewID));
  }
}

void MP_Controller::BangPlayer(int viewID, const std::string& objID) {
  const bool mine = viewID == car_my_viewID;
  MP_Car* banged = mine ? car_my_mp.Get() : car_enemy_mp.Get();
  if (!banged) return;  // a car that has left
  MultiplayerLinks::Explode(banged->gameObject, objID, mine);
  banged->Bang();
}

void MP_Controller::EndByLimit(float myDistance, float enemyDistance) {
  if (myDistance >= 0 && enemyDistance >= 0 && enemyDistance < myDistance) {
    if (car_enemy_mp && car_enemy_mp->IsLocal()) FinishCar(car_enemy_mp.Get(), false);
    FinishCar(car_my_mp.Get(), true);
    isWin = false;
  } else {
    FinishCar(car_my_mp.Get(), true);
    isWin = true;
  }
  SetState(MP_State::GameOver);
}

std::string MP_Controller::TimeText(float seconds) {
  const int whole = seconds > 0 ? int(seconds) : 0;
  return fmt::format("{:02}:{:02}", whole / 60, whole % 60);
}

void MP_Controller::FinishCar(MP_Car* finished, bool mine) {
  if (!finished) return;
  finished->Finish();
  const std::string text = TimeText(finished->time);
  if (mine) myTimeText = text;
  else enemyTimeText = text;
  MultiplayerLinks::ShowTime(text, mine);
}

void MP_Controller::ResetParams() {
  timerSpawnBot_curr = 0;
  car.clear();
  isStartTimer = false;
  startTimer_curr = 0;
  isFinishTimer = false;
  finishTimer_curr = 0;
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
  myTimeText.clear();
  enemyTimeText.clear();
}

void MP_Controller::OnPlayerEnteredRoom(const RoomPlayer&) {
  isTimerSpawnBot = false;
  MultiplayerLinks::DisableWaitState();
}

void MP_Controller::OnPlayerLeftRoom(const RoomPlayer&) {
  // Before the race the one who stayed (now the master) waits for a bot again;
  // during it the race goes on alone.
  if (state == MP_State::WaitPlayer || state == MP_State::StartTimer) SetState(MP_State::WaitPlayer);
}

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
}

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

DUSTLINE_COMPONENT(MP_Controller)
