#pragma once
// The pointer (one finger) as the frame sees it. Headless there is no hit
// test: whoever feeds the touch (a test, the scripted player, a window front
// end) names the object pressed. Screen points run from the bottom-left
// corner; the headless screen is 1080 x 1920.

#include "platform/math.h"

class GameObject;

// One touch as a handler sees it.
struct PointerEventData {
  Vector2 position;       // where the pointer is now
  Vector2 pressPosition;  // where the press began
};

// A component that answers touches on its object: the press, the release (to
// the object pressed, wherever the finger is then) and a click (a release close
// to the press).
class IPointerHandler {
 public:
  virtual ~IPointerHandler() = default;
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  virtual void OnPointerClick(const PointerEventData&) {}
};

class PointerInput {
 public:
  // A release this close to its press is also a click.
  static constexpr float kClickDistance = 10;

  static Vector2 Position();
  static bool Held();
  static int ScreenWidth();
  static int ScreenHeight();
  static void SetScreenSize(int width, int height);

  // A press on `target`; when nothing on it answers touches, on the first
  // shown object under it that does.
  static void Down(GameObject* target, Vector2 position);
  static void Move(Vector2 position);
  static void Up(Vector2 position);
  static void Reset();
};
