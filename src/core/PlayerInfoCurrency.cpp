// PlayerInfo: SetCurrency, the rename, the fuel time stamp and the account age.

#include "core/PlayerInfo.h"
#include "core/ProfileClock.h"
#include "platform/math.h"
#include "core/TextTokens.h"
#include "core/stores/ProgressStore.h"
#include "garage/UI_Garage_controller.h"
#include "online/PlayfabController.h"
#include "platform/log.h"
#include "rewards/FuelTicketController.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

int Saturate(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

// Seconds already run of the ticket now regenerating: the period minus what is
// left of it. A remaining time that is an exact multiple of the period means the
// current ticket has only just started, so nothing has run yet.
int64_t ElapsedOfCurrentTicket(int64_t remaining, int64_t period) {
  if (period <= 0 || remaining <= 0) return 0;
  return (period - remaining % period) % period;
}

void SpendFuel(FuelTicketController& fuel, int num) {
  const int64_t period = fuel.PeriodSeconds();
  int64_t elapsed = 0;
  if (fuel.fuel_MP < fuel.fuel_MP_Max) elapsed = ElapsedOfCurrentTicket(fuel.GetTimeInSec(fuel.timeStamp_MP), period);
  fuel.fuel_MP -= num;
  // The count before the clamp, so spending below zero still moves the stamp.
  fuel.timeStamp_MP = fuel.GetTimestampDefault() + period * (fuel.fuel_MP_Max - fuel.fuel_MP) - elapsed;
  ProgressStore::SetLong("fuelTimestamp", fuel.timeStamp_MP);
}

void ChangeSingle(const char* key, int UI_Garage_controller::*mirror, void (UI_Garage_controller::*setMirror)(int),
                  int64_t delta) {
  UI_Garage_controller* hub = UI_Garage_controller::instance;
  const int64_t current = hub ? hub->*mirror : ProgressStore::GetInt(key, 0);
  const int value = Saturate(std::max<int64_t>(0, current + delta));
  ProgressStore::SetInt(key, value);
  if (hub) (hub->*setMirror)(value);
}

}  // namespace

void PlayerInfo::SetCurrency(Currency currency, bool isAdd, int num) {
  const int64_t delta = isAdd ? static_cast<int64_t>(num) : -static_cast<int64_t>(num);
  FuelTicketController* fuel = FuelTicketController::instance;
  switch (currency) {
    case Currency::Money:
      money = Saturate(money + delta);
      break;
    case Currency::Gold:
      gold = Saturate(gold + delta);
      break;
    case Currency::Fuel:
      if (fuel == nullptr) {
        Log::Error("SetCurrency: no fuel ticket service; multiplayer fuel unchanged");
      } else if (isAdd) {
        fuel->fuel_MP = Saturate(fuel->fuel_MP + delta);
      } else {
        SpendFuel(*fuel, num);
      }
      break;
    case Currency::ExpSingle:
      ChangeSingle("exp", &UI_Garage_controller::exp, &UI_Garage_controller::SetExpMirror, delta);
      break;
    case Currency::MoneySingle:
      ChangeSingle("money", &UI_Garage_controller::money, &UI_Garage_controller::SetMoneyMirror, delta);
      break;
    case Currency::FuelSingle:
      if (fuel == nullptr) {
        Log::Error("SetCurrency: no fuel ticket service; single-player fuel unchanged");
      } else {
        fuel->fuel_Single = Saturate(std::clamp<int64_t>(fuel->fuel_Single + delta, 0, fuel->fuel_Single_Max));
        ProgressStore::SetInt("fuelSingle", fuel->fuel_Single);
      }
      break;
  }
  if (fuel != nullptr) {
    fuel->fuel_MP = std::clamp(fuel->fuel_MP, 0, std::max(0, fuel->fuel_MP_Max));
    ProgressStore::SetInt("MP_fuel", fuel->fuel_MP);
  }
  ProgressStore::SetInt("MP_money", money);
  ProgressStore::SetInt("MP_gold", gold);
  ProgressStore::Save();
  if (UI_Garage_controller::instance) UI_Garage_controller::instance->UpdateMPText();
}

size_t PlayerInfo::LetterCount(const std::string& text) {
  // Letters as the player counts them: UTF-8 continuation bytes are not letters.
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

std::string PlayerInfo::CleanUsername(const std::string& name) {
  // "/", "," and "&" separate the fields of the saved texts, so a name never holds one.
  std::string out;
  for (char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '/' || c == ',' || c == '.' || c == ' ' || c == '&' || byte < 0x20 || byte == 0x7F) continue;
    out += c;
  }
  return out;
}

std::string PlayerInfo::CheckUsername(const std::string& typed) {
  if (typed.empty() || typed == " ") {
    Log::Error("Напишите имя!");
    return "";
  }
  if (LetterCount(typed) <= 2) {
    Log::Error("Имя слишком короткое!");
    return "";
  }
  const std::string name = CleanUsername(typed);
  const size_t letters = LetterCount(name);
  if (letters < 2) return "";
  if (letters > kUsernameMaxLetters) {
    Log::Error("PlayerInfo: a name of {} letters is longer than {}", letters, kUsernameMaxLetters);
    return "";
  }
  return name;
}

void PlayerInfo::StoreUsername(const std::string& acceptedName) {
  username = acceptedName;
  isCanChangeUsernameFree = false;
  ProgressStore::SetBool("isCanChangeUsernameFree", false);
  ProgressStore::SetString("username", username);
  ProgressStore::Save();
  if (PlayfabController* backend = PlayfabController::instance) {
    backend->displayName = username;
    backend->SaveDataToPlayfab();
  }
}

void PlayerInfo::ChangeUsername(const std::string& newName) {
  const std::string name = CheckUsername(newName);
  if (name.empty()) return;
  StoreUsername(name);
  if (PlayfabController* backend = PlayfabController::instance) {
    backend->ChangeUserName(username);
  } else {
    Log::Warning("ChangeUsername: no backend controller; the new name is kept on the device only");
  }
}

void PlayerInfo::LoadFuel() {
  FuelTicketController* fuel = FuelTicketController::instance;
  if (fuel == nullptr) {
    Log::Error("LoadFuel: no fuel ticket service");
    return;
  }
  fuel->timeStamp_MP = ProgressStore::GetLong("fuelTimestamp", fuel->GetTimestampDefault());
}

int PlayerInfo::accountAgeInHour() {
  // The clock's year-one value before start-up would make every account look
  // millions of hours old, so an unsettled clock reads the device time instead.
  const int64_t diff = ProgressStore::GetLong("AccountCreateTimeStamp", 0) - ProfileClock::SettledNow();
  const float hours = static_cast<float>(diff) / 3600.0f;
  return std::abs(Mathf::RoundToInt(hours));
}
