#pragma once
// The first-run tutorial: a new player drives "level_1" with a fixed car and its
// hints, comes back to the menu with 1500 money, and learns ramps and pitching
// the car in slow motion the first time "level_2" is played. It holds the step
// (-1 to 14) and performs each step's action; hints, triggers, taps and the
// slow-motion exit button move it on. A settings flag per level ("level_1
// tutorial", "level_2 tutorial") records that the level's part is done.
//
// Persistent, the first copy wins (boot scene, before the start-up decision).

#include "platform/engine.h"

#include <string>

class PIDOrientationController;

class TutorialController : public Component {
 public:
  static inline Ref<TutorialController> instance;

  TutorialController();
  ~TutorialController() override;

  // --- designer fields ---
  bool isTest = false;
  bool isTutorialSkip = false;
  std::string carName = "MiJeep";  // the tutorial car (a catalogue car's settings name)
  std::string levelName_1 = "level_1";
  std::string levelName_2 = "level_2";
  float speedRotationInSlowMo = 500;
  float timeScaleInSlowMo = 0.25f;
  float speedResetAngularVelocity = 20;
  float slowMoVal = 0.001f;
  float slowMoSpeedTransition = 3;
  float force = 1;
  float decrease = 5;
  Vector3 forceVector{};
  int rewardMoney = 1500;

  // --- state ---
  bool isTutorial = false;
  bool isInit = false;
  int step = -1;
  bool isSlowMo = false;
  float slowMoTarget = 1;  // the time scale slow motion eases to
  Ref<PIDOrientationController> pid;
  float timerLevel_1 = 0;
  bool isNeedGetMoney = false;
  std::string scene;  // the scene loaded last
  bool isDead = false;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Describe(FieldVisitor& f) override;

  void InitTutorial(int fromStep);
  void NextStep();
  void OnSceneLoaded(const std::string& sceneName);
  void StepDead();
  void ResetTutorial();
  // Leaving a level for the menu: the level's part counts as done.
  void LeaveLevel();
  // The menu's showroom pays the money once.
  void PayMoney();

  bool isCanTutor() const;
  bool isCanRespawnInTutorPoint() const;
  bool isCanSpawnTutorialCar() const;
  // The crash sensor spares the car: a tutorial level at steps 1-4 and 12-13.
  bool IsGodMode(const std::string& sceneName) const;
  // No fuel burns at steps below 4 and at 10.
  bool IsFuelPaused() const;
  // The car may be righted when overturned: steps below 5 and above 11.
  bool IsOverturnReset() const;
  // Trick statistics pause at steps 10 and 11.
  bool IsTrickPaused() const;

  // One frame of the tutorial's own work (`dt` in game time).
  void Step(float dt);
  // The step a crash rolls back to.
  static int RollbackStep(int step);

 private:
  void SetSlowMo(bool on, float target);
  void HideHints();
  void SetFlag(const std::string& sceneName);
  void PerformStep();
};
