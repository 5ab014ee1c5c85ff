#pragma once
// The daily prize wheel's window in the hub: the wheel (spun by a finger's
// flick, see UI_RouletteDRItem), a lock over it while an advert or the
// lock-out stands before the next spin, the advert button, the lock-out timer,
// the rewards won while the window is open, and lamps that blink and
// celebrate a win. Also the won-reward row, a lamp and the result relay.

#include "platform/engine.h"

#include <string>
#include <vector>

class Image;
class Text;
class PrizeWheel;
struct RouletteDR_Reward;

// One won reward in the window's panel.
class UI_RouletteDRPanelItem : public Component {
 public:
  Ref<Image> icon;
  Ref<Text> txt;
  void Describe(FieldVisitor& f) override;
};

// A lamp round the wheel: blinks at random, or flashes fast for 3 s after a win.
class UI_RouletteDR_Lamp : public Component {
 public:
  Ref<GameObject> go;
  float timerMax = 1, timer = 0, timerReset = 0, timerResetMax = 3;
  bool isFinish = false;
  void Describe(FieldVisitor& f) override;
  void Start() override;
  void Update() override;
  void SetupBlink();
  void SetupFinish();
};

// Passes a spin's result text on (a label, a sound): bound to the wheel's end.
class Example_Reward : public Component {
 public:
  Ref<PrizeWheel> _Game;
  Ref<Text> resultText;  // shows the last result, when set
  Event<const std::string&> _OnResult;
  void Describe(FieldVisitor& f) override;
  void CollectReward(int slot);
};

class UI_RouletteDR : public Component {
 public:
  static inline Ref<UI_RouletteDR> instance;

  UI_RouletteDR();
  ~UI_RouletteDR() override;
  void Describe(FieldVisitor& f) override;
  void OnEnable() override;
  void Update() override;

  // --- designer fields ---
  Ref<GameObject> panel;
  std::string rowTemplate = "RouletteDRRow";
  Ref<Transform> panelItemsParent;
  Ref<GameObject> go_Lock, go_BtnAD, go_Timer, btnClose;
  Ref<Text> txt_timer;
  std::vector<Ref<UI_RouletteDR_Lamp>> lamps;
  Ref<Image> wheelBG;
  Ref<PrizeWheel> wheelController;

  // --- state ---
  std::vector<Ref<GameObject>> items;
  float timer = 0;
  bool isSpin = false;

  void UpdateState();
  void isSpinOn() { isSpin = true; }
  void isSpinOff() { isSpin = false; }
  void Spin();
  void TrySetNeedAD();
  void Click_AD();
  void Restart();
  void AddItem(const RouletteDR_Reward& reward);
  void SetupLamps(bool finish);
};
