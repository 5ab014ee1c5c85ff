#pragma once
// The run controller of a single-player level scene. It spawns the chosen car at
// the level's respawn point, resets the race, turns a head crash into the end of
// the attempt one second later, takes the run's distance, record and reward when
// an attempt ends, banks money, experience and trick totals when the player leaves
// or restarts, doubles the reward for a rewarded advert, and puts the car back at
// the last checkpoint (continue) or at the start (restart).
//
// An attempt ends exactly once: the first of finish, end of track, death zone,
// head crash or empty tank wins, and every later ending of the same attempt is
// ignored (TryEndRun). A spawn starts the next attempt.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math.h"

#include <string>
#include <vector>

class Camera;
class CameraController;
class CheckPoint;
class DynamicObj;
class FuelController;
class GameObject;
class VehicleRules;

// How the current attempt ended.
enum class RunEnd : int {
  None = 0,
  Finish = 1,     // the finish checkpoint
  EndOfTrack = 2, // an end of the track that is not the finish
  Crash = 3,      // the driver's head hit the ground
  Fall = 4,       // a death zone
  NoFuel = 5,     // the tank stayed empty for 2 s
  Distance = 6,   // the endless level's distance was reached
};

class LevelController : public Component {
 public:
  static inline Ref<LevelController> instance;

  LevelController();
  ~LevelController() override;

  // --- designer fields and run state, in the content's order ---
  Ref<GameObject> resp;  // the respawn point; the object tagged "Respawn" when unset
  Ref<VehicleRules> car;  // the player's car of this attempt
  std::vector<Ref<FuelController>> fuels;
  Ref<CheckPoint> check;  // re-armed at every spawn
  Ref<GameObject> parent_Checkpoints;
  int countCrash = 0;
  Ref<CameraController> camContrl;
  Ref<Camera> cam;  // the level's main camera, as the fly-over hands it over
  Vector3 finish;  // the finish checkpoint's position
  Ref<GameObject> tutorialCheckpoints;
  Ref<GameObject> tutorialRespawn;
  bool isTrailer = false;
  float time = 0;  // time driven against the location's par time
  bool isTime = false;
  float timer = 1;  // crash delay
  bool crash = false;
  bool checkR = false;
  int reward = 0;
  int exp = 0;
  int rewardTrick = 0;
  int rewardTrickTemp = 0;
  std::vector<Ref<GameObject>> rewardCheckpoints;  // where trick money was banked
  bool isFinish = false;
  int rewardMoneyOriginal = 0, rewardExpOriginal = 0;
  int rewardMoneyBonusFinish = 0, rewardExpBonusFinish = 0;
  int rewardRealtime = 0;
  float kRewardTune = 1;
  int loc_task_money = 0, loc_task_exp = 0;
  bool isFinishQuest = false;
  Ref<GameObject> questParent_Flips, questParent_HP, questParent_Keys, questParent_Push;
  std::vector<Ref<DynamicObj>> dos;  // the level's loose and moving bodies, put back at every respawn

  // --- what the result screen shows (texts of the last CheckRecord) ---
  int distance = 0;  // the run distance d of the last CheckRecord
  std::string curResult, curRecord, sumDist;
  std::string whyEnd;  // localisation key of the reason: "finish", "crash", "endFuel"

  // --- the attempt's state ---
  RunEnd runEnd = RunEnd::None;
  bool resultShown = false;  // the result screen is open
  float timerFuelEnd = 2;     // the empty-tank countdown; keeps its rest over a refill
  std::string carTemplate;   // template name of the car spawned for this run

  // --- lifecycle ---
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Describe(FieldVisitor& f) override;

  // --- spawning and resetting ---
  void ResetRace();
  void RespCar();
  void SetDynamic();
  void ResetDynamic();
  void SetTrailer();
  void LastCP();
  // The ghost restarts at the checkpoint the tracker holds, when that is a real checkpoint.
  void RestartGhostAtCurrentCheckpoint();
  void GoToLastCheckpoint();
  void GoToLastCheckpointTutorial(bool isTutorCar);
  void RestartGame();

  // --- the end of an attempt ---
  // Claims the end of the current attempt for `why`; false when it has already
  // ended (the caller then does nothing).
  bool TryEndRun(RunEnd why);
  bool IsRunEnded() const { return runEnd != RunEnd::None; }
  // The run-ending bookkeeping of an empty tank, a death zone or the end of the
  // track: the tank's capacity joins the fuel task, the record is taken, the
  // result screen opens.
  void EndFuel(bool finish);
  // Opens the result screen as a finished or failed run.
  void EndGame(bool finish);
  void CheckRecord();
  void SaveResult();
  void x2Reward();
  void GetX2Reward();

  // --- trick money ---
  void SaveTrickOnAction(int num, bool isNotTemp);
  void SaveRewardTricksOnCheckpoint(GameObject* checkpoint);
  // nullptr: a restart, which also drops the banked trick money.
  void ResetRewardCheckpointsList(GameObject* checkpoint);

  // --- quests (the location's quest counters hook in here) ---
  void SetupQuest();
  void SaveQuestTemp();
  void SetupQuestLastCP();

  // --- values ---
  // Banking rule: amount + |stored|, kept inside the stored int's range.
  static int BankedValue(int64_t amount, int stored);
  // The live money of the run from the car's distance past the start.
  int ComputeRewardRealtime(float carX) const;
  // x of the respawn point (0 when there is none).
  float RespX() const;

  // The par time as the run's report tells it: "00:04 left", "+00:02 over"; "" off a location.
  std::string ParTimeReport() const;

 private:
  // Spawns the catalogue car at `index` at a pose; the spawned car becomes `car`.
  bool SpawnCar(int index, Vector3 position, Quaternion rotation);
  // The catalogue index of the car this run drives (FreeCar variant, else the chosen car).
  int ChosenCarIndex(const std::string& settingsName);
  void BindCamera();
  void RearmCheckpoints();
  void ShowFuelCans();
  void RemoveCar();
  void EmptyFuelStep(float dt);
  void ParTimeStep(float dt);
  // Reward factors of the locations service, or their defaults.
  float RewardK() const;
  float ExpK() const;
  int RewardFinish() const;
  int ExpFinish() const;
  void SetReasonLabels(const std::string& key);
};
