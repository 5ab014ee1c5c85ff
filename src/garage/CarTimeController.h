#pragma once
// The timed car assembly: some single-player cars are only obtained by assembling
// them over real time, one after another in a fixed order. The state (which car,
// crafting, ready or pausing, and the time stamps) is kept as one "/"-joined text
// locally and in the backend save ("carTime").

#include "platform/engine.h"
#include <cstdint>
#include <string>
#include <vector>

class CarTimeController : public Component {
 public:
  // The assembly states, stored as their numbers.
  enum class CarAssemblyState : int { Idle = 0, Crafting = 1, Ready = 2, Waiting = 3 };

  static inline Ref<CarTimeController> instance;

  CarTimeController();
  ~CarTimeController() override;
  void Describe(FieldVisitor& f) override;
  // A later copy destroys its object; the first one survives scene loads.
  void Awake() override;
  CarTimeController(const CarTimeController&) = delete;
  CarTimeController& operator=(const CarTimeController&) = delete;

  // --- designer data and durations ---
  std::vector<std::string> cars;  // template names of the assembly cars, in assembly order
  int timeWait = 86400;           // pause after a car, and the reminder interval
  int timeCraft = 10800;
  int timeWaitSkipCraft = 86400;

  // --- state ---
  int carID = 0;  // the car being assembled or next to assemble; every car before it is done
  int state = 0;  // CarAssemblyState
  int64_t timeStamp = 0;
  int64_t timeStampRemind = 0;
  int numSkipCraft = 3;
  int64_t timeStampWaitSkipCraft = 0;
  bool isInit = true;
  float timeInit = 0;   // seconds waited before the first check
  float timerCheck = 0; // seconds since the last check before the first one
  bool isCanOpenWindow = false;
  bool destroyed = false;

  // --- lookups ---
  // Index of a template name in `cars`; 0 when absent.
  int GetCarID(const std::string& templateName) const;
  int GetCarIDForBuild(const std::string& templateName) const { return GetCarID(templateName); }
  // The first assembly car not yet owned; "" when every one is.
  std::string GetCarForBuild() const;
  bool isCanSkipCraft() const { return numSkipCraft < 3; }

  // --- the record ---
  // Merges a backend record with the stored one ("" or up to 2 characters: the stored one).
  void Load(const std::string& text);
  std::string GetAllInfoAsString() const;
  // Stores the record and the skip keys, saves and pushes the save.
  void Save();

  // --- lifecycle ---
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Tick(float deltaTime);
  // The first check once the game clock runs: the car lists, then CheckState.
  void Init();

  // --- the state check and the window ---
  void CheckState();
  // Shows the hub's assembly window when allowed; outside the garage it retries each second.
  void OpenWindow();

  // --- actions (nothing, logged, until the game clock is initialised) ---
  void StartCraft();
  void StartRemind();
  void SkipTime(int seconds);
  // Collects the ready car: owned, announced, and the pause before the next one.
  void GetCar();

  // --- timers ---
  int64_t GetTimeInSec() const;
  int64_t GetTimeRemindInSec() const;
  int64_t GetTimeSkipCraftInSec() const;
  std::string GetTimerAsString() const;
  void ResetTimerForCraft();
  void ResetTimerForWait();
  void ResetTimerForRemind();
  void ResetTimerForSkipCraft();
  // The game clock is initialised (the actions wait for it).
  static bool ClockReady();

 private:
  static int64_t Now();
  bool Ended(int64_t stamp) const { return stamp - Now() <= 0 && ClockReady(); }
};
