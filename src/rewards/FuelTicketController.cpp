#include "rewards/FuelTicketController.h"

#include "core/PlayerInfo.h"
#include "core/TimeStamp.h"
#include "core/stores/ProgressStore.h"
#include "online/PlayfabController.h"
#include "platform/log.h"
#include "rewards/GameClock.h"
#include "rewards/TimerText.h"

#include <algorithm>
#include <cmath>


FuelTicketController::FuelTicketController() {
  if (instance == nullptr) {
    instance = this;
  } else {
    destroyed = true;
  }
}

FuelTicketController::~FuelTicketController() {
  if (instance.Get() == this) instance = nullptr;
}

int64_t FuelTicketController::GetTimestampDefault() const { return GameClock::NowUnixOrDevice(); }

int64_t FuelTicketController::GetTimeInSec(int64_t stamp) const { return TimeStamp::Until(stamp, GetTimestampDefault()); }

void FuelTicketController::Credit(Currency currency, int amount) {
  // The profile's currency change clamps the pool and stores the count.
  PlayerInfo::SetCurrency(currency, true, amount);
}

bool FuelTicketController::PeriodUsable() {
  if (PeriodSeconds() > 0) return true;
  if (!periodErrorLogged) {
    periodErrorLogged = true;
    Log::Error("FuelTicketController: minuteForAddFuel {} is not a period; no ticket is credited", minuteForAddFuel);
  }
  return false;
}

void FuelTicketController::SaveAndPush() {
  ProgressStore::Save();
  if (PlayfabController::instance != nullptr) PlayfabController::instance->SaveDataToPlayfab();
}

std::string FuelTicketController::GetTimerAsString(Currency fuelType) {
  if (fuelType == Currency::Fuel && !PlayerInfo::isLoaded) return "";
  if (!PeriodUsable()) return "00:00";
  const int64_t p = PeriodSeconds();
  const int64_t nowS = GetTimestampDefault();
  const int64_t stamp = fuelType == Currency::Fuel ? timeStamp_MP : timeStamp_Single;
  const int64_t rem = TimeStamp::Until(stamp, nowS);
  const int64_t t = rem > 0 ? rem % p : 0;
  const std::string text = TimerText::Join({t / 60, t % 60});
  if (fuelType == Currency::Fuel) {
    PollMultiplayer(nowS, rem, t);
  } else if (t <= 0) {
    PollSingle(nowS, rem);
  }
  return text;
}

void FuelTicketController::PollMultiplayer(int64_t nowS, int64_t rem, int64_t t) {
  const int64_t p = PeriodSeconds();
  const int64_t shortfall = static_cast<int64_t>(fuel_MP_Max) - fuel_MP;
  if (rem <= 0) {
    // The full-refill time has passed (during a run or a race, say): every ticket is due.
    if (shortfall > 0) Credit(Currency::Fuel, static_cast<int>(shortfall));
    timeStamp_MP = nowS;
    ProgressStore::SetLong("fuelTimestamp", timeStamp_MP);
    SaveAndPush();
    return;
  }
  // Boundaries passed while nobody polled (or under the lock) are still owed:
  // the tickets the stamp says are in, as the load catch-up counts them.
  const int64_t owed = shortfall - (rem + p - 1) / p;
  if (owed > 0) {
    if (!isCanAdd) return;
    Credit(Currency::Fuel, static_cast<int>(owed));
    SetupCanAdd();
    ProgressStore::SetLong("fuelTimestamp", timeStamp_MP);  // the full-refill time stays
    SaveAndPush();
    return;
  }
  if (t > 0 || !isCanAdd) return;
  Credit(Currency::Fuel, numAddFuel);
  SetupCanAdd();
  timeStamp_MP = nowS + static_cast<int64_t>(fuel_MP_Max - fuel_MP) * p;
  ProgressStore::SetLong("fuelTimestamp", timeStamp_MP);
  SaveAndPush();
}

void FuelTicketController::PollSingle(int64_t nowS, int64_t rem) {
  // After the re-arm the remaining time is exactly one period for the rest of
  // this second, which reads as another ended period: credit once per second.
  if (lastSingleCreditSecond == nowS) return;
  lastSingleCreditSecond = nowS;
  CreditSingleFor(nowS, rem);
  SaveAndPush();
}

void FuelTicketController::CreditSingleFor(int64_t nowS, int64_t rem) {
  const int64_t p = PeriodSeconds();
  // A stamp passed by several periods owes one refill for each of them.
  const uint64_t behind = rem < 0 ? uint64_t{0} - static_cast<uint64_t>(rem) : 0;  // no overflow at the int64 end
  const int64_t periods = 1 + static_cast<int64_t>(behind / static_cast<uint64_t>(p));
  const int64_t room = std::max<int64_t>(0, static_cast<int64_t>(fuel_Single_Max) - fuel_Single);
  const int64_t amount = std::min(room, std::max<int64_t>(0, numAddFuel) * std::min<int64_t>(periods, room + 1));
  if (amount > 0) Credit(Currency::FuelSingle, static_cast<int>(amount));
  timeStamp_Single = nowS + p;
  ProgressStore::SetLong("fuelSingleTimestamp", timeStamp_Single);
}

void FuelTicketController::CatchUpSingle() {
  if (isSetSingle) return;
  isSetSingle = true;
  if (!isOnOffline || fuel_Single >= fuel_Single_Max || !PeriodUsable()) return;
  const int64_t nowS = GetTimestampDefault();
  const int64_t stamp = timeStamp_Single_temp != 0 ? timeStamp_Single_temp : timeStamp_Single;
  const int64_t rem = TimeStamp::Until(stamp, nowS);
  // Only a stamp that passed while the game was closed; one due this very
  // second (a fresh device's default) is the hub's first poll to credit.
  if (rem >= 0) return;
  CreditSingleFor(nowS, rem);
  lastSingleCreditSecond = nowS;
  ProgressStore::Save();
}

std::string FuelTicketController::HubLabel(Currency fuelType) {
  const bool single = fuelType == Currency::FuelSingle;
  if (!(single ? isOnOffline : isOnMP)) return "";
  const int max = single ? fuel_Single_Max : fuel_MP_Max;
  if ((single ? fuel_Single : fuel_MP) >= max) return std::to_string(max) + "/" + std::to_string(max);
  // The poll may credit, so the count is read after it.
  const std::string timer = GetTimerAsString(fuelType);
  const int count = single ? fuel_Single : fuel_MP;
  std::string text = std::to_string(count) + "/" + std::to_string(max);
  if (count < max) text += " +" + std::to_string(numAddFuel) + " (" + timer + ")";
  return text;
}

void FuelTicketController::SetFuelByTimeStamp() {
  if (isSet) return;
  isSet = true;
  const int64_t nowS = GetTimestampDefault();
  timeStamp_MP = ProgressStore::GetLong("fuelTimestamp", nowS);
  timeStamp_Single = ProgressStore::GetLong("fuelSingleTimestamp", nowS);
  if (isOnMP && fuel_MP < fuel_MP_Max) SetFuelByTimeStampAndType(Currency::Fuel);
  // The single-player pool is caught up after the single-player save text has
  // set its count (CatchUpSingle); a credit made now would be overwritten.
}

void FuelTicketController::SetFuelByTimeStampAndType(Currency fuelType) {
  if (fuelType != Currency::Fuel || !PeriodUsable()) return;
  const int64_t p = PeriodSeconds();
  const int64_t stamp = timeStamp_MP_temp != 0 ? timeStamp_MP_temp : timeStamp_MP;
  const int64_t allSec = TimeStamp::Until(stamp, GetTimestampDefault());
  if (allSec <= 0) {
    Credit(Currency::Fuel, fuel_MP_Max - fuel_MP);
    return;
  }
  const int64_t fuelMaxRecover = fuel_MP_Max - fuel_MP;
  const int64_t numFull = allSec / p;
  const int64_t numTimer = allSec % p;
  const int64_t fuelToAdd = fuelMaxRecover - numFull - (numTimer > 0 ? 1 : 0);
  Log::Error("fuel_MP: {}, allSec: {}, fuelMaxRecover: {}, numFull: {}, numTimer: {}, fuelToAdd: {}", fuel_MP, allSec,
             fuelMaxRecover, numFull, numTimer, fuelToAdd);
  if (fuelToAdd > 0) {
    Credit(Currency::Fuel, static_cast<int>(fuelToAdd));
    ProgressStore::Save();
  }
}

void FuelTicketController::SetupCanAdd() {
  timerCanAdd = 3;
  isCanAdd = false;
}

void FuelTicketController::Tick(float deltaTime) {
  if (isCanAdd) return;
  if (timerCanAdd > 0) {
    timerCanAdd -= deltaTime;
  } else {
    isCanAdd = true;
    timerCanAdd = 3;
  }
}

void FuelTicketController::Update() { Tick(Time::deltaTime); }

void FuelTicketController::Awake() {
  if (destroyed) {
    Object::Destroy(gameObject);
    return;
  }
  Object::DontDestroyOnLoad(gameObject);
}

void FuelTicketController::Describe(FieldVisitor& f) {
  f("fuel_MP_Max", fuel_MP_Max);
  f("fuel_Single_Max", fuel_Single_Max);
  f("numAddFuel", numAddFuel);
  f("minuteForAddFuel", minuteForAddFuel);
  f("isOnMP", isOnMP);
  f("isOnOffline", isOnOffline);
  f("timeStamp_MP_temp", timeStamp_MP_temp);
  f("timeStamp_Single_temp", timeStamp_Single_temp);
}

DUSTLINE_COMPONENT(FuelTicketController)
