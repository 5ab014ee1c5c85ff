/*
 * Carries one rigid body with the pointer. Update switches on isTaken: idle frames look for a
 * grab, taken frames move the body or release it. The grab fixes distanceZ and offset, which hold
 * until release.
 */
#include "devtools/Nl_DragObject.h"

#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"

DUSTLINE_COMPONENT(Nl_DragObject)
DUSTLINE_ON_ENGINE_RESET([] { Nl_DragObject::Cam = nullptr; })

void Nl_DragObject::Start() { rigidboy = gameObject->GetComponent<Rigidbody>(); }

Camera* Nl_DragObject::ViewCamera() const { return Cam ? Cam.Get() : Camera::Main(); }

bool Nl_DragObject::PointerOver(const Camera& cam) const {
  const Ray ray = cam.ScreenPointToRay(Input::MousePosition());
  RaycastHit hit;
  if (!Physics::Raycast(ray.origin, ray.direction, hit, cam.farClipPlane)) return false;
  // The collider may belong to a child of this object, so the walk climbs the parents until it
  // meets this transform.
  for (const Transform* t = hit.collider ? hit.collider->transform : nullptr; t != nullptr; t = t->Parent())
    if (t == transform) return true;
  return false;
}

Vector3 Nl_DragObject::PointerAt(const Camera& cam, float distance) const {
  Vector3 screen = Input::MousePosition();
  screen.z = distance;
  return cam.ScreenToWorldPoint(screen);
}

void Nl_DragObject::Update() {
  Rigidbody* body = rigidboy.Get();
  const Camera* cam = ViewCamera();
  if (body == nullptr || cam == nullptr) return;  // nothing to carry, or no camera to carry it by
  const bool alt = Input::GetKey(KeyCode::LeftAlt);
  if (!isTaken) {
    if (!alt || !Input::GetKeyDown(KeyCode::Mouse1) || !PointerOver(*cam)) return;
    isTaken = true;
    distanceZ = Vector3::Distance(cam->transform->Position(), transform->Position());
    // The gap between body and pointer is kept, so the body does not jump: a body at x 5 grabbed
    // at 4.8 stays 0.2 ahead.
    offset = body->Position() - PointerAt(*cam, distanceZ);
    body->SetVelocity(Vector3{});
    body->SetUseGravity(false);
    body->SetConstraints(FreezeRotation);
    return;
  }
  // Left Alt is needed to grab and to turn, but the button alone keeps the carry going.
  if (Input::GetKey(KeyCode::Mouse1)) {
    body->SetPosition(PointerAt(*cam, distanceZ) + offset);
  } else {
    body->SetUseGravity(true);
    body->SetConstraints(RigidbodyConstraintsNone);
    isTaken = false;
  }
  if (alt) {
    const float step = 100 * Time::deltaTime;
    transform->Rotate(Vector3{0, Input::GetAxis("Horizontal") * step, 0}, Space::World);
    transform->Rotate(Vector3{Input::GetAxis("Vertical") * step, 0, 0}, Space::World);
  }
}
