/*
 * Runs a daily prize wheel: it keeps the spin counts, the lock-out and the current day, and grants
 * what a slot holds. Start loads the state through Setup, Update moves the day on, and TrySpin,
 * UpdateState and Restart change the state and store it with Save. IsAvailable and
 * GetTimerAsString measure the lock-out and refresh sec, but give no spins back; Restart does
 * that. The slot records supply their own picture, text and grant, and a jackpot's SaveReward goes
 * back to the service's Today to find the day's other rewards.
 */
#include "rewards/RouletteDRController.h"

#include "core/CarSettings.h"
#include "core/CarsList.h"
#include "core/Localisation.h"
#include "core/PlayerInfo.h"
#include "core/TimeStamp.h"
#include "core/WheelUnlockFlag.h"
#include "core/stores/ProgressStore.h"
#include "garage/DiskTire.h"
#include "garage/PlayerInfoOffline.h"
#include "online/PlayfabController.h"
#include "rewards/GameClock.h"
#include "rewards/UI_RouletteDR.h"
#include "shop/RewardWorking.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <utility>

DUSTLINE_COMPONENT(RouletteDRController)

namespace {
const std::pair<const char*, Currency> kCurrencies[] = {
    {"Money", Currency::Money},         {"Gold", Currency::Gold},
    {"Fuel", Currency::Fuel},           {"ExpSingle", Currency::ExpSingle},
    {"MoneySingle", Currency::MoneySingle}, {"FuelSingle", Currency::FuelSingle},
};
// The match is exact, and out is written only on success, so callers may read it only after a true
// result. A name missing from the table makes its slot count as having no currency.
bool CurrencyOf(const std::string& name, Currency& out) {
  for (auto& [n, c] : kCurrencies)
    if (name == n) {
      out = c;
      return true;
    }
  return false;
}
std::string Localised(const std::string& key) {
  return Localisation::instance ? Localisation::instance->GetText(key) : key;
}
// The car's settings name, or its template name without a catalogue.
std::string CarName(const std::string& templateName) {
  CarSettings* s = CarsList::instance ? CarsList::instance->GetCarSettings(templateName) : nullptr;
  return s ? s->name : templateName;
}
}  // namespace

// --- the reward records ---

void RouletteDR_RewardWheel::Describe(FieldVisitor& f) {
  f("wheelRewardType", wheelRewardType);
  f("id", id);
  f("car", car);
}

void RouletteDR_Currency::Describe(FieldVisitor& f) {
  f("currency", currency);
  f("displayName_", displayName_);
  f("icon_", icon_);
}

void RouletteDR_Reward::Describe(FieldVisitor& f) {
  f("isJackpot", isJackpot);
  f("iconJackpot", iconJackpot);
  f("chance", chance);
  f("color", color);
  f("num", num);
  f("currency", currency);
  f("car", car);
  f("wheel", wheel);
}

void RewardDay::Describe(FieldVisitor& f) { f("rewards", rewards); }

bool RouletteDR_Reward::HasCurrency() const {
  Currency c;
  return CurrencyOf(currency.currency, c);
}

std::string RouletteDR_Reward::Icon() const {
  // The first match wins: jackpot, currency, car, then wheel part. A slot with both money and a
  // car shows the money, although SaveReward grants both. DisplayName follows the same order and
  // has to stay in step.
  if (isJackpot) return iconJackpot;
  if (HasCurrency()) return currency.icon_;
  if (!car.empty()) {
    CarSettings* s = CarsList::instance ? CarsList::instance->GetCarSettings(car) : nullptr;
    return s ? s->icon : "";
  }
  if (HasWheel() && CarsList::instance) {
    CarSettings* s = CarsList::instance->GetCarSettings(wheel.car);
    // A typeCar other than 0 selects the truck catalogue; a car without settings falls back to the
    // car catalogue.
    const Ref<GameObject>& catalogue = s && s->typeCar != 0 ? CarsList::instance->diskTireTrucks : CarsList::instance->diskTire;
    DiskTire* parts = catalogue ? catalogue->GetComponent<DiskTire>() : nullptr;
    if (!parts) return "";
    const auto& list = wheel.wheelRewardType == WheelRewardType::Tire ? parts->tires : parts->disks;
    // The id is designer data, so it is checked against the list; outside it the picture is empty.
    if (wheel.id >= 0 && wheel.id < static_cast<int>(list.size())) return list[static_cast<size_t>(wheel.id)];
  }
  return "";
}

std::string RouletteDR_Reward::DisplayName() const {
  if (isJackpot) return "Jackpot!";
  if (HasCurrency()) return currency.displayName_;
  if (!car.empty()) return CarName(car);
  if (HasWheel())
    return Localised(wheel.wheelRewardType == WheelRewardType::Tire ? "tire" : "disk") + " " + CarName(wheel.car);
  return "";
}

std::string RouletteDR_Reward::ResultText() const {
  return !isJackpot && HasCurrency() ? "x" + std::to_string(num) : DisplayName();
}

bool RouletteDR_Reward::HalfHeightIcon() const {
  Currency c;
  return !car.empty() || (CurrencyOf(currency.currency, c) && c == Currency::ExpSingle);
}

void RouletteDR_Reward::SaveReward(bool push) const {
  if (isJackpot) {
    const RouletteDRController* wheelService = RouletteDRController::instance;
    const auto* today = wheelService ? wheelService->Today() : nullptr;
    // Without the service or any wheel days the jackpot has nothing to hand out and grants
    // nothing.
    if (!today) return;
    const std::vector<RouletteDR_Reward> rewards = *today;  // a grant may not change the day under us
    for (const RouletteDR_Reward& r : rewards) {
      // Skipping jackpots, this one included, is what ends the recursion.
      if (r.isJackpot) continue;
      // False keeps the inner call from pushing, because the next line already pushes once for
      // each reward. The jackpot's own push argument plays no part here.
      r.SaveReward(false);
      if (PlayfabController::instance) PlayfabController::instance->SaveDataToPlayfab();
    }
    return;
  }
  // The kinds below are not exclusive: a slot with a currency, a car and a wheel part grants all
  // three, yet is added to the window once.
  if (UI_RouletteDR* window = UI_RouletteDR::instance) window->AddItem(*this);
  Currency c;
  if (CurrencyOf(currency.currency, c)) PlayerInfo::SetCurrency(c, true, num);
  if (!car.empty()) {
    // The flag of the template whose settings carry the car's name.
    const std::string templateName = CarsList::instance ? CarsList::instance->GetTemplateName(CarName(car)) : car;
    // An empty lookup result would give an empty key, so the slot's own string is used instead.
    ProgressStore::SetBool(templateName.empty() ? car : templateName, true);
  }
  if (HasWheel()) {
    const std::string key = wheel.wheelRewardType == WheelRewardType::Tire ? WheelUnlockFlag::Tire(wheel.car, wheel.id)
                                                                           : WheelUnlockFlag::Disk(wheel.car, wheel.id);
    ProgressStore::SetBool(key, true);
  }
  // The local store is saved before the backend push is started.
  ProgressStore::Save();
  if (push && PlayfabController::instance) PlayfabController::instance->SaveDataToPlayfab();
  PlayerInfoOffline::TryViewNewCar();
}

// --- the service ---

RouletteDRController::~RouletteDRController() {
  // Awake destroys a second copy, and that copy's destructor must not drop the live service.
  if (instance.Get() == this) instance.Reset();
}

void RouletteDRController::Awake() {
  if (instance && instance.Get() != this) {
    Object::Destroy(gameObject);
    return;
  }
  instance = this;
  Object::DontDestroyOnLoad(gameObject);
}

void RouletteDRController::Describe(FieldVisitor& f) {
  f("rewardsDays", rewardsDays);
  f("numTryFreeMax", numTryFreeMax);
  f("numTryADMax", numTryADMax);
  f("timeWaitInSec", timeWaitInSec);
  f("timeWaitNextDay", timeWaitNextDay);
}

int64_t RouletteDRController::Now() { return GameClock::NowUnixOrDevice(); }

const std::vector<RouletteDR_Reward>* RouletteDRController::Today() const {
  if (rewardsDays.empty()) return nullptr;
  // A day stored by a longer list of days comes round into this one.
  const int count = static_cast<int>(rewardsDays.size());
  // The double modulus also brings a negative day into range: with 5 days, 7 gives 2 and -1 gives
  // 4. The pointer aims into rewardsDays and lasts only as long as that list is unchanged.
  return &rewardsDays[static_cast<size_t>(((day % count) + count) % count)].rewards;
}

void RouletteDRController::Setup() {
  // The designer maximums apply until something is stored. The keys have to match those in Save,
  // or a value falls back to its default at the next start.
  numTryFree = ProgressStore::GetInt("RouletteDR_numTryFree", numTryFreeMax);
  numTryAD = ProgressStore::GetInt("RouletteDR_numTryAD", numTryADMax);
  isNeedAD = ProgressStore::GetBool("RouletteDR_isNeedAD", true);
  timeStamp = ProgressStore::GetLong("RouletteDR_timeStamp", 0);
  day = ProgressStore::GetInt("RouletteDR_day", 0);
  if (rewardsDays.empty()) {
    Log::Error("RouletteDRController: no wheel days");
  } else {
    const int count = static_cast<int>(rewardsDays.size());
    day = ((day % count) + count) % count;
  }
  timeStampNextDay = ProgressStore::GetLong("RouletteDR_timeStampNextDay", 0);
  // 0 means no day end is stored, so a full timeWaitNextDay starts now.
  if (timeStampNextDay == 0) timeStampNextDay = Now() + timeWaitNextDay;
}

void RouletteDRController::Update() {
  const float dt = Time::deltaTime;
  // The pause set by TrySpin is counted down each frame, while the day check after the return
  // below runs about once a second.
  if (timerIsCanTrySpin > 0) timerIsCanTrySpin -= dt;
  if (timerIsCanTrySpin <= 0) isCanTrySpin = true;
  timerNextDay += dt;
  if (timerNextDay < 1) return;
  timerNextDay = 0;
  const int64_t now = Now();
  if (timeStampNextDay <= 0) timeStampNextDay = now + timeWaitNextDay;
  if (timeStampNextDay <= now) {
    // One day on, however long the player was away.
    const int count = std::max<int>(1, static_cast<int>(rewardsDays.size()));
    // count is at least 1, so an empty list keeps the day at 0. With 7 days, day 6 is followed by
    // 0.
    day = day + 1 >= count ? 0 : day + 1;
    // Counted from now, not from the old stamp: a change noticed 3 hours late moves the following
    // ones 3 hours later too.
    timeStampNextDay = now + timeWaitNextDay;
    Save();
    Log::Error("New Day! {}", day);
  }
}

void RouletteDRController::TrySpin() {
  if (!isCanTrySpin) return;
  // The pause starts before the counts are looked at, so a press with no spins left is held to the
  // same one second.
  timerIsCanTrySpin = 1;
  isCanTrySpin = false;
  if (numTryFree > 0) {
    --numTryFree;
  } else if (numTryAD > 0) {
    // Reached only when the free spins are used up. With the defaults the counts go from 1 free
    // and 3 advert to 0 and 3, then 0 and 2, 0 and 1, 0 and 0; that last step starts the lock-out.
    if (--numTryAD == 0) timeStamp = Now() + timeWaitInSec;
  } else {
    Log::Error("Дождитесь окончания таймера!");
    return;
  }
  Save();
}

void RouletteDRController::ShowAD() {
  // Once an advert has paid, isNeedAD is false and further presses do nothing.
  if (!isNeedAD) return;
  RewardWorking* ads = RewardWorking::instance;
  if (!ads) {
    Log::Warning("RouletteDRController: no advert service");
    return;
  }
  // One subscription however often the button is pressed before the advert ends.
  if (!ads->AdsFinished.Contains(this, "UpdateState")) {
    Ref<RouletteDRController> self(this);
    // The callback holds a Ref and tests it, so an advert that ends after the service is destroyed
    // does not call into it.
    ads->AdsFinished.Add(this, "UpdateState", [self] {
      if (self) self->UpdateState();
    });
  }
  // The steps of RewardedAds, with no placement of its own.
  ads->SetActiveAdsBlock(true);
  ads->beginReward = true;
  ads->timerBlockAdsWin = 12;
  ads->ShowRewardedAds();
}

void RouletteDRController::UpdateState() {
  isNeedAD = false;
  // Removing the subscription makes it good for one advert; otherwise a later advert shown for
  // something else would also unlock a spin.
  if (RewardWorking* ads = RewardWorking::instance) ads->AdsFinished.Remove(this, "UpdateState");
  Save();
  // Comes last so that the window reads the cleared flag.
  if (UI_RouletteDR* window = UI_RouletteDR::instance) window->UpdateState();
}

bool RouletteDRController::IsAvailable() {
  const int64_t left = TimeStamp::Until(timeStamp, Now());
  // left has 64 bits and sec is an int, so a distant stamp is clamped instead of wrapping. The
  // answer itself uses the unclamped value.
  sec = static_cast<int>(std::clamp<int64_t>(left, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  return left <= 0;
}

std::string RouletteDRController::GetTimerAsString() {
  const int64_t left = TimeStamp::Until(timeStamp, Now());
  sec = static_cast<int>(std::clamp<int64_t>(left, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  auto two = [](int64_t v) { return v <= 0 ? std::string("00") : fmt::format("{:02}", v); };
  // A left of 90061 seconds gives 3661 here, shown as "01:01:01"; a lock-out that has passed gives
  // "00:00:00".
  const int64_t within = left > 0 ? left % 86400 : 0;
  return two(within / 3600) + ":" + two(within / 60 % 60) + ":" + two(within % 60);
}

void RouletteDRController::Restart() {
  // The lock-out and the spin counts start over, while the wheel day and its next change carry on
  // untouched.
  timeStamp = 0;
  isNeedAD = false;
  numTryFree = numTryFreeMax;
  numTryAD = numTryADMax;
  Save();
}

void RouletteDRController::Save() {
  // The whole stored state is written each time, so a caller may change several fields and save
  // once. sec and the two frame timers are not stored and start afresh with the service.
  ProgressStore::SetInt("RouletteDR_numTryFree", numTryFree);
  ProgressStore::SetInt("RouletteDR_numTryAD", numTryAD);
  ProgressStore::SetBool("RouletteDR_isNeedAD", isNeedAD);
  ProgressStore::SetLong("RouletteDR_timeStamp", timeStamp);
  ProgressStore::SetInt("RouletteDR_day", day);
  ProgressStore::SetLong("RouletteDR_timeStampNextDay", timeStampNextDay);
  ProgressStore::Save();
}
