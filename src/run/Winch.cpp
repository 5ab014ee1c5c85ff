/*
 * Finds an anchor, draws the rope and lets a physics joint pull the car towards it. While can is
 * set, Update runs Search, which stores the anchor and raises goWingh; the following Update
 * creates the joint. From then on each Update refreshes the joint and the drawn line, and calls
 * LetGo when the rope is too long or the car has passed the anchor.
 */
#include "run/Winch.h"

#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "run/UI_Controller.h"
#include "run/VehicleRules.h"

DUSTLINE_COMPONENT(Winch)

namespace {
constexpr float kIntoObstacle = 0.05f;
}  // namespace

void Winch::Describe(FieldVisitor& f) {
  f("beginWinch", beginWinch);
  f("winch", winch);
  f("power", power);
  f("offsetRay", offsetRay);
}

void Winch::Awake() { instance = this; }

void Winch::OnDestroy() {
  Release();
  if (instance.Get() == this) instance.Reset();
}

void Winch::Start() { layerMask = LayerMask::GetMask({"Default"}); }

Vector3 Winch::RopeStart() const { return beginWinch ? beginWinch->Position() : transform->Position(); }

void Winch::Release() {
  goWingh = false;
  // The joint sits on the object of rg, which may not be this one, so it has to be destroyed
  // explicitly.
  if (rope) Object::Destroy(rope.Get());
  rope.Reset();
}

void Winch::LetGo() {
  Release();
  can = true;
  if (UI_Controller::instance) {
    UI_Controller::instance->CloseWinch();
  } else {
    // Without a HUD the request is cleared, or Update would search for a new anchor at once.
    can = false;
  }
}

void Winch::Update() {
  const Vector3 start = RopeStart();
  if (goWingh) {
    if (winch) {
      winch->SetPositionCount(2);
      winch->SetPosition(0, start);
      winch->SetPosition(1, position);
    }
    if (!rg && VehicleRules::instance) rg = VehicleRules::instance->gameObject->GetComponent<Rigidbody>();
    if (!rg) rg = gameObject->GetComponent<Rigidbody>();
    // The pull itself is the rope's constraint, applied by the solver each
    // physics step with `power`, so it does not depend on the frame rate.
    if (rg && !rope) {
      rope = rg->gameObject->AddComponent<RopeJoint>();
      rope->worldAnchor = position;
    }
    if (rope) {
      rope->SetAnchor(position);
      rope->SetMaxForce(power);
    }
    // The second test looks along x only: with the anchor at x 50, the rope is dropped once its
    // start passes 52.
    if (Vector3::Distance(start, position) > kMaxRope) {
      LetGo();
    } else if (start.x - position.x > kPastAnchor) {
      LetGo();
    }
  } else if (winch) {
    // With both points on the rope's start the line has no length while no rope is tied.
    winch->SetPositionCount(2);
    winch->SetPosition(0, start);
    winch->SetPosition(1, start);
  }
  if (can) Search();
}

bool Winch::Search() {
  UI_Controller* ui = UI_Controller::instance;
  if (ui != nullptr && ui->buttonWinch) ui->buttonWinch->SetActive(true);
  // One attempt per request: a failed search is not repeated until can is set again.
  can = false;
  const Rigidbody* self = gameObject->GetComponent<Rigidbody>();
  const Vector3 car = transform->Position();
  RaycastHit hit;
  Vector3 candidate;
  // The car's own colliders are on "Default" too: the rays pass over them.
  if (Physics::RaycastIgnoring(self, car + Vector3{0, 1, 0}, Vector3{1000, -1, 0}.Normalized(), hit, 25, layerMask,
                               QueryTriggerInteraction::Ignore)) {
    Log::Debug("{}", hit.gameObject != nullptr ? hit.gameObject->tag : std::string());
    Log::Debug("поднимаемся выше точки пересечения и выпускаем луч вниз");
    RaycastHit down;
    // A hair past the face the forward ray met, so the ray down lands on the
    // obstacle's top instead of grazing its face.
    const Vector3 above = hit.point + Vector3{kIntoObstacle, 30, 0};
    // For a face met at x 110, y 1, this ray starts at x 110.05, y 31.
    if (!Physics::RaycastIgnoring(self, above, Vector3{0, -1, 0}, down, Physics::Infinity, layerMask,
                                  QueryTriggerInteraction::Ignore)) {
      return false;
    }
    Log::Debug("записываем точку и разрешаем цепляться");
    candidate = down.point;
  } else {
    // Nothing was met within 25 units ahead, so probe downwards from offsetRay, by default 20
    // ahead of the car and 50 above it.
    RaycastHit down;
    if (!Physics::RaycastIgnoring(self, car + offsetRay, Vector3{0, -1, 0}, down, Physics::Infinity, layerMask,
                                  QueryTriggerInteraction::Ignore)) {
      return false;
    }
    candidate = down.point;
  }
  // The anchor takes the car's own z, so the rope does not pull it sideways at first.
  position = Vector3{candidate.x, candidate.y, car.z};
  goWingh = true;
  if (ui != nullptr) {
    if (ui->buttonWinch) ui->buttonWinch->SetActive(false);
    if (ui->buttonWinchClose) ui->buttonWinchClose->SetActive(true);
  }
  return true;
}
