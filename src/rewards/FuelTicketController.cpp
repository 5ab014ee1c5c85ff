#include "rewards/FuelTicketController.h"

#include "core/PlayerInfo.h"
#include "core/stores/ProgressStore.h"
#include "online/PlayfabController.h"
#include "platform/log.h"
#include "rewards/GameClock.h"
#include "rewards/TimerText.h"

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

int64_t FuelTicketController::GetTimestampDefault() const {
  if (GameClock::instance != nullptr && GameClock::instance->isInitialized) return GameClock::instance->NowUnix();
  return static_cast<int64_t>(std::trunc(DeviceLocalUnixTime()));
}

int64_t FuelTicketController::GetTimeInSec(int64_t stamp) const { return stamp - GetTimestampDefault(); }

void FuelTicketController::Credit(Currency currency, int amount) {
  // The profile's currency change clamps the pool and stores the count.
  PlayerInfo::SetCurrency(currency, true, amount);
}

std::string FuelTicketController::GetTimerAsString(Currency fuelType) {
  const int64_t p = PeriodSeconds();
  if (p <= 0) return "00:00";
  int64_t stamp = 0;
  if (fuelType == Currency::Fuel) {
    if (!PlayerInfo::isLoaded) return "";
    stamp = timeStamp_MP;
  } else {
    stamp = timeStamp_Single;
  }
  const int64_t nowS = GetTimestampDefault();
  const int64_t rem = stamp - nowS;
  const int64_t t = rem > 0 ? rem % p : 0;
  const std::string text = TimerText::Join({t / 60, t % 60});
  if (t > 0) return text;

  if (fuelType == Currency::Fuel) {
    if (isCanAdd) {
      Credit(Currency::Fuel, numAddFuel);
      SetupCanAdd();
    }
    timeStamp_MP = nowS + static_cast<int64_t>(fuel_MP_Max - fuel_MP) * p;
    ProgressStore::SetLong("fuelTimestamp", timeStamp_MP);
  } else {
    // After the re-arm the remaining time is exactly one period for the rest of
    // this second, which reads as another ended period: credit once per second.
    if (lastSingleCreditSecond == nowS) return text;
    lastSingleCreditSecond = nowS;
    Credit(Currency::FuelSingle, numAddFuel);
    timeStamp_Single = nowS + p;
    ProgressStore::SetLong("fuelSingleTimestamp", timeStamp_Single);
  }
  ProgressStore::Save();
  if (PlayfabController::instance != nullptr) PlayfabController::instance->SaveDataToPlayfab();
  return text;
}

void FuelTicketController::SetFuelByTimeStamp() {
  if (isSet) return;
  isSet = true;
  const int64_t nowS = GetTimestampDefault();
  timeStamp_MP = ProgressStore::GetLong("fuelTimestamp", nowS);
  timeStamp_Single = ProgressStore::GetLong("fuelSingleTimestamp", nowS);
  if (isOnMP && fuel_MP < fuel_MP_Max) SetFuelByTimeStampAndType(Currency::Fuel);
  // The single-player pool is not caught up here: its count is set afterwards by
  // the single-player save text, which would overwrite a credit made now. Its
  // first poll credits one period and restarts the timer.
}

void FuelTicketController::SetFuelByTimeStampAndType(Currency fuelType) {
  if (fuelType != Currency::Fuel) return;
  const int64_t p = PeriodSeconds();
  const int64_t stamp = timeStamp_MP_temp != 0 ? timeStamp_MP_temp : timeStamp_MP;
  const int64_t allSec = stamp - GetTimestampDefault();
  if (allSec <= 0 || p <= 0) {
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
