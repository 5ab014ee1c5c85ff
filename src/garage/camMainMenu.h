#pragma once
// The showroom's orbit camera: circles a pivot of the menu scene, eases toward
// each car's distance and height, follows the drag axes "Horizontal" and
// "Vertical" (elevation held in [minOrbitY, maxOrbitY]) and turns the pivot
// slowly, so the camera goes round the car once in 360 s without input.

#include "platform/engine.h"
#include "platform/engine/PointerInput.h"
#include "platform/render.h"

class camMainMenu : public Component {
 public:
  static inline Ref<camMainMenu> instance;

  Ref<GameObject> point, point1, point2;
  Ref<Transform> playerCar;
  Ref<Camera> cam;
  float distance = 10, height = 5, heightOffset = 0.75f;
  bool rotCam = false;
  float speedRot = -1;
  float smoothedOrbitX = 0, smoothedOrbitY = 0;
  float minOrbitY = 20, maxOrbitY = 80;
  float orbitX = 0, orbitY = 0;
  Vector3 orbitPosition;
  Quaternion orbitRotation;
  float curDist = 5, curHeight = 0;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void Describe(FieldVisitor& f) override;
  // 1 or 2 pick point1 or point2 as the pivot; any other value keeps it.
  void ChoseCar(int car);
  // A car's camera hints from the showroom.
  void SetHints(float distance, float height, float heightOffset);
  void ORBIT(float dt);
};

// A full-screen drag area of the showroom: a held finger's movement becomes the
// "Horizontal" and "Vertical" axes (−1..1), released they are 0 again.
class MenuDragArea : public Component, public IPointerHandler {
 public:
  float pixelsPerUnit = 20;  // finger movement per frame that gives a full axis
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void Update() override;
  void OnDisable() override;
  void Describe(FieldVisitor& f) override;

 private:
  bool held = false;
  Vector2 last;
};
