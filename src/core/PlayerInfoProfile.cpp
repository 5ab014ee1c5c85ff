// PlayerInfo: the profile as one text (the backend's "mp"), its merge with the
// store, the local load and another player's avatar.

#include "career/LocationsController.h"
#include "core/AllData.h"
#include "core/CollectibleList.h"
#include "core/MultiplayerProfileString.h"
#include "core/PlayerInfo.h"
#include "core/DataForCloudSaveController.h"
#include "core/TextTokens.h"
#include "core/TimeStamp.h"
#include "core/stores/ProgressStore.h"
#include "garage/UI_Garage_controller.h"
#include "multiplayer/LeagueController.h"
#include "online/LoginServicesController.h"
#include "platform/device.h"
#include "platform/log.h"
#include "rewards/DRController.h"
#include "rewards/FuelTicketController.h"

#include <algorithm>

using P = MultiplayerProfileString;

namespace {

// Set while GetAllInfoAsString reloads the profile: the local load pushes the
// save, and the push asks for the text again.
bool reloadingForText = false;

// A name the profile text can carry: no "/", never empty.
std::string StorableName(const std::string& name) {
  // A slash is dropped, not replaced, so "A/B" becomes "AB". A name made only of slashes comes out
  // empty and takes the fallback.
  std::string clean = TextTokens::RemoveChars(name, "/");
  return clean.empty() ? std::string(PlayerInfo::fallbackUsername) : clean;
}

std::string DefaultUsername() { return StorableName(Device::Name()); }

// Without a catalogue no index passes, so code that has had true from here may index Cars
// directly.
bool IsCarIndex(int index) {
  return AllData::Instance != nullptr && index >= 0 && index < static_cast<int>(AllData::Instance->Cars.size());
}

// The stored car choice when it names a catalogue car, else the first car.
int StoredCarIndex() {
  // Zero comes back even when the catalogue is missing or has no cars, so a caller that goes on to
  // index Cars must still ask IsCarIndex.
  const int stored = ProgressStore::GetInt("currenCar_MP", 0);
  if (IsCarIndex(stored)) return stored;
  if (stored != 0) Log::Warning("PlayerInfo: stored currenCar_MP {} is outside the car list; the first car", stored);
  return 0;
}

// The hub offers the multiplayer unlock exactly while multiplayer is locked.
void ShowUnlockOffer() {
  // The offer is redrawn from isAvailableMP, so this has to run after that flag is set, as both
  // load paths do.
  if (UI_Garage_controller::instance)
    UI_Garage_controller::SetShown(UI_Garage_controller::instance->btnPlayMPOpen, !PlayerInfo::isAvailableMP);
}

void SaveLists() {
  PlayerInfo::SaveCrates();
  PlayerInfo::SaveDrivers();
  PlayerInfo::SaveAnimations();
  PlayerInfo::SaveAvatars();
  PlayerInfo::SaveEmojis();
}

}  // namespace

std::string PlayerInfo::GetAllInfoAsString() {
  // An empty name means the profile has not been loaded yet. This call starts a local load and
  // still returns "", even though the name is set afterwards, so callers must accept an empty
  // text; the next call writes the real one.
  if (username.empty()) {
    Log::Warning("username empty");
    if (!reloadingForText) {
      reloadingForText = true;
      // The empty text sends Load to LoadLocal, which sets the name before it pushes the save. The
      // nested call from that push therefore normally gets past the name check, and the flag stops
      // a second reload if it does not.
      Load("");
      reloadingForText = false;
    }
    return "";
  }
  P text;
  text.SetText(P::Name, StorableName(username));
  FuelTicketController* fuel = FuelTicketController::instance;
  // The live service holds the newest count; the store stands in only while the service does not
  // exist. The calendar and career fields below follow the same pattern.
  text.SetNumber(P::Fuel, fuel ? fuel->fuel_MP : ProgressStore::GetInt("MP_fuel", 0));
  text.SetNumber(P::Money, money);
  text.SetNumber(P::Gold, gold);
  text.SetBool(P::RenameFree, isCanChangeUsernameFree);
  text.SetNumber(P::CurrentCar, currentCar_MP);
  text.SetText(P::Crates, GetCratesAsString());
  text.SetText(P::Drivers, GetDriversAsString());
  text.SetText(P::Animations, GetAnimationsAsString());
  text.SetText(P::Avatars, GetAvatarsAsString());
  text.SetText(P::Emojis, GetEmojisAsString());
  text.SetText(P::Cars, GetCarsAsString());
  DRController* calendar = DRController::instance;
  text.SetNumber(P::RewardCurr, calendar ? calendar->rewardCurr : ProgressStore::GetInt("rewardCurr", 0));
  LocationsController* career = LocationsController::instance;
  text.SetText(P::Areas, career ? career->GetAreasProgressAsString() : ProgressStore::GetString("Areas"));
  text.SetText(P::Locations,
               career ? career->GetLocationsProgressAsString() : ProgressStore::GetString("Locations"));
  text.SetBool(P::AccessMP, isAvailableMP);
  text.SetNumber(P::RewardTimeStamp, calendar ? calendar->dailyRewardTimeStamp
                                              : ProgressStore::GetLong("dailyRewardTimeStamp", 0));
  // Unlike the fields above, the season gets no store value when its service is missing; it is
  // simply not set.
  if (LeagueController::instance) text.SetNumber(P::LeagueSeason, LeagueController::instance->myLeagueSeason);
  return text.ToString();
}

void PlayerInfo::Load(const std::string& textIn) {
  Log::Debug("PLAYER LOAD: {}", textIn);
  // Fuel is loaded before the text is looked at, so all three ways out of this method have it
  // done.
  LoadFuel();
  const P text = P::Parse(textIn);
  // A text without a name is treated like no text at all: LoadMerge takes the username from the
  // text alone and relies on this check.
  if (textIn.empty() || text.Text(P::Name).empty()) {
    if (!textIn.empty()) Log::Warning("PlayerInfo: the profile text has no name; the local data are used");
    LoadLocal();
    return;
  }
  // Every save this game wrote has at least the eleven fields of the oldest form.
  if (text.Count() < P::Cars) {
    Log::Error("PlayerInfo: the profile text has only {} fields; the local data are used", text.Count());
    LoadLocal();
    return;
  }
  LoadMerge(text);
}

// Each value is settled in the members and services first, and the store is written near the end
// with one Save. The rules differ by field: the text wins for name, fuel and car, the larger side
// for money, gold, reward day and season, and either side can open multiplayer. The stored values
// must be read before the block of writes, or the comparison would be with the merged result.
void PlayerInfo::LoadMerge(const MultiplayerProfileString& text) {
  FuelTicketController* fuel = FuelTicketController::instance;
  DRController* calendar = DRController::instance;
  LocationsController* career = LocationsController::instance;
  LeagueController* league = LeagueController::instance;

  // A field that does not read takes the store's value.
  username = StorableName(text.Text(P::Name));
  isCanChangeUsernameFree =
      text.Bool(P::RenameFree).value_or(ProgressStore::GetBool("isCanChangeUsernameFree", true));
  const std::optional<int32_t> car = text.Int(P::CurrentCar);
  // With five cars, a text index of 7 or an unreadable one falls back to the stored choice, which
  // is itself checked against the list.
  if (car && IsCarIndex(*car)) {
    currentCar_MP = *car;
  } else {
    Log::Warning("PlayerInfo: the profile text's car \"{}\" is not in the car list; the stored choice",
                 text.Text(P::CurrentCar));
    currentCar_MP = StoredCarIndex();
  }
  if (fuel) {
    const int f = text.Int(P::Fuel).value_or(ProgressStore::GetInt("MP_fuel", fuel->fuel_MP_Max));
    // The inner max keeps the upper bound from dropping below zero, since std::clamp needs its
    // bounds in order. With a maximum of 10, a text value of 25 gives 10 and -3 gives 0.
    fuel->fuel_MP = std::clamp(f, 0, std::max(0, fuel->fuel_MP_Max));
  }

  // Money and gold never fall in a merge: the larger side wins, the text on a tie.
  const int storedMoney = ProgressStore::GetInt("MP_money", 0);
  const int storedGold = ProgressStore::GetInt("MP_gold", 0);
  const int textMoney = text.Int(P::Money).value_or(storedMoney);
  const int textGold = text.Int(P::Gold).value_or(storedGold);
  // An amount the text could not supply was replaced by the stored one above, so it ties and
  // stays. Stored 500 against text 300 gives 500; against text 800 it gives 800.
  money = storedMoney > textMoney ? storedMoney : textMoney;
  gold = storedGold > textGold ? storedGold : textGold;

  LoadCrates(text.Text(P::Crates));
  LoadDrivers(text.Text(P::Drivers));
  LoadAnimations(text.Text(P::Animations));
  LoadAvatars(text.Text(P::Avatars));
  LoadEmojis(text.Text(P::Emojis));
  // An absent car field is passed as an empty text, the same call LoadLocal makes.
  LoadAndSaveCars(text.Has(P::Cars) ? text.Text(P::Cars) : "");

  // The stored day is the starting point and stays when the field is absent, unreadable or
  // refused.
  const int storedReward = ProgressStore::GetInt("rewardCurr", 0);
  int reward = storedReward;
  if (text.Has(P::RewardCurr)) {
    const int fromText = text.Int(P::RewardCurr).value_or(storedReward);
    // A day the calendar does not have cannot come from this game: the local
    // day stands (a calendar listing no days cannot tell).
    const int days = calendar ? static_cast<int>(calendar->rewardList.size()) : 0;
    // With 30 days listed, 0 to 29 are accepted. A negative day is refused even when the calendar
    // lists none.
    if (fromText < 0 || (days > 0 && fromText >= days)) {
      Log::Warning("PlayerInfo: daily reward day {} is outside the calendar; the stored day {}", fromText, storedReward);
    } else {
      reward = storedReward > fromText ? storedReward : fromText;
    }
  }
  if (text.Has(P::RewardTimeStamp)) {
    const std::optional<int64_t> stamp = text.Long(P::RewardTimeStamp);
    if (stamp && TimeStamp::IsPlausible(*stamp)) {
      // The stamp goes into the store before calendar->LoadData() runs below. This method never
      // sets the calendar's own stamp, yet it later writes the calendar's value back under this
      // key, so the order matters.
      ProgressStore::SetLong("dailyRewardTimeStamp", *stamp);
    } else {
      Log::Warning("PlayerInfo: daily reward time stamp \"{}\" is not a time of this game; the stored one",
                   text.Text(P::RewardTimeStamp));
    }
  }
  if (calendar) {
    // The merged day is set before LoadData(), the order LoadLocal uses too.
    calendar->rewardCurr = reward;
    calendar->LoadData();
  } else {
    Log::Error("PlayerInfo: no daily reward calendar");
  }

  if (career) {
    // Areas and locations are taken as a pair: without the locations field both are passed empty,
    // even if the text has areas.
    if (text.Has(P::Locations)) {
      career->LoadData(text.Text(P::Areas), text.Text(P::Locations));
    } else {
      career->LoadData("", "");
    }
  } else {
    Log::Error("PlayerInfo: no locations service");
  }

  // An unlock is never taken back by a merge.
  const bool storedAccess = ProgressStore::GetBool("accessMP", false);
  // An unreadable flag counts as the stored one. Stored true with text false stays true, and
  // stored false with text true opens multiplayer.
  isAvailableMP = text.Has(P::AccessMP) ? text.Bool(P::AccessMP).value_or(storedAccess) || storedAccess
                                        : storedAccess;

  if (league && text.Has(P::LeagueSeason)) {
    if (auto season = text.Int(P::LeagueSeason)) {
      // A season once paid stays paid: an older profile never lowers the stored season.
      const int stored = std::max(-1, ProgressStore::GetInt("myLeagueSeason", -1));
      // Text 3, stored 5 and live 4 give 5. The result goes to both the service and the store, so
      // the two agree afterwards.
      const int kept = std::max({-1, *season, stored, league->myLeagueSeason});
      league->myLeagueSeason = kept;
      ProgressStore::SetInt("myLeagueSeason", kept);
    }
  }

  // This has to come after the merged fuel is set and before MP_fuel is written, so that the store
  // receives the count as it stands after the time-based step.
  if (fuel) fuel->SetFuelByTimeStamp();

  ProgressStore::SetString("username", username);
  if (fuel) ProgressStore::SetInt("MP_fuel", fuel->fuel_MP);
  ProgressStore::SetInt("MP_money", money);
  ProgressStore::SetInt("MP_gold", gold);
  ProgressStore::SetBool("isCanChangeUsernameFree", isCanChangeUsernameFree);
  ProgressStore::SetInt("currenCar_MP", currentCar_MP);
  // The calendar's own values are written, not the local reward variable, so whatever LoadData()
  // made of them is what gets stored.
  if (calendar) {
    ProgressStore::SetInt("rewardCurr", calendar->rewardCurr);
    ProgressStore::SetLong("dailyRewardTimeStamp", calendar->dailyRewardTimeStamp);
  }
  ProgressStore::SetBool("accessMP", isAvailableMP);
  ProgressStore::Save();
  ShowUnlockOffer();
  SaveLists();
  // Set last, once the merged profile is in the members, the services and the store.
  isLoaded = true;
}

// Fills the same members and services as LoadMerge, but from the store alone and with nothing to
// compare. It ends by pushing the result out, so everything the push reads must be set before
// that.
void PlayerInfo::LoadLocal() {
  FuelTicketController* fuel = FuelTicketController::instance;
  DRController* calendar = DRController::instance;

  // The device name stands in when no username is stored. Either way the name is cleaned and not
  // empty, which GetAllInfoAsString needs during the push below.
  username = StorableName(ProgressStore::GetString("username", DefaultUsername()));
  if (fuel) fuel->fuel_MP = ProgressStore::GetInt("MP_fuel", fuel->fuel_MP_Max);
  money = ProgressStore::GetInt("MP_money", 0);
  gold = ProgressStore::GetInt("MP_gold", 0);
  isCanChangeUsernameFree = ProgressStore::GetBool("isCanChangeUsernameFree", true);
  isAvailableMP = ProgressStore::GetBool("accessMP", false);
  if (LeagueController::instance) LeagueController::instance->myLeagueSeason = std::max(-1, ProgressStore::GetInt("myLeagueSeason", -1));
  ShowUnlockOffer();

  currentCar_MP = StoredCarIndex();
  // The second check is needed because StoredCarIndex answers 0 even for a missing or empty car
  // list, where Cars[0] would be out of range.
  if (IsCarIndex(currentCar_MP)) GetCarProgress(AllData::Instance->Cars[static_cast<size_t>(currentCar_MP)]->displayName, true);

  LoadCrates("");
  LoadDrivers("");
  LoadAnimations("");
  LoadAvatars("");
  LoadEmojis("");
  LoadAndSaveCars("");

  if (calendar) {
    calendar->rewardCurr = ProgressStore::GetInt("rewardCurr", 0);
    calendar->LoadData();
  } else {
    Log::Error("PlayerInfo: no daily reward calendar");
  }
  if (LocationsController::instance) {
    LocationsController::instance->LoadData("", "");
  } else {
    Log::Error("PlayerInfo: no locations service");
  }
  if (fuel) fuel->SetFuelByTimeStamp();
  if (UI_Garage_controller::instance) UI_Garage_controller::instance->UpdateMPText();
  // The push asks for the profile text again; the name is set by now, so it is
  // written rather than reloaded.
  DataForCloudSaveController::UpdateData();
  if (LoginServicesController::instance) LoginServicesController::instance->SaveToCloud();
  // Code that runs during the push above still sees the earlier value of isLoaded.
  isLoaded = true;
}

// Takes just the worn avatar from a rival's profile text and hands it to the league service. Each
// early return leaves the avatar shown there as it was.
void PlayerInfo::LoadAvatarsOtherPlayer(const std::string& textIn) {
  if (textIn.empty()) {
    Log::Error("У другого игрока нет данных");
    return;
  }
  const P text = P::Parse(textIn);
  if (text.Text(P::Name).empty()) {
    Log::Error("У другого игрока пустое имя");
    return;
  }
  if (text.Count() < 10) {
    Log::Error("У другого игрока маловато данных");
    return;
  }
  // The rival's own list, read alone: nothing local is read or written.
  const auto theirs = CollectibleList<AvatarFamily>::Parse(text.Text(P::Avatars));
  std::shared_ptr<AvatarData> avatar;
  // The first selected entry decides; later ones are not looked at.
  for (const auto& r : theirs) {
    if (r->IsSelected()) {
      avatar = r->avatarData;
      break;
    }
  }
  // A rival who wears no avatar leaves the one shown unchanged.
  if (!avatar && !theirs.empty()) {
    Log::Warning("LoadAvatarsOtherPlayer: the rival wears no avatar; the shown one stays");
    return;
  }
  // A list with entries has already returned above, so this is reached only when the list parsed
  // to nothing.
  if (!avatar) {
    Log::Warning("LoadAvatarsOtherPlayer: the rival's avatar list holds no known avatar");
    return;
  }
  if (LeagueController::instance) {
    LeagueController::instance->playerAvatar = avatar;
  } else {
    Log::Warning("LoadAvatarsOtherPlayer: no league service");
  }
}
