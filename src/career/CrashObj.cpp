/*
 * Moves a hazard frame by frame and ends the daily run when the player's car touches it. Update
 * passes the frame time to Step, and OnCollisionEnter reduces a contact to the two facts Hit
 * needs. CalculateSpeed prepares what Step later uses, the fall speed and the ground marker, so
 * the mode car must exist and be moving when it is called.
 */
#include "career/CrashObj.h"

#include "career/DailyModeController.h"
#include "career/DailyMode_LevelController.h"
#include "platform/physics.h"
#include "run/VehicleRules.h"

#include <cmath>

DUSTLINE_COMPONENT(CrashObj)

void CrashObj::Describe(FieldVisitor& f) {
  f("isDestroyOnCollide", isDestroyOnCollide);
  f("pingPongVal", pingPongVal);
  f("pingPongSpeed", pingPongSpeed);
  f("isMove", isMove);
  f("moveDirection", moveDirection);
  f("moveSpeed", moveSpeed);
  f("areaTemplate", areaTemplate);
}

void CrashObj::Start() { startPos = transform->Position(); }

float CrashObj::PingPong(float t, float length) {
  // The zero test keeps fmod from dividing by 0 and returning NaN. For length 3 and t 4 the
  // remainder over a full cycle of 6 is 4, which is past the turn, so the value is 6 - 4 = 2;
  // length -3 gives -2.
  if (length == 0) return 0;
  const float span = std::fabs(length);
  const float m = std::fmod(std::fabs(t), 2 * span);
  const float v = m <= span ? m : 2 * span - m;
  return length < 0 ? -v : v;
}

// Each early return before the speed is set leaves moveSpeed at its designer value and the hazard
// without a marker.
void CrashObj::CalculateSpeed() {
  RaycastHit hit;
  const Vector3 from = transform->Position();
  // Straight down for at most 200; the meteor's own body and trigger volumes do not count.
  if (!Physics::RaycastIgnoring(GetComponent<Rigidbody>(), from, Vector3{0, -1, 0}, hit, 200,
                                PhysicsLayers::AllLayers, QueryTriggerInteraction::Ignore))
    return;
  const float drop = Vector3::Distance(from, hit.point);
  GameObject* car = DailyModeController::ModeCar();
  const Rigidbody* body = car != nullptr ? car->GetComponent<Rigidbody>() : nullptr;
  const float v = body != nullptr ? body->Velocity().Magnitude() : 0.0f;
  // A standing car gives no speed to aim with, and a meteor already at the ground no marker.
  if (v <= 0 || drop < 0.01f) return;
  // With a moveDirection of length 1 the fall lasts v / 3.6 seconds whatever the height. A drop of
  // 100 and a car speed of 20 give a moveSpeed of 18, so about 5.6 seconds.
  moveSpeed = 3.6f * drop / v;
  if (areaTemplate.empty()) return;
  const Quaternion none = Quaternion::Identity();
  GameObject* marker = ContentLoader::InstantiateTemplate(areaTemplate, &hit.point, &none, nullptr);
  if (marker == nullptr) return;
  area = marker;
  areaDistMax = drop;
  areaScaleInit = marker->transform->LocalScale().x;
}

void CrashObj::Update() {
  // Without a mode car the hazard stands still and its own time does not advance.
  if (DailyModeController::ModeCar() == nullptr) return;
  Step(Time::deltaTime);
}

void CrashObj::Step(float dt) {
  time += dt;
  if (isMove) {
    transform->SetPosition(transform->Position() + moveDirection * (moveSpeed * dt));
    if (area && areaDistMax > 0) {
      areaDist = Vector3::Distance(transform->Position(), area->transform->Position());
      const Vector3 s = area->transform->LocalScale();
      // The distance has no sign, so the marker shrinks to nothing as the meteor reaches it and
      // grows again below. With a drop of 100 and a scale of 4, a distance of 50 gives 2 both
      // above and below the ground. The height of the marker, y, is kept.
      const float k = areaDist / areaDistMax * areaScaleInit;
      area->transform->SetLocalScale(Vector3{k, s.y, k});
      // Through the ground and as far beyond it as it started above: gone.
      if (k > areaScaleInit) {
        Object::Destroy(area.Get());
        Object::Destroy(gameObject);
        return;
      }
    }
  }
  if (!(pingPongVal == Vector3{})) {
    const float t = time * pingPongSpeed;
    // The swing is set from startPos, not added to the current position, so it does not drift; an
    // axis with a length of 0 stays at its start.
    transform->SetPosition(startPos + Vector3{PingPong(t, pingPongVal.x), PingPong(t, pingPongVal.y),
                                              PingPong(t, pingPongVal.z)});
  }
}

void CrashObj::Hit(bool player, Vector3 point) {
  DailyMode_LevelController* level = DailyMode_LevelController::instance;
  // isCollide lets the car end the run once per hazard, which matters for hazards that survive the
  // touch. Contacts with anything else skip to the destroy step.
  if (player && !isCollide) {
    isCollide = true;
    if (DailyModeController* service = DailyModeController::instance) service->Finish(FinishType::Crash);
    if (GameObject* car = DailyModeController::ModeCar())
      if (VehicleRules* rules = car->GetComponent<VehicleRules>()) rules->fuel = 0;
    if (level != nullptr) level->Explode(point, transform->Rotation());
  }
  if (!isDestroyOnCollide) return;
  if (level != nullptr) level->Explode(point, transform->Rotation());
  // The marker was created without a parent, so it would stay on the ground if it were not
  // destroyed along with the meteor.
  if (area) Object::Destroy(area.Get());
  Object::Destroy(gameObject);
}

void CrashObj::OnCollisionEnter(const Collision& collision) {
  // The tag is looked up on the root, so touching a child part of the car counts as touching the
  // player.
  const Transform* root = collision.gameObject != nullptr ? collision.gameObject->transform->Root() : nullptr;
  const bool player = root != nullptr && root->gameObject->CompareTag("Player");
  const Vector3 point = collision.contacts.empty() ? transform->Position() : collision.contacts.front().point;
  Hit(player, point);
}

