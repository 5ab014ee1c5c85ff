#pragma once
// The daily run's HUD: the welcome panel, the fuel and speed needles, the
// distance, the low-fuel lamp, the Danger bomb panel and the air-time and flip
// counters. It ends the run when the fuel runs below zero.

#include "platform/engine.h"

class CanvasGroup;
class Image;
class Text;

class UI_DailyMode_Game : public Component {
 public:
  static inline Ref<UI_DailyMode_Game> instance;

  UI_DailyMode_Game();
  ~UI_DailyMode_Game() override;

  // --- designer fields ---
  Ref<GameObject> winLoadDailyMode;      // the loading panel
  Ref<Transform> ArrowSpeed, ArrowFuel;  // the needles
  Ref<GameObject> lowFuel;
  Ref<Text> dist;
  Ref<GameObject> go_Welcome;
  Ref<Text> txt_Welcome_Name, txt_Welcome_Desc;
  Ref<Image> img_Welcome_Icon;
  Ref<GameObject> go_TimeFly, go_Salto;
  Ref<Text> txt_TimeFly, txt_Salto;
  Ref<CanvasGroup> bombCanvas;
  float bombAlphaSpeed = 1;
  Ref<Image> bombBar;

  // --- state ---
  bool isBomb = false;  // written by the Danger rule

  void Start() override;
  void Update() override;
  void Describe(FieldVisitor& f) override;

  // One frame of `dt` seconds.
  void Step(float dt);
  void ViewWelcome();
  void Click_Play();

  // Where the needles head: the fuel share (negative fuel as empty) and the speed in km/h.
  static float FuelAngle(float fuel, float fuelMax);
  static float SpeedAngle(float speedKmh);
  // The lamp's next state at `fuel` (it keeps its state at exactly a fifth of fuelMax).
  static bool LowFuelLamp(bool shown, float fuel, float fuelMax);
};
