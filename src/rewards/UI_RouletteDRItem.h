#pragma once
// The drag handle on each slot of a prize wheel: while pressed the wheel follows
// the finger around the screen centre; the release spins it by the speed of
// the last frame (clockwise only, at least 2 degrees a frame), or counts as a
// tap on the wheel when slower. UI_RouletteCircleItem is its twin for a wheel
// of another screen.

#include "platform/engine.h"
#include "platform/engine/PointerInput.h"

class RouletteDRWheel;

class UI_RouletteDRItem : public Component, public IPointerHandler {
 public:
  static constexpr float kSpinSpeed = 2;     // degrees a frame: slower is a tap
  static constexpr float kTurnsSpeed = 5;    // below this a spin makes no whole turns
  static constexpr float kMaxFrameTurn = 50; // a larger step is a wrap of the angle, not a turn

  Ref<RouletteDRWheel> wheelGame;
  bool isSpinManual = false;
  float angle_Wheel_Zero = 0, angle_Input_Zero = 0, angle_BG_Zero = 0;
  Vector2 pressPosition, vecMove;
  Vector3 mousePosition;
  Ref<Transform> tr, point, pointBG;
  float angleK = 0;
  float wheelRotCurr = 0, wheelRotPrev = 0, wheelSpeed = 0;

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnPointerClick(const PointerEventData&) override {}

  // The angle of a screen point around the screen centre, degrees, clockwise from the top.
  static float AngleOf(Vector2 p);
  static float AngleOf(const Transform& t);

 protected:
  bool Ready();  // a wheel, "Point" and the background point are there (logged once when not)
  bool warned = false;
};

class UI_RouletteCircleItem : public UI_RouletteDRItem {};
