/*
 * Lets trigger objects on the track react to racing cars driven on this device. Checkpoints store
 * the respawn point and report the passing, while MP_Obj reports a bang. Both filter colliders
 * through OwnRacingCar, so a remote copy sets nothing off here. Reports go through mp_Events for a
 * car with a network view, and otherwise straight to MP_Controller.
 */
#include "multiplayer/MP_Checkpoint.h"

#include "multiplayer/MP_Car.h"
#include "multiplayer/MP_Controller.h"
#include "multiplayer/MP_Events.h"
#include "multiplayer/MP_Scene.h"
#include "platform/engine/ContentLoader.h"
#include "platform/physics.h"

#include <string>

void MP_Checkpoint::Describe(FieldVisitor& f) {
  f("isFall", isFall);
  f("isFinish", isFinish);
}

void MP_Checkpoint::Start() {
  ID = gameObject->name;
  if (MP_Scene::instance) MP_Scene::instance->Checkpoints.push_back(this);
}

void MP_Obj::Bang() {
  if (!explosion.empty() && ContentLoader::TemplateExists(explosion)) {
    const Vector3 p = transform->Position();
    const Quaternion r = transform->Rotation();
    ContentLoader::InstantiateTemplate(explosion, &p, &r, nullptr);
  }
  Object::Destroy(gameObject);
}

MP_Car* MP_Checkpoint::OwnRacingCar(Collider& other) {
  // The collider may belong to a part of the car; the tag and the MP_Car are looked for on its
  // root.
  Transform* root = other.transform->Root();
  if (root->gameObject->tag != "Player") return nullptr;
  auto* car = root->gameObject->GetComponent<MP_Car>();
  if (!car || !car->IsLocal() || car->isFinish) return nullptr;
  return car;
}

void MP_Checkpoint::OnTriggerEnter(Collider& other) {
  MP_Car* car = OwnRacingCar(other);
  if (!car) return;
  MP_Controller* race = MP_Controller::instance;
  // A fall zone that is not the finish is still reported below, but never becomes a respawn point.
  if (isFinish || !isFall) {
    isPassed = true;
    car->checkPoint = transform;  // the car respawns here
  }
  if (race && race->mp_Events && car->hasNetworkView)
    race->mp_Events->Send_Checkpoint(std::to_string(car->viewID), gameObject->name);
  else if (race)
    race->PassCheckpoint(car->viewID, isFinish, isFall);
}

void MP_Obj::OnTriggerEnter(Collider& other) {
  MP_Car* car = MP_Checkpoint::OwnRacingCar(other);
  // A car already waiting for its respawn sends no second report.
  if (!car || car->isBang) return;
  MP_Controller* race = MP_Controller::instance;
  if (race && race->mp_Events && car->hasNetworkView)
    race->mp_Events->Send_Bomb(std::to_string(car->viewID), gameObject->name);
  else if (race)
    race->BangPlayer(car->viewID, gameObject->name);
}

DUSTLINE_COMPONENT(MP_Checkpoint)
DUSTLINE_COMPONENT(MP_Obj)
