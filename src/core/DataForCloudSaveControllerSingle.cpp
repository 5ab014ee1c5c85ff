// DataForCloudSaveController: the "single" text, built from the progress store
// and merged back into it, and the forced opening of cars with traces of ownership.

#include "core/DataForCloudSaveController.h"

#include "core/CarSettings.h"
#include "core/CarsList.h"
#include "core/ProfileClock.h"
#include "core/SingleCarRecord.h"
#include "core/SingleProgressString.h"
#include "core/TextTokens.h"
#include "core/TimeStamp.h"
#include "core/WheelUnlockFlag.h"
#include "core/stores/ProgressStore.h"
#include "garage/DiskTire.h"
#include "garage/GarageController.h"
#include "garage/PlayerInfoOffline.h"
#include "garage/UI_Garage_controller.h"
#include "online/PlayfabController.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "rewards/FuelTicketController.h"
#include "rewards/StuffController.h"
#include "shop/OfferCarManager.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {

using SPS = SingleProgressString;
using Rec = SingleCarRecord;

// The garage sells upgrade levels 0 to 20; a level outside that range cannot
// come from this game and would multiply the car's engine without bound.
constexpr int kMaxUpgradeLevel = 20;
// Before per-car ranges existed sizes and suspensions were kept within these.
constexpr float kIdKeyedMinSize = 50, kIdKeyedMaxSize = 200;
constexpr float kIdKeyedMinSuspension = 50, kIdKeyedMaxSuspension = 5000;

// The order is part of the text format: AddSingleData writes the totals in this order and
// ApplyTail assigns them by position. Reordering would credit one trick's total to another when an
// existing save is read, and adding a key makes ApplyTail ignore the totals of texts written with
// five.
const std::array<const char*, 5> kTrickKeys = {"trick_TwoWheels", "trick_Air", "trick_CollisionNum",
                                               "trick_Crates", "trick_Flips"};

// A template name is written between ",", blanks and "/": a name holding one of
// them would shift every later record and field.
bool SafeInText(const std::string& name) { return name.find_first_of(" ,/*") == std::string::npos; }

// INT_MIN has no positive counterpart in an int, so std::abs on it is undefined; it becomes
// INT_MAX instead.
int SaturatingAbs(int v) { return v == INT_MIN ? INT_MAX : std::abs(v); }

// Null while no catalogue is loaded, so callers test the result or, like ApplyRecord, run only
// after a caller has tested it.
CarsList* Catalogue() { return CarsList::instance.Get(); }

// Store keys built from the template name: "MiJeep" gives "MiJeep(Clone)disk". The merge, the
// builder and CheckOpenCar all go through these helpers, which keeps them on the same keys;
// changing the suffix would orphan stored wheel choices.
std::string DiskKey(const std::string& t) { return t + "(Clone)disk"; }
std::string TireKey(const std::string& t) { return t + "(Clone)tire"; }
std::string DiskOpenKey(const std::string& t, int i) { return WheelUnlockFlag::Disk(t, i); }
std::string TireOpenKey(const std::string& t, int i) { return WheelUnlockFlag::Tire(t, i); }

// How many entries a car's disk (or tyre) unlock list has: one per wheel of its
// catalogue, and always at least the entry for index 0.
// The car catalogue's wheel catalogue for a car type: SUVs (type 0) have their
// own, trucks, tractors and war cars share the other.
const DiskTire* CatalogueWheels(int typeCar) {
  CarsList* cars = Catalogue();
  if (cars == nullptr) return nullptr;
  // Any type outside 1 to 3, an unknown one included, falls to the SUV holder.
  GameObject* holder = typeCar >= 1 && typeCar <= 3 ? cars->diskTireTrucks.Get() : cars->diskTire.Get();
  return holder != nullptr ? holder->GetComponent<DiskTire>() : nullptr;
}

int WheelEntries(const CarSettings& car, bool disks) {
  // A hook that is set replaces the catalogue completely: if it answers null, the car catalogue is
  // not asked as a fallback and the car is left with index 0 only.
  const DiskTire* wheels = DataForCloudSaveController::wheelCatalogue
                               ? DataForCloudSaveController::wheelCatalogue(car.typeCar)
                               : CatalogueWheels(car.typeCar);
  size_t n = 0;
  if (wheels != nullptr) n = disks ? wheels->disks.size() : wheels->tires.size();
  // The lower bound of 1 keeps index 0 valid for a car with no wheels listed, so its equipped
  // index 0 still passes ApplyEquipped. The upper bound keeps the cast to int from overflowing.
  return static_cast<int>(std::clamp<size_t>(n, 1, INT_MAX));
}

// Rounds to the nearest whole percent, halves away from zero; a bare cast would turn 99.6 into 99
// instead of 100.
int RoundPercent(float v) { return static_cast<int>(std::lround(v)); }

// One merge of a "single" text: remembers whether the backend copy should be
// rewritten in the current form once the sync is done.
class SingleMerge {
 public:
  // Only the first reason is logged, since a text with many old car records would otherwise repeat
  // the line for each of them. The flag is never lowered during a merge, and FinishMerge passes it
  // on.
  void Rewrite(const char* why) {
    if (!rewrite) Log::Debug("SingleDataController: the backend copy will be rewritten ({})", why);
    rewrite = true;
  }
  bool rewrite = false;
};

// Raises a stored amount to the incoming one and never lowers it. With 100 stored, "250" stores
// 250 and "80" changes nothing. A negative amount counts by its size, so "-250" also stores 250
// and asks for the backend copy to be rewritten.
void StoreCurrency(const std::string& token, const char* key, void (UI_Garage_controller::*setMirror)(int),
                   SingleMerge& m) {
  const auto parsed = TextTokens::ParseInt(token);
  if (!parsed) {
    Log::Warning("SingleDataController: {} \"{}\" is not a number; kept", key, token);
    return;
  }
  // Widened before the sign is flipped: -2147483648 becomes 2147483648, which an int cannot hold,
  // and the range check below then refuses it.
  int64_t value = *parsed;
  if (value < 0) {
    m.Rewrite("negative amount");
    value = -value;
  }
  if (value > INT_MAX) {
    Log::Warning("SingleDataController: {} {} is out of range; kept", key, *parsed);
    return;
  }
  // The stored amount is compared by size as well, so a local -500 is not replaced by an incoming
  // 400.
  const int64_t local = std::llabs(static_cast<int64_t>(ProgressStore::GetInt(key, 0)));
  if (value <= local) return;
  ProgressStore::SetInt(key, static_cast<int>(value));
  // The garage hub holds its own copy of the amount, so it is updated along with the store. The
  // caller passes the setter that matches the key.
  if (UI_Garage_controller* hub = UI_Garage_controller::instance) (hub->*setMirror)(static_cast<int>(value));
}

void ApplyOldLevels(const std::string& field) {
  const std::vector<std::string> tokens = TextTokens::Split(field, ' ');
  // Only the four old levels this field carries: "openlevel_1" and "openlevel_6"
  // are purchases and never come from a save text.
  const size_t n = std::min<size_t>(tokens.size(), SPS::oldLevelCount);
  // Token i belongs to level i + firstOldLevel. Only "1" has an effect: "0 1 0 0" opens the second
  // of these levels and leaves the other three as they are, so a save can never lock a level
  // again. Surplus tokens are ignored.
  for (size_t i = 0; i < n; ++i) {
    if (tokens[i] == "1") ProgressStore::SetBool("openlevel_" + std::to_string(i + SPS::firstOldLevel), true);
  }
}

// Unlike experience and money, the incoming ticket count replaces the local one even when it is
// lower. The steps are ordered: the count is settled first, then the time stamp, and only then are
// the tickets for the elapsed time added to it.
void ApplyFuel(const std::string& field) {
  FuelTicketController* fuel = FuelTicketController::instance;
  if (const auto parsed = TextTokens::ParseInt(field)) {
    // The same bounds SetCurrency keeps for single-player tickets.
    const int max = fuel != nullptr ? std::max(0, fuel->fuel_Single_Max) : INT_MAX;
    // The maximum is held to at least 0 because std::clamp needs its lower bound not to exceed the
    // upper. With a maximum of 20, 35 becomes 20 and -3 becomes 0; without the ticket service
    // there is no upper limit.
    const int count = std::clamp(*parsed, 0, max);
    if (count != *parsed) Log::Warning("SingleDataController: fuel tickets {} clamped to {}", *parsed, count);
    if (fuel != nullptr) fuel->fuel_Single = count;
    ProgressStore::SetInt("fuelSingle", count);
  } else {
    Log::Warning("SingleDataController: fuel tickets \"{}\" is not a number; kept", field);
  }
  const int64_t now = fuel != nullptr ? fuel->GetTimestampDefault() : ProfileClock::SettledNow();
  // The text carries no ticket time, so the local stamp is kept and the current time is used only
  // when none is stored. Writing it back below gives later catch-ups a fixed starting point.
  const int64_t stamp = ProgressStore::GetLong("fuelSingleTimestamp", now);
  if (fuel != nullptr) fuel->timeStamp_Single = stamp;
  ProgressStore::SetLong("fuelSingleTimestamp", stamp);
  // Tickets earned while the game was closed, now that the count is the saved one.
  if (fuel != nullptr) fuel->CatchUpSingle();
  if (UI_Garage_controller* hub = UI_Garage_controller::instance) {
    // Read from the store after the catch-up, not from the parsed field, which may have been
    // unreadable. The fallback of 10 is the same one AddSingleData uses for a player with no
    // stored count.
    UI_Garage_controller::SetText(hub->fuelText, std::to_string(ProgressStore::GetInt("fuelSingle", 10)));
  }
}

void ApplyRoulette(const SPS& s) {
  const auto box = TextTokens::ParseInt(s.Text(SPS::CurrentBox));
  if (box && *box >= 0) {
    ProgressStore::SetInt("currentBox", *box);
  } else {
    Log::Warning("SingleDataController: chest position \"{}\" is not a position; kept", s.Text(SPS::CurrentBox));
  }
  // ParseBool may give no value, and an empty optional does not equal false. So only a readable
  // false clears the flag; true, missing or damaged text leaves it alone, and a merge never sets
  // it again.
  if (TextTokens::ParseBool(s.Text(SPS::IsCarBox)) == false) ProgressStore::SetBool("isCarBox", false);
}

void ApplyCurrentCar(const std::string& field, SingleMerge& m) {
  CarsList* list = Catalogue();
  if (list == nullptr) {
    Log::Warning("SingleDataController: no car catalogue; current car kept");
    return;
  }
  // The name is tried before the number, so a car whose name happens to be all digits is still
  // found by name.
  const int byName = list->FindCarID(field);
  if (byName >= 0) {
    ProgressStore::SetInt("currenCar", byName);
    return;
  }
  if (const auto index = TextTokens::ParseInt(field)) {
    // A position depends on the catalogue's order while a name does not, so the rewrite is
    // requested even when the position turns out to be unusable.
    m.Rewrite("current car written as a number");
    if (*index >= 0 && *index < static_cast<int>(list->cars.size())) {
      ProgressStore::SetInt("currenCar", *index);
    } else {
      Log::Warning("SingleDataController: current car {} is outside the catalogue; kept", *index);
    }
    return;
  }
  Log::Warning("SingleDataController: current car \"{}\" is not in the catalogue; kept", field);
}

// Equipped wheel index: overwritten when it names a wheel the car has.
void ApplyEquipped(const std::string& token, const std::string& key, int entries) {
  const auto v = TextTokens::ParseInt(token);
  // With 4 wheels, indexes 0 to 3 are accepted. The index is not checked against the unlocks,
  // which are merged separately by ApplyUnlocks.
  if (v && *v >= 0 && *v < entries) {
    ProgressStore::SetInt(key, *v);
  } else {
    Log::Warning("SingleDataController: {} \"{}\" is not one of the car's {} wheels; kept", key, token, entries);
  }
}

// KeyFn turns a wheel index into its store key, so disks and tyres share one merge. Closed entries
// are passed over rather than written, which keeps a wheel unlocked on this device unlocked.
template <typename KeyFn>
void ApplyUnlocks(const std::string& list, int entries, KeyFn key) {
  for (const Rec::WheelUnlock& u : Rec::ParseUnlockList(list)) {
    if (u.index < 0 || u.index >= entries) continue;  // a wheel this car does not have
    if (u.open && !ProgressStore::GetBool(key(u.index), false)) ProgressStore::SetBool(key(u.index), true);
  }
}

void ApplyLevel(const std::string& token, const std::string& key) {
  const auto v = TextTokens::ParseInt(token);
  // The incoming level replaces the stored one in either direction: "7" overwrites a stored 12.
  // "21" or "-1" is refused outright rather than pulled to the nearest level.
  if (v && *v >= 0 && *v <= kMaxUpgradeLevel) {
    ProgressStore::SetInt(key, *v);
  } else {
    Log::Warning("SingleDataController: {} level \"{}\" is not a garage level; kept", key, token);
  }
}

void ApplyPercent(const std::string& token, const std::string& key, float minValue, float maxValue) {
  const auto v = TextTokens::ParseInt(token);
  if (!v) {
    Log::Warning("SingleDataController: {} \"{}\" is not a number; kept", key, token);
    return;
  }
  // An out-of-range percentage is adjusted to the car's own limits instead of being refused as a
  // level is; only text that is no number leaves the stored value alone.
  ProgressStore::SetInt(key, RoundPercent(CarSettings::ClampPercent(static_cast<float>(*v), minValue, maxValue)));
}

// False when the record names no catalogue car (and was skipped).
bool ApplyRecord(const std::string& text, SingleMerge& m) {
  // Not tested for null here: ApplyCars, the only caller, has already returned when there is no
  // catalogue.
  CarsList* list = Catalogue();
  const Rec rec = Rec::Parse(text);
  const std::string& t = rec.Text(Rec::TemplateName);
  // The name becomes a store key: only a car the catalogue knows may write one, so
  // a record named after a purchase flag ("DisableAds", "SUVsPack") sets nothing.
  const int id = list->FindCarID(t);
  const CarSettings* car = id >= 0 ? CarsList::SettingsOf(list->cars[static_cast<size_t>(id)].Get()) : nullptr;
  // A catalogue entry without car settings is treated like an unknown name, because the wheel type
  // and the percentage limits come from those settings.
  if (car == nullptr) return false;
  if (rec.Count() < Rec::minimumFields) {
    m.Rewrite("short car record");
    // True because the car itself is known: a short record must not be counted among the unknown
    // cars, though nothing in it is applied.
    return true;
  }
  const std::string& n = car->name;
  // Ownership is only ever granted. It is kept under two keys, the template name and the settings
  // name, and CheckOpenCar accepts either. A record marked closed or with an unreadable flag
  // leaves both untouched.
  if (TextTokens::ParseBool(rec.Text(Rec::Open)) == true) {
    if (!ProgressStore::GetBool(t, false)) ProgressStore::SetBool(t, true);
    if (!n.empty() && !ProgressStore::GetBool(n, false)) ProgressStore::SetBool(n, true);
  }
  // Disks and tyres are counted separately because their lists can differ in length; each count
  // limits both the equipped index and the unlocks of its kind.
  const int disks = WheelEntries(*car, true);
  const int tires = WheelEntries(*car, false);
  ApplyEquipped(rec.Text(Rec::Disk), DiskKey(t), disks);
  ApplyEquipped(rec.Text(Rec::Tire), TireKey(t), tires);
  ApplyUnlocks(rec.Text(Rec::DiskList), disks, [&t](int i) { return DiskOpenKey(t, i); });
  ApplyUnlocks(rec.Text(Rec::TireList), tires, [&t](int i) { return TireOpenKey(t, i); });

  // Records grew over time, so they are read in stages: what precedes the missing fields has been
  // applied by now, and the rest keeps its local values.
  if (rec.Count() < Rec::upgradeFields) {
    m.Rewrite("car record without upgrades");
    return true;
  }
  // With an empty name the keys below would shrink to "fuel", "Size" and the like, and all cars
  // without a name would share them.
  if (n.empty()) {
    Log::Error("SingleDataController: car {} has no settings name; its upgrades are not applied", t);
    return true;
  }
  ApplyLevel(rec.Text(Rec::FuelLevel), "fuel" + n);
  ApplyLevel(rec.Text(Rec::WinchLevel), "winch" + n);
  ApplyLevel(rec.Text(Rec::SpeedLevel), "speed" + n);
  ApplyLevel(rec.Text(Rec::PowerLevel), "power" + n);
  // The record holds the colour without its "#", which is put back for the parser. Opacity is
  // fixed at 1, so a text cannot make a car see-through.
  if (const auto paint = Rec::ParseHtmlColor("#" + rec.Text(Rec::PaintColor))) {
    ProgressStore::SetColor("color" + n, Color(paint->r, paint->g, paint->b, 1));
  } else {
    Log::Warning("SingleDataController: paint \"{}\" of {} is not a colour; kept", rec.Text(Rec::PaintColor), t);
  }
  ApplyPercent(rec.Text(Rec::Size), "Size" + n, car->minSize, car->maxSize);
  ApplyPercent(rec.Text(Rec::Suspension), "Suspension" + n, car->minSuspension, car->maxSuspension);
  if (rec.Count() < Rec::fieldCount) {
    m.Rewrite("car record without the free size flag");
    return true;
  }
  // A readable flag is written whether true or false, so this setting, unlike ownership, can be
  // switched off by a merge.
  if (const auto free = TextTokens::ParseBool(rec.Text(Rec::FreeSize))) ProgressStore::SetBool("FreeSize" + n, *free);
  return true;
}

void ApplyCars(const SPS& s, SingleMerge& m) {
  CarsList* list = Catalogue();
  if (list == nullptr) {
    Log::Warning("SingleDataController: no car catalogue; car records not applied");
    return;
  }
  // A cars field that is present but empty counts as having no records and takes the experience
  // route below.
  if (s.Has(SPS::Cars) && !s.Text(SPS::Cars).empty()) {
    size_t unknown = 0;
    std::string firstUnknown;
    // Blanks separate the records, which is why AddSingleData leaves out a car whose template name
    // contains one.
    for (const std::string& record : TextTokens::Split(s.Text(SPS::Cars), ' ')) {
      if (ApplyRecord(record, m)) continue;
      // Cut to 64 characters because a damaged record can be of any length and this one ends up in
      // the log.
      if (unknown++ == 0) firstUnknown = record.substr(0, 64);
    }
    // One line for all of them: a damaged text can hold thousands.
    if (unknown > 0) {
      Log::Warning("SingleDataController: {} records for cars not in the catalogue skipped (first \"{}\")", unknown,
                   firstUnknown);
    }
    return;
  }
  // No records (an old save): the cars the experience has reached are owned. An
  // owned car stays owned, and time and offer cars are never earned this way.
  m.Rewrite("no car records");
  // Reads the experience that StoreCurrency has already merged, so cars reached on either device
  // count. Applying cars before experience would miss those reached only in the incoming save.
  const int exp = ProgressStore::GetInt("exp", 0);
  for (const auto& ref : list->cars) {
    const CarSettings* car = CarsList::SettingsOf(ref.Get());
    if (car == nullptr || car->isCarTime || car->isCarOffer) continue;
    // For these cars the price is an experience threshold, and reaching it exactly is enough: 500
    // experience opens a car priced 500.
    if (exp >= car->price && !ProgressStore::GetBool(ref->name, false)) ProgressStore::SetBool(ref->name, true);
  }
}

// Fields 8 onward, each group only when the text reaches it.
void ApplyTail(const SPS& s, SingleMerge& m) {
  // A field's enum value is its zero-based position, so a count equal to it means the field is
  // absent: a text of 8 fields ends at position 7. The checks further down work the same way, and
  // each leaves the function at the first group that is not there.
  if (s.Count() <= SPS::Tricks) {
    m.Rewrite("text ends before the trick totals");
    return;
  }
  const std::vector<std::string> tricks = TextTokens::Split(s.Text(SPS::Tricks), ' ');
  // The totals are taken all or none. They are parsed into a temporary array first, so "5 2 x 0 1"
  // stores nothing, not even the 5 and 2 ahead of the bad token; a wrong number of tokens is
  // ignored too.
  if (tricks.size() == kTrickKeys.size()) {
    std::array<int, kTrickKeys.size()> values{};
    bool ok = true;
    for (size_t i = 0; i < tricks.size() && ok; ++i) {
      const auto v = TextTokens::ParseInt(tricks[i]);
      ok = v.has_value();
      if (ok) values[i] = *v;
    }
    for (size_t i = 0; ok && i < values.size(); ++i) {
      // Once all five are readable, each is raised on its own: stored 10 and 3 against incoming 8
      // and 6 become 10 and 6.
      if (values[i] > ProgressStore::GetInt(kTrickKeys[i], 0)) ProgressStore::SetInt(kTrickKeys[i], values[i]);
    }
  }
  // Counters only grow: another device's smaller count is an older one.
  const auto raiseInt = [&s](SPS::Field f, const char* key) {
    const auto v = TextTokens::ParseInt(s.Text(f));
    if (v && *v > ProgressStore::GetInt(key, 0)) ProgressStore::SetInt(key, *v);
  };
  // A stamp outside the game's times (or a bad number) keeps the local one.
  const auto overwriteStamp = [&s](SPS::Field f, const char* key) {
    const auto v = TextTokens::ParseLong(s.Text(f));
    if (v && TimeStamp::IsPlausible(*v)) {
      ProgressStore::SetLong(key, *v);
    } else {
      Log::Warning("SingleDataController: {} \"{}\" is not a time of this game; kept", key, s.Text(f));
    }
  };
  // Rewrite returns nothing, so returning its call marks the backend copy and leaves the function
  // in one step.
  if (s.Count() <= SPS::FirstLootBox) return m.Rewrite("text ends before the loot box flag");
  if (const auto v = TextTokens::ParseBool(s.Text(SPS::FirstLootBox))) ProgressStore::SetBool("firtsLootBox", *v);
  if (s.Count() <= SPS::NumTrail) return m.Rewrite("text ends before the trails");
  raiseInt(SPS::NumTrail, "numTrail");
  if (s.Count() <= SPS::Pays) return m.Rewrite("text ends before the purchases");
  raiseInt(SPS::Pays, "pays");
  // The two stamps and the item count are handled as one group: unless the text reaches its full
  // field count, none of them is applied.
  if (s.Count() < SPS::fieldCount) return m.Rewrite("text ends before the free-stuff timers");
  overwriteStamp(SPS::StuffTimeStampFree, "stuff_TimeStamp_Free");
  overwriteStamp(SPS::StuffTimeStampAD, "stuff_TimeStamp_AD");
  // Advert items taken this period: 0 up to the track's run of them.
  const auto item = TextTokens::ParseInt(s.Text(SPS::StuffItemID));
  // The upper bound is included because this is a count of items taken: kAdvertItems itself means
  // the whole run is used up.
  if (item && *item >= 0 && *item <= StuffController::kAdvertItems) {
    ProgressStore::SetInt("stuff_ItemID", *item);
  } else {
    Log::Warning("SingleDataController: free-stuff item \"{}\" is outside the track; kept", s.Text(SPS::StuffItemID));
  }
}

// The current car an old save meant: its own key, else the garage's car, else
// the first catalogue car.
std::string LegacyCurrentCar() {
  std::string fallback = "MiJeep";
  if (CarsList* list = Catalogue(); list != nullptr && !list->cars.empty()) {
    int index = 0;
    if (GarageController::instance != nullptr) index = GarageController::instance->currentCar;
    // A garage position outside the catalogue falls back to the first car. If that entry is empty,
    // the built-in name above stays.
    if (index < 0 || index >= static_cast<int>(list->cars.size())) index = 0;
    if (list->cars[static_cast<size_t>(index)]) fallback = list->cars[static_cast<size_t>(index)]->name;
  }
  // The stored name wins whenever there is one; everything above only prepares the default handed
  // to this read.
  return ProgressStore::GetString("currentCarName", fallback);
}

// Writes the merge out and lets the services that cache single-player progress
// read it again. Runs after every merge, however much of the text there was.
void FinishMerge(const SingleMerge& m) {
  // The merge is committed before the services below run, so they start from the finished values.
  // Callers that gave up on a text come through here as well.
  ProgressStore::Save();
  PlayerInfoOffline::Setup();
  if (StuffController* stuff = StuffController::instance.Get()) stuff->Setup();
  if (OfferCarManager* offers = OfferCarManager::instance.Get()) offers->Initialization();
  // The flag is only raised here, never cleared, so a clean merge does not cancel a rewrite that
  // was already requested.
  if (m.rewrite && PlayfabController::instance != nullptr) PlayfabController::instance->isNeedReWrite = true;
}

}  // namespace

// Looks for any sign that the car was once the player's: an owned flag, a wheel other than index
// 0, an upgrade level, or a size or suspension that is not 100. AddSingleData writes this answer
// as the car's open flag, so a car that lost its flag but kept its upgrades is saved as owned.
bool DataForCloudSaveController::CheckOpenCar(const GameObject* carTemplate) {
  if (carTemplate == nullptr) return false;
  const std::string& t = carTemplate->name;
  if (ProgressStore::GetBool(t, false)) return true;
  if (ProgressStore::GetInt(DiskKey(t), 0) != 0 || ProgressStore::GetInt(TireKey(t), 0) != 0) return true;
  const CarSettings* car = CarsList::SettingsOf(carTemplate);
  // The checks above need only the template name. Those below use the settings name, and an empty
  // one would read keys that belong to no particular car.
  if (car == nullptr || car->name.empty()) return false;
  const std::string& n = car->name;
  if (ProgressStore::GetBool(n, false)) return true;
  for (const char* level : {"fuel", "winch", "speed", "power"}) {
    if (ProgressStore::GetInt(level + n, 0) != 0) return true;
  }
  // 100 percent is the untouched value and also the default, so a car that was never resized gives
  // no trace.
  return ProgressStore::GetInt("Size" + n, 100) != 100 || ProgressStore::GetInt("Suspension" + n, 100) != 100;
}

void DataForCloudSaveController::ForceOpenCar(int index) {
  CarsList* list = Catalogue();
  if (list == nullptr || index < 0 || index >= static_cast<int>(list->cars.size()) || !list->cars[static_cast<size_t>(index)]) {
    Log::Error("ForceOpenCar: no catalogue car at {}", index);
    return;
  }
  const std::string& t = list->cars[static_cast<size_t>(index)]->name;
  Log::Error("ForceOpenCar: {}", t);
  // Only the template-name flag is set, and nothing is committed here. During a merge the commit
  // comes from FinishMerge.
  ProgressStore::SetBool(t, true);
}

void DataForCloudSaveController::CheckForceOpenCar() {
  CarsList* list = Catalogue();
  if (list == nullptr) return;
  for (size_t i = 0; i < list->cars.size(); ++i) {
    const GameObject* car = list->cars[i].Get();
    // Cars that already have the template flag are skipped first, because CheckOpenCar also
    // answers true for them and they would be opened and logged as errors again.
    if (car == nullptr || ProgressStore::GetBool(car->name, false)) continue;
    if (!CheckOpenCar(car)) continue;
    ForceOpenCar(static_cast<int>(i));
    // The sorted list is set up again after each car opened here; a pass that opens nothing leaves
    // it alone.
    list->SetupCarsSorted();
  }
}

// Builds the text that SingleDataController reads back, using the same keys and field order. Keys
// that are not stored are written with their defaults, so a new player still gets a complete text.
// Without a catalogue the current car and the records are left empty.
std::string DataForCloudSaveController::AddSingleData() {
  SPS s;
  // The sign is dropped on the way out too, so a negative stored amount does not make the next
  // reader ask for a rewrite.
  s.Set(SPS::Exp, std::to_string(SaturatingAbs(ProgressStore::GetInt("exp", 1))));
  s.Set(SPS::Money, std::to_string(SaturatingAbs(ProgressStore::GetInt("money", 0))));
  std::vector<std::string> levels;
  for (int i = 0; i < SPS::oldLevelCount; ++i) {
    levels.push_back(ProgressStore::GetBool("openlevel_" + std::to_string(i + SPS::firstOldLevel), false) ? "1" : "0");
  }
  s.Set(SPS::OpenLevels, TextTokens::Join(levels, " "));
  s.Set(SPS::FuelSingle, std::to_string(ProgressStore::GetInt("fuelSingle", 10)));
  s.Set(SPS::CurrentBox, std::to_string(ProgressStore::GetInt("currentBox", 0)));
  s.Set(SPS::IsCarBox, TextTokens::BoolText(ProgressStore::GetBool("isCarBox", true)));

  std::string current;
  std::vector<std::string> records;
  if (CarsList* list = Catalogue()) {
    // The store keeps a position but the text carries a name, which ApplyCurrentCar can match even
    // if the catalogue order differs. If the position is unusable, the first car is written.
    const int index = ProgressStore::GetInt("currenCar", 0);
    if (index >= 0 && index < static_cast<int>(list->cars.size()) && list->cars[static_cast<size_t>(index)]) {
      current = list->cars[static_cast<size_t>(index)]->name;
    } else if (!list->cars.empty() && list->cars.front()) {
      Log::Warning("AddSingleData: current car {} is outside the catalogue; the first car is written", index);
      current = list->cars.front()->name;
    }
    for (size_t i = 0; i < list->cars.size(); ++i) {
      const GameObject* go = list->cars[i].Get();
      const CarSettings* car = CarsList::SettingsOf(go);
      if (car == nullptr) continue;
      const std::string& t = go->name;
      // Leaving out one car costs only its own record. Writing it would split into extra fields or
      // records on reading and garble the ones after it.
      if (!SafeInText(t)) {
        Log::Error("AddSingleData: car template name \"{}\" holds a separator; its record is left out", t);
        continue;
      }
      Rec rec;
      rec.Set(Rec::TemplateName, t);
      rec.Set(Rec::Open, TextTokens::BoolText(CheckOpenCar(go)));
      rec.Set(Rec::Disk, std::to_string(ProgressStore::GetInt(DiskKey(t), 0)));
      rec.Set(Rec::Tire, std::to_string(ProgressStore::GetInt(TireKey(t), 0)));
      std::vector<bool> disks(static_cast<size_t>(WheelEntries(*car, true)));
      // Flags are stored in wheel order, one for each entry WheelEntries reports, so unlock flags
      // past the end of the car's wheel list are not written.
      for (size_t d = 0; d < disks.size(); ++d) disks[d] = ProgressStore::GetBool(DiskOpenKey(t, static_cast<int>(d)), false);
      std::vector<bool> tires(static_cast<size_t>(WheelEntries(*car, false)));
      for (size_t d = 0; d < tires.size(); ++d) tires[d] = ProgressStore::GetBool(TireOpenKey(t, static_cast<int>(d)), false);
      rec.Set(Rec::DiskList, Rec::WriteUnlockList(disks));
      rec.Set(Rec::TireList, Rec::WriteUnlockList(tires));

      const std::string suffix = CarSettings::KeySuffix(car->name, static_cast<int>(i));
      // A suffix other than the settings name means the car's values are stored under a different
      // key. Such values are limited by the fixed ranges at the top of the file, not by the car's
      // own.
      const bool idKeyed = suffix != car->name;
      rec.Set(Rec::FuelLevel, std::to_string(ProgressStore::GetInt("fuel" + suffix, 0)));
      rec.Set(Rec::WinchLevel, std::to_string(ProgressStore::GetInt("winch" + suffix, 0)));
      rec.Set(Rec::SpeedLevel, std::to_string(ProgressStore::GetInt("speed" + suffix, 0)));
      rec.Set(Rec::PowerLevel, std::to_string(ProgressStore::GetInt("power" + suffix, 0)));
      rec.Set(Rec::PaintColor, Rec::ColorToHex(ProgressStore::GetColor("color" + suffix, car->baseColor)));
      const float size = static_cast<float>(ProgressStore::GetInt("Size" + suffix, 100));
      const float suspension = static_cast<float>(ProgressStore::GetInt("Suspension" + suffix, 100));
      // Limited when written as well as when read, so a stored value outside the range does not
      // leave the device.
      rec.Set(Rec::Size, std::to_string(RoundPercent(
                             idKeyed ? CarSettings::ClampPercent(size, kIdKeyedMinSize, kIdKeyedMaxSize)
                                     : CarSettings::ClampPercent(size, car->minSize, car->maxSize))));
      rec.Set(Rec::Suspension,
              std::to_string(RoundPercent(
                  idKeyed ? CarSettings::ClampPercent(suspension, kIdKeyedMinSuspension, kIdKeyedMaxSuspension)
                          : CarSettings::ClampPercent(suspension, car->minSuspension, car->maxSuspension))));
      rec.Set(Rec::FreeSize, TextTokens::BoolText(ProgressStore::GetBool("FreeSize" + suffix, false)));
      records.push_back(rec.ToString());
    }
  }
  s.Set(SPS::CurrentCar, current);
  s.Set(SPS::Cars, TextTokens::Join(records, " "));

  std::vector<std::string> tricks;
  // Follows the order of kTrickKeys, which ApplyTail relies on to tell the totals apart.
  for (const char* key : kTrickKeys) tricks.push_back(std::to_string(ProgressStore::GetInt(key, 0)));
  s.Set(SPS::Tricks, TextTokens::Join(tricks, " "));
  s.Set(SPS::FirstLootBox, TextTokens::BoolText(ProgressStore::GetBool("firtsLootBox", true)));
  s.Set(SPS::NumTrail, std::to_string(ProgressStore::GetInt("numTrail", 0)));
  s.Set(SPS::Pays, std::to_string(ProgressStore::GetInt("pays", 0)));
  // 0 stands for a stamp that was never stored. On reading, ApplyTail keeps the local stamp
  // whenever the incoming one is not plausible.
  s.Set(SPS::StuffTimeStampFree, std::to_string(ProgressStore::GetLong("stuff_TimeStamp_Free", 0)));
  s.Set(SPS::StuffTimeStampAD, std::to_string(ProgressStore::GetLong("stuff_TimeStamp_AD", 0)));
  s.Set(SPS::StuffItemID, std::to_string(ProgressStore::GetInt("stuff_ItemID", 0)));
  return s.ToString();
}

// Handles both text forms by turning each into the same field set and then applying it in a fixed
// order. A text that cannot be used changes no progress, but it still goes through FinishMerge, so
// the services are refreshed and the backend copy is marked for rewriting.
void DataForCloudSaveController::SingleDataController(const std::string& text) {
  Log::Debug("Обрабатываем сингловые данные...");
  SingleMerge m;
  SPS s;
  // Must be tested first: the older form has a different layout and would be misread by the
  // ordinary parser.
  if (SPS::IsLegacy(text)) {
    m.Rewrite("legacy all-in-one text");
    const auto converted =
        SPS::FromLegacy(text, SaturatingAbs(ProgressStore::GetInt("money", 0)), LegacyCurrentCar());
    if (!converted) {
      Log::Warning("SingleDataController: an old save of {} bytes with under five parts; nothing applied",
                   text.size());
      FinishMerge(m);
      return;
    }
    s = *converted;
  } else {
    s = SPS::Parse(text);
    // Below the minimum count nothing is applied. From there on missing fields are tolerated, and
    // ApplyCars and ApplyTail deal with a text that ends early.
    if (s.Count() < SPS::minimumFields) {
      Log::Warning("SingleDataController: {} fields, at least {} needed; nothing applied", s.Count(),
                   SPS::minimumFields);
      m.Rewrite("text too short to read");
      FinishMerge(m);
      return;
    }
  }

  // Experience comes first because ApplyCars may decide ownership from the merged value.
  StoreCurrency(s.Text(SPS::Exp), "exp", &UI_Garage_controller::SetExpMirror, m);
  StoreCurrency(s.Text(SPS::Money), "money", &UI_Garage_controller::SetMoneyMirror, m);
  ApplyOldLevels(s.Text(SPS::OpenLevels));
  ApplyFuel(s.Text(SPS::FuelSingle));
  ApplyRoulette(s);
  ApplyCurrentCar(s.Text(SPS::CurrentCar), m);
  ApplyCars(s, m);
  // Runs after the car records, so wheels, upgrades and sizes that just arrived count as traces: a
  // record marked closed but carrying a fuel level of 3 still ends with the car owned.
  CheckForceOpenCar();
  ApplyTail(s, m);
  FinishMerge(m);
}
