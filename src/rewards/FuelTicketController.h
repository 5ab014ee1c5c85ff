#pragma once
// The two pools of fuel tickets that gate play: multiplayer tickets (one per
// online race) and single-player tickets (one per location run). Each refills by
// `numAddFuel` tickets per period of `minuteForAddFuel` minutes up to its maximum,
// against Unix time stamps in the progress store, so the multiplayer pool also
// fills while the game is closed. There is no scheduler: the hub polls the timer
// text of each pool every frame, and that poll performs the refill.

#include "platform/engine.h"
#include "core/Currency.h"

#include <cstdint>
#include <string>

class FuelTicketController : public Component {
 public:
  static inline Ref<FuelTicketController> instance;

  // The first copy registers; a later one stays unregistered (`destroyed`).
  FuelTicketController();
  ~FuelTicketController() override;
  void Describe(FieldVisitor& f) override;
  // A later copy destroys its object; the first one survives scene loads.
  void Awake() override;
  FuelTicketController(const FuelTicketController&) = delete;
  FuelTicketController& operator=(const FuelTicketController&) = delete;

  // --- pools (designer values where noted) ---
  int fuel_MP = 0;
  int fuel_MP_Max = 5;          // designer value
  int fuel_Single = 10;
  int fuel_Single_Max = 10;     // designer value
  int64_t timeStamp_MP = 0;     // when the multiplayer pool is full again ("fuelTimestamp")
  int64_t timeStamp_Single = 0; // when the next single-player ticket is due ("fuelSingleTimestamp")
  int numAddFuel = 1;           // designer value
  int minuteForAddFuel = 30;    // designer value
  bool isOnMP = true;
  bool isOnOffline = true;      // single-player tickets are in use; a location run costs one
  bool isCanAdd = true;         // the multiplayer credit lock is free
  float timerCanAdd = 3;
  int64_t timeStamp_MP_temp = 0;      // editor override of the stamp for the load catch-up
  int64_t timeStamp_Single_temp = 0;  // editor override; 0 = none
  bool isSet = false;                 // the load catch-up has run in this app run
  bool isSetSingle = false;           // the single-player catch-up has run in this app run
  bool destroyed = false;

  // --- clock ---
  // Now in whole Unix seconds: the game clock once it is initialised, else the device's local time.
  int64_t GetTimestampDefault() const;
  // stamp − now; negative once the stamp has passed.
  int64_t GetTimeInSec(int64_t stamp) const;
  int64_t PeriodSeconds() const { return static_cast<int64_t>(minuteForAddFuel) * 60; }

  // --- refills ---
  // The countdown "MM:SS" to the pool's next ticket; credits the pool when
  // tickets are due: a passed multiplayer stamp fills the pool, boundaries
  // passed unseen are credited at the next poll, and a single-player stamp
  // passed by several periods credits one refill for each.
  std::string GetTimerAsString(Currency fuelType);
  // The hub's label of a pool: "9/10 +1 (29:59)", "10/10" when full, "" when the pool is off.
  std::string HubLabel(Currency fuelType);
  // The single-player catch-up, once per app run, after the single-player save
  // text has set the count: refills for the periods passed while the game was closed.
  void CatchUpSingle();
  // The catch-up at profile load; acts only on its first call in an app run.
  void SetFuelByTimeStamp();
  void SetFuelByTimeStampAndType(Currency fuelType);
  // Holds the multiplayer credit lock for 3 s.
  void SetupCanAdd();
  // Once per frame: counts the credit lock down.
  void Tick(float deltaTime);
  void Update() override;

 private:
  void Credit(Currency currency, int amount);
  // False (and logged once) when the period is not at least a minute.
  bool PeriodUsable();
  void PollMultiplayer(int64_t nowS, int64_t rem, int64_t t);
  void PollSingle(int64_t nowS, int64_t rem);
  // Credits the refills of a passed (rem ≤ 0) or just-ended single-player period and re-arms it.
  void CreditSingleFor(int64_t nowS, int64_t rem);
  void SaveAndPush();
  bool periodErrorLogged = false;
  int64_t lastSingleCreditSecond = INT64_MIN;  // one single-player credit per ended period
};
