#pragma once
// The A/B test service: assigns the player to variants of the tests defined in
// the remote settings, keeps the assignment in the save ("ABTest"), takes tests
// forced for everybody ("Applied"), and answers which variant of a test kind is
// in force.

#include "platform/engine.h"
#include "online/ABTest.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class ABController : public Component {
 public:
  static inline Ref<ABController> instance;

  ABController();
  ~ABController() override;
  void Describe(FieldVisitor& f) override;
  // A later copy destroys its object; the first one survives scene loads.
  void Awake() override;
  ABController(const ABController&) = delete;
  ABController& operator=(const ABController&) = delete;

  // Subscribes to the remote-settings update and asks for a refresh.
  void Start() override;

  // --- remote settings (absent: the installed remote-settings service) ---
  // Text value by key; a missing key answers the default.
  std::function<std::string(const std::string& key, const std::string& def)> remoteValue;
  // How many values the remote settings hold.
  std::function<int()> remoteCount;
  // The player's qualifications; absent: the profile's answers.
  std::function<int()> accountAgeInHour;
  std::function<int()> pays;
  std::function<int()> expSingle;
  // A draw from 0 to 99; absent: the engine's random.
  std::function<int()> randomPercent;

  // --- settings and state ---
  std::vector<std::string> testsName = {"Test_FreeCar", "Test_RepairCar", "Test_WindowOffer2",
                                        "Test_WindowSingleShopCars", "Test_Bonus"};
  std::vector<std::shared_ptr<ABTest>> testsApplied;           // forced, in the order read
  std::vector<std::shared_ptr<ABTest>> parallel_testsActive;   // assigned, one per test name
  std::string needCheckStr;
  bool needCheckBool = false;
  bool isNeedCheck = false;
  bool isDownloaded = false;
  float timerForceCheck = 0;
  bool isWait = false;
  bool destroyed = false;

  // --- what features ask ---
  // The last forced test of that kind; else the last assigned one; else none.
  const ABTest* GetAppliedTest(ABTest_Type type) const;

  // --- the check ---
  void CheckRemoteSettings(const std::string& assignment, bool skipApplied);
  // The remote-settings update arrived.
  void OnRemoteSettingsUpdated();
  void Tick(float deltaTime);
  void Update() override;
  // The assigned tests as "test/variant" joined by ","; "null" for none.
  std::string GetAssignmentText() const;

  // 3000 weighted picks over variants of 5, 10, 15 and 20 % (and the "control"
  // rest of 50 %); the counts per variant joined by "/" (also logged).
  std::string TestRandom();
  // The weighted pick over candidates of one test ("control" fills up to 100 %).
  std::optional<size_t> TrySetActiveVariant(std::vector<std::shared_ptr<ABTest>>& candidates);

 private:
  std::string Remote(const std::string& key) const;
  int RemoteCount() const;
  int updateHandler = -1;
  void SetAppliedTests();
  int Random100() const;
};
