#include "multiplayer/MP_Controller.h"

#include "core/PlayerInfo.h"
#include "multiplayer/MP_Car.h"
#include "multiplayer/MP_Scene.h"
#include "platform/log.h"
#include "run/CameraController.h"
#include "run/VehicleRules.h"

bool MP_Controller::isTutor = false;

MP_Controller::MP_Controller() {
  if (instance == nullptr) {
    instance = this;
  } else {
    destroyed = true;
  }
}

MP_Controller::~MP_Controller() {
  if (instance.Get() == this) instance = nullptr;
}

float MP_Controller::WaitForPlayerSeconds() const {
  if (isTutor) return 2;
  return isFriend ? 600 : 10;
}

void MP_Controller::Awake() {
  if (destroyed) {
    Object::Destroy(gameObject);
    return;
  }
  Object::DontDestroyOnLoad(gameObject);
}

void MP_Controller::OnConnectedAndReady() {
  Log::Info("MP_Controller: in the race room on its map; the race's waiting state is not built yet");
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
