#pragma once
// Keys and axes as the frame sees them. On this machine nothing is pressed
// unless a test, the scripted player or a window front end says so with
// SetKey / SetAxis; the frame loop turns presses into the "down this frame"
// and "up this frame" edges at its input stage.

#include "platform/math.h"

#include <string>
#include <string_view>

enum class KeyCode : int {
  None = 0,
  Return, Escape, Space, Backspace, Tab,
  LeftArrow, RightArrow, UpArrow, DownArrow,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  LeftShift, RightShift, LeftControl, RightControl,
  Mouse0,
  Mouse1,  // the right mouse button
  LeftAlt, RightAlt,
  Count
};

class Input {
 public:
  // --- reading (game code) ---
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);  // pressed since the last frame
  static bool GetKeyUp(KeyCode key);    // released since the last frame
  // A named axis ("Horizontal", "Vertical", ...), -1..1; 0 when never set.
  static float GetAxis(std::string_view name);
  // The pointer in screen pixels from the bottom left (z 0); the screen's
  // centre until a front end or a test moves it.
  static Vector3 MousePosition();

  // --- feeding (tests, scripted player, front end) ---
  static void SetKey(KeyCode key, bool pressed);
  static void SetAxis(std::string name, float value);
  static void SetMousePosition(Vector3 screenPoint);

  // --- engine ---
  // Moves the edges on: called once at the start of each frame.
  static void BeginFrame();
  static void Reset();
};
