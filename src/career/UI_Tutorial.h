#pragma once
// The tutorial's hint panels in a tutorial level, the crash panel, and the
// trigger volumes and the skip button that move the tutorial on.

#include "platform/engine.h"

#include <vector>

class Button;

class UI_Tutorial : public Component {
 public:
  static inline Ref<UI_Tutorial> instance;

  UI_Tutorial();
  ~UI_Tutorial() override;

  // --- designer fields ---
  std::vector<Ref<GameObject>> steps;  // hint n is element n-1
  Ref<GameObject> step4_Type1, step4_Type2;
  Ref<GameObject> stepDead;

  void Awake() override;
  void Start() override;
  void Describe(FieldVisitor& f) override;

  void SetStep(int n);
  void Clear();
  void SetDead();
  // A tap on a hint or the crash panel.
  void Click();
};

class TutorialCheckpoint : public Component {
 public:
  TutorialCheckpoint();
  bool isOneTime = false;
  bool isNextStep = false;
  bool isRespawnPoint = false;
  int beforeStep = 100;
  bool isActive = true;

  void Describe(FieldVisitor& f) override;
  void OnTriggerEnter(Collider& other) override;
  void EnableActive();
};

class TutorStep2Controller : public Component {
 public:
  Ref<Button> stepSkip;
  float timer = 1;
  bool active = false;

  void Describe(FieldVisitor& f) override;
  void OnEnable() override;
  void Update() override;
  void Step(float dt);
};
