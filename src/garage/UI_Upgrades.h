#pragma once
// The advert limiter of the garage (on `Hub/winCars`): 5 upgrade adverts, then a
// 2-hour lock-out, and likewise 5 money adverts; it shows the counters and two
// randomly drawn advert badges on the showroom's upgrade buttons. Counts are per
// install, kept in the progress store. Registered while the "menu" scene is loaded.

#include "platform/engine.h"

#include <cstdint>
#include <string>
#include <vector>

class Text;

class UI_Upgrades : public Component {
 public:
  static inline Ref<UI_Upgrades> instance;

  UI_Upgrades();
  ~UI_Upgrades() override;
  void Describe(FieldVisitor& f) override;

  // --- designer fields ---
  std::vector<Ref<GameObject>> btnsAD;        // upgrade advert buttons
  std::vector<Ref<GameObject>> btnsADInBtns;  // badges on the upgrade buttons
  std::vector<Ref<Text>> txtADInBtns;         // "used/maximum" on the badges
  Ref<Text> txtADInAbout;
  Ref<GameObject> goADInAbout;
  Ref<Text> txtADTimerInAbout;
  Ref<GameObject> goADTimerInAbout;
  int timeADUpgrade = 7200;
  Ref<GameObject> btnFreeMoney;
  Ref<Text> txtFreeMoney;
  int timeADMoney = 7200;
  int numADUpgradeMAX = 5;

  // --- state ---
  int numADUpgrade = 0;
  int64_t timeStampADUpgrade = 0;
  int numADMoney = 0;
  int64_t timeStampADMoney = 0;
  float timer = 0;

  // --- lifecycle ---
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void Tick(float deltaTime);

  bool isCanADUpgrade() const { return numADUpgrade < numADUpgradeMAX; }
  bool isCanADMoney() const { return numADMoney < numADUpgradeMAX; }
  // The limiter's verdict for other windows; true when there is no limiter.
  static bool IsCanADUpgrade();

  void Click_AD();
  void Click_ADMoney();
  void TryReset();
  void UpdateState();
  void Save();
  // The lock-out countdown "HH:MM:SS" of money adverts (true) or upgrade adverts (false).
  std::string GetTimerAsString(bool isMoney) const;
  int64_t GetTimeADUpgradeInSec() const;
  int64_t GetTimeADMoneyInSec() const;
  void ResetTimerForADUpgrade();
  void ResetTimerForADMoney();
  // Switches on up to two badges, each the first off badge in list order whose roll is below 50.
  void DrawBadges();

  static int64_t Now();
  static std::string CountdownText(int64_t seconds);
};
