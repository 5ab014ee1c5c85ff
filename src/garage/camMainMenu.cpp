/*
 * Moves a camera on an orbit round a pivot and turns finger drags into the input that steers it.
 * MenuDragArea writes the "Horizontal" and "Vertical" axes, and ORBIT reads them each frame.
 * ChoseCar sets the pivot and finds the camera, while SetHints only changes targets that ORBIT
 * then eases toward. Until a pivot is set, ORBIT does nothing.
 */
#include "garage/camMainMenu.h"

#include <algorithm>

DUSTLINE_COMPONENT(camMainMenu)
DUSTLINE_METHOD(camMainMenu, ChoseCar)
DUSTLINE_COMPONENT(MenuDragArea)

namespace {
// Clamping t keeps a long frame from overshooting: with a rate of 3, a frame over a third of a
// second lands exactly on the target.
float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
}  // namespace

void camMainMenu::Awake() {
  instance = this;
  ChoseCar(1);
}

void camMainMenu::OnDestroy() {
  if (instance.Get() == this) instance.Reset();
}

void camMainMenu::Describe(FieldVisitor& f) {
  f("point", point);
  f("point1", point1);
  f("point2", point2);
  f("distance", distance);
  f("height", height);
  f("heightOffset", heightOffset);
  f("speedRot", speedRot);
  f("minOrbitY", minOrbitY);
  f("maxOrbitY", maxOrbitY);
}

// Even when the pivot is kept, the transform and the main camera are looked up again.
void camMainMenu::ChoseCar(int car) {
  if (car == 1 || car == 2) {
    point = car == 1 ? point1 : point2;
    rotCam = true;
  }
  if (point) playerCar = point->transform;
  if (GameObject* main = GameObject::FindWithTag("MainCamera"))
    if (Camera* c = main->GetComponent<Camera>()) cam = c;
}

void camMainMenu::SetHints(float d, float h, float offset) {
  distance = d;
  height = h;
  heightOffset = offset;
}

void camMainMenu::Update() { ORBIT(Time::deltaTime); }

void camMainMenu::ORBIT(float dt) {
  if (!playerCar) return;
  // At dt = 0.02 the step is 0.06 of the gap, so a distance of 5 heading for 10 becomes 5.3.
  curDist = Lerp(curDist, distance, 3 * dt);
  curHeight = Lerp(curHeight, height, 3 * dt);
  smoothedOrbitX += Input::GetAxis("Horizontal") * -5 * dt;
  smoothedOrbitY += Input::GetAxis("Vertical") * -5 * dt;
  // The target is clamped as well as the eased angle, so dragging past a limit builds up no excess
  // that must be dragged back first.
  smoothedOrbitY = std::clamp(smoothedOrbitY, minOrbitY, maxOrbitY);
  orbitX = Lerp(orbitX, smoothedOrbitX, 10 * dt);
  orbitY = std::clamp(Lerp(orbitY, smoothedOrbitY, 10 * dt), minOrbitY, maxOrbitY);
  // The pivot's own yaw is added, so its slow turn below carries the camera round with it.
  orbitRotation = Quaternion::Euler(orbitY, orbitX + playerCar->EulerAngles().y, 0);
  orbitPosition = playerCar->Position() + orbitRotation * Vector3{0, curHeight, -curDist};
  if (cam) cam->transform->SetPositionAndRotation(orbitPosition, orbitRotation);
  playerCar->Rotate(Vector3{0, -speedRot * dt, 0}, Space::World);
}

void MenuDragArea::Describe(FieldVisitor& f) { f("pixelsPerUnit", pixelsPerUnit); }

void MenuDragArea::OnPointerDown(const PointerEventData& e) {
  held = true;
  last = e.position;
}

void MenuDragArea::OnPointerUp(const PointerEventData&) { OnDisable(); }

// Also serves as the pointer release. Without zeroing the axes here, the last drag value would go
// on turning the camera.
void MenuDragArea::OnDisable() {
  if (!held) return;
  held = false;
  Input::SetAxis("Horizontal", 0);
  Input::SetAxis("Vertical", 0);
}

void MenuDragArea::Update() {
  if (!held) return;
  const Vector2 now = PointerInput::Position();
  const float scale = pixelsPerUnit > 0 ? pixelsPerUnit : 1;
  Input::SetAxis("Horizontal", std::clamp((now.x - last.x) / scale, -1.0f, 1.0f));
  Input::SetAxis("Vertical", std::clamp((now.y - last.y) / scale, -1.0f, 1.0f));
  // Movement is measured from the previous frame, so a finger held still gives 0; 10 pixels in a
  // frame at 20 per unit give 0.5.
  last = now;
}
