/*
 * Turns one finished run into a plain-text result block by comparing the player's stored progress
 * before the run with what was banked after it. Take snapshots money, experience, record, stars
 * and open content, Watch then samples the location timer during the run, ReadRun copies the live
 * run's figures into the report, and ReadBanked works out the gains against the snapshot.
 * ReadBanked relies on the location and doubled flag that ReadRun sets, so that order matters.
 * Format only reads the report and touches no game state.
 */
#include "app/ResultBlock.h"

#include "app/RunJob.h"
#include "career/AreaInfo.h"
#include "career/LocationChecker.h"
#include "career/LocationData.h"
#include "career/LocationInfo.h"
#include "career/LocationsController.h"
#include "core/AllData.h"
#include "core/stores/ProgressStore.h"
#include "garage/PlayerInfoOffline.h"
#include "platform/ui.h"
#include "run/BonusController.h"
#include "run/LevelController.h"
#include "run/UI_Controller.h"

#include <fmt/format.h>

#include <cmath>

namespace {

// Shared by the whole file: Take clears it, Watch overwrites it and ReadRun reports it, so only
// one run can be followed at a time.
float lastTimer = 0;  // the location timer as the last frame of the run saw it

// Null for an empty id or when no career controller exists, so callers must test the result.
std::shared_ptr<LocationInfo> Location(const std::string& id) {
  LocationsController* career = LocationsController::instance;
  return career && !id.empty() ? career->GetLocationProgress(id) : nullptr;
}

// "00:25.2" for 25.2 s.
std::string Clock(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  // Rounding to whole tenths before splitting lets the carry reach the minutes: 59.96 s becomes
  // 600 tenths and prints "01:00.0", not "00:60.0". Minutes don't wrap into hours.
  const long long tenths = std::llround(seconds * 10);
  return fmt::format("{:02}:{:02}.{}", tenths / 600, (tenths / 10) % 60, tenths % 10);
}

// "finish bonus 1000, tricks 240, distance 613": the named parts first, the rest
// under "distance" (the money a run earns by its metres), parts of 0 left out.
std::string Parts(int total, const std::vector<std::pair<std::string, int>>& named) {
  std::string out;
  // What is left after the named parts is the distance money: a total of 1853 with 1000 and 240
  // named leaves 613.
  int rest = total;
  for (const auto& [name, amount] : named) {
    if (amount == 0) continue;
    out += fmt::format("{}{} {}", out.empty() ? "" : ", ", name, amount);
    rest -= amount;
  }
  if (rest != 0) out += fmt::format("{}distance {}", out.empty() ? "" : ", ", rest);
  return out.empty() ? "" : " (" + out + ")";
}

}  // namespace

// The value is taken only while a timer game is on, so the last reading survives after the timer
// stops or its checker is gone.
void ResultBlock::Watch() {
  if (const LocationChecker* timer = LocationChecker::instance; timer && timer->isTimerGame) lastTimer = timer->timerGame;
}

ResultBlock::Before ResultBlock::Take(const std::string& level) {
  // Without this, a run that has no location timer would report the time of the run before it.
  lastTimer = 0;
  Before b;
  b.money = ProgressStore::GetInt("money", 0);
  b.exp = ProgressStore::GetInt("exp", 0);
  b.record = ProgressStore::GetInt("record" + level, 0);
  // The "no time yet" sentinel must be larger than real times, since ReadBanked calls a smaller
  // time a new best; a first finish then counts as one.
  b.bestTime = LocationInfo::kNoTime;
  if (LocationsController* career = LocationsController::instance) {
    if (career->locationCurr) {
      b.bestTime = career->locationCurr->time;
      b.stars = career->locationCurr->stars();
    }
    // Only ids are kept, so ReadBanked can list what became playable by looking for ids missing
    // from this set.
    for (const auto& info : career->locationsProgress)
      if (info && career->IsLocationPlayable(*info)) b.playable.insert(info->Id());
    for (const auto& area : career->areasProgress)
      if (area && area->areaData && area->isBuyed) b.areas.insert(area->areaData->Id);
  }
  return b;
}

void ResultBlock::ReadRun(RunJobReport& r) {
  const LevelController* run = LevelController::instance;
  const UI_Controller* ui = UI_Controller::instance;
  // Without a live run the report keeps what it already held.
  if (!run) return;
  // Outside a location run the location id is not set here; an empty id makes ReadBanked skip
  // stars and best time, and Format drop those lines.
  if (LocationsController* career = LocationsController::instance; career && career->locationCurr &&
                                                                    career->IsLocationRun()) {
    r.location = career->locationCurr->Id();
    if (career->locationCurr->locationData) {
      r.locationName = career->locationCurr->locationData->GetDisplayName();
      r.par = career->locationCurr->locationData->time;
    }
  }
  r.runTime = lastTimer;
  if (ui && !ui->whyEnd.empty() && ui->whyEnd[0] && !ui->whyEnd[0]->text.empty()) r.reason = ui->whyEnd[0]->text;
  // The payouts as the result screen adds them; a Money booster doubles each.
  const int k = BonusController::IsBonus("Money") ? 2 : 1;
  // This assignment starts the list afresh and later parts are appended; Parts prints them in that
  // order.
  r.moneyParts = {{"finish bonus", run->rewardMoneyBonusFinish}, {"tricks", (run->rewardTrick + run->rewardTrickTemp) * k}};
  r.expParts = {{"finish bonus", run->rewardExpBonusFinish}};
  // Medal rewards are counted only while the medals panel is showing.
  if (ui && ui->win_Medals && ui->win_Medals->ActiveSelf() && AllData::Instance) {
    const auto [exp, money] = AllData::Instance->GetMedalRewardAll();
    r.moneyParts.push_back({"medals", money * k});
    r.expParts.push_back({"medals", exp * k});
  }
  r.moneyParts.push_back({"quest", run->loc_task_money});
  r.expParts.push_back({"quest", run->loc_task_exp});
  r.doubled = ui && ui->isDoubled;
}

// Expects moneyBanked, expBanked and record to be filled in already with the values after the run.
void ResultBlock::ReadBanked(RunJobReport& r, const Before& before) {
  r.runMoney = r.moneyBanked - before.money;
  r.runExp = r.expBanked - before.exp;
  // The banked gain already includes the doubling, so half of it is the extra: a gain of 2000
  // lists 1000 as doubled reward, leaving 1000 for the other parts.
  if (r.doubled) {
    r.moneyParts.push_back({"doubled reward", r.runMoney / 2});
    r.expParts.push_back({"doubled reward", r.runExp / 2});
  }
  r.newRecord = r.record > before.record;
  if (auto info = Location(r.location)) {
    r.bestTime = info->time;
    // Compares with the time of the location that was current when Take ran, so Take must be
    // called with the run's location already selected.
    r.newBestTime = info->time < before.bestTime;
    r.stars = info->stars();
    r.starsMax = static_cast<int>(info->starsArr().size());
  }
  if (LocationsController* career = LocationsController::instance) {
    for (const auto& info : career->locationsProgress)
      if (info && career->IsLocationPlayable(*info) && !before.playable.count(info->Id()))
        r.opened.push_back(info->Id());
    for (const auto& area : career->areasProgress)
      if (area && area->areaData && area->isBuyed && !before.areas.count(area->areaData->Id))
        r.opened.push_back("area " + area->areaData->Id);
  }
  if (!PlayerInfoOffline::carNew.empty()) r.opened.push_back("car " + PlayerInfoOffline::carNew);
}

std::string ResultBlock::Format(const RunJobReport& r) {
  std::string out;
  const std::string where = r.location.empty() ? r.level : fmt::format("{} {} ({})", r.location, r.locationName, r.level);
  out += fmt::format("run: {}\n", where);
  if (r.ending == "time limit") {
    out += fmt::format("ended: not by itself; stopped after {:.0f} s\n", r.seconds);
  } else {
    // The reason shown on the result screen wins; the report's own ending word is the fallback.
    out += fmt::format("ended: {}\n", r.reason.empty() ? r.ending : r.reason);
  }
  out += fmt::format("distance: {} m.{}\n", r.distance,
                     r.newRecord ? " (new record)" : fmt::format(" (record {} m.)", r.record));
  if (!r.location.empty()) {
    if (r.finished) {
      // The best time is cut to its first five characters, dropping the tenths: "00:25.2" shows as
      // "00:25".
      out += fmt::format("time: {} against a par of {}{}\n", Clock(r.runTime), Clock(r.par),
                         r.newBestTime ? " (new best time)"
                                       : (r.bestTime < LocationInfo::kNoTime ? " (best " + Clock(r.bestTime).substr(0, 5) + ")" : ""));
    } else {
      out += fmt::format("time: not finished (par {})\n", Clock(r.par));
    }
  }
  out += fmt::format("money: +{}{}\n", r.runMoney, Parts(r.runMoney, r.moneyParts));
  out += fmt::format("experience: +{}{}\n", r.runExp, Parts(r.runExp, r.expParts));
  out += fmt::format("banked: {} money, {} experience\n", r.moneyBanked, r.expBanked);
  if (!r.location.empty()) out += fmt::format("stars: {} of {} stars\n", r.stars, r.starsMax);
  if (!r.parTime.empty()) out += "par time: " + r.parTime + "\n";
  if (!r.coins.empty()) out += r.coins + "\n";
  if (!r.lastLocation.empty()) out += "last location: " + r.lastLocation + "\n";
  // The ghost the run raced, when there was one.
  if (r.ghost != "none") {
    out += fmt::format("ghost: {}\n", r.ghost);
    if (!r.ghostAtFinish.empty()) out += "at the finish: " + r.ghostAtFinish + "\n";
  }
  if (!r.league.empty()) out += "league: " + r.league + "\n";
  if (!r.road.empty()) out += r.road + "\n";
  if (!r.cans.empty()) out += r.cans + "\n";
  if (!r.weather.empty()) out += r.weather + "\n";
  if (!r.props.empty()) out += r.props + "\n";
  if (!r.dirt.empty()) out += r.dirt + "\n";
  if (!r.opened.empty()) {
    std::string list;
    for (const std::string& o : r.opened) list += (list.empty() ? "" : ", ") + o;
    out += fmt::format("opened: {}\n", list);
  }
  return out;
}
