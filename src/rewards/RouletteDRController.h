#pragma once
// The daily prize wheel's rules: the wheel days (each a list of reward slots,
// one day after another every 24 h, round again after the last), one free spin,
// then up to three spins each unlocked by a rewarded advert, then a 24 h
// lock-out after which the free spin comes back. A persistent service; the
// window and the wheel are UI_RouletteDR and RouletteDRWheel.

#include "core/Currency.h"
#include "platform/engine.h"

#include <cstdint>
#include <string>
#include <vector>

enum class WheelRewardType : int { Disk = 0, Tire = 1 };

// A disk or a tyre of one car.
struct RouletteDR_RewardWheel {
  WheelRewardType wheelRewardType = WheelRewardType::Disk;
  int id = 0;
  std::string car;  // the car's template name; "" for none
  void Describe(FieldVisitor& f);
};

// A currency amount as the wheel shows it.
struct RouletteDR_Currency {
  std::string currency;  // "" for none, else a currency's name ("MoneySingle", "Gold", ...)
  std::string displayName_;
  std::string icon_;
  void Describe(FieldVisitor& f);
};

// One slot of a wheel day. Any of currency, car and wheel part may be set;
// each is granted. A jackpot grants every other reward of its day.
struct RouletteDR_Reward {
  bool isJackpot = false;
  std::string iconJackpot;
  int chance = 0;               // draw weight; 0 or less: not on the wheel
  Color color = Color::Black(); // black: a random colour
  int num = 1;                  // the currency amount
  RouletteDR_Currency currency;
  std::string car;              // a single-player car's template name; "" for none
  RouletteDR_RewardWheel wheel;
  void Describe(FieldVisitor& f);

  bool HasCurrency() const;
  bool HasWheel() const { return !wheel.car.empty(); }
  // The reward's picture, name and won text ("x" + num for a currency).
  std::string Icon() const;
  std::string DisplayName() const;
  std::string ResultText() const;
  // A car or an experience reward shows its picture at half height.
  bool HalfHeightIcon() const;
  // Grants the reward (the jackpot: every other of the day, each with a push).
  void SaveReward(bool push) const;
};

struct RewardDay {
  std::vector<RouletteDR_Reward> rewards;
  void Describe(FieldVisitor& f);
};

class RouletteDRController : public Component {
 public:
  static inline Ref<RouletteDRController> instance;

  // --- designer fields ---
  std::vector<RewardDay> rewardsDays;
  int numTryFreeMax = 1;
  int numTryADMax = 3;
  int timeWaitInSec = 86400;
  int timeWaitNextDay = 86400;

  // --- state (stored by Save) ---
  int numTryFree = 1;
  int numTryAD = 3;
  int64_t timeStamp = 0;  // end of the lock-out; 0: none
  int sec = 0;            // seconds to timeStamp as last computed
  int day = 0;
  int64_t timeStampNextDay = 0;
  float timerNextDay = 0;
  bool isNeedAD = true;
  bool isCanTrySpin = true;
  float timerIsCanTrySpin = 0;

  ~RouletteDRController() override;
  void Awake() override;
  void Start() override { Setup(); }
  void Update() override;
  void Describe(FieldVisitor& f) override;

  void Setup();
  // Books one spin (the free one, else an advert one); a second within 1 s is not counted.
  void TrySpin();
  // The advert that unlocks the next spin, while one is needed.
  void ShowAD();
  void UpdateState();  // the advert paid
  bool IsAvailable();  // the lock-out has passed
  std::string GetTimerAsString();  // "HH:MM:SS" to the end of the lock-out, whole days dropped
  void Restart();
  void Save();
  // The rewards of the current day; none when there are no days.
  const std::vector<RouletteDR_Reward>* Today() const;

  static int64_t Now();
};
