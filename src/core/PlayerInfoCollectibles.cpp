// PlayerInfo: the owned crates and the four collectible lists.

#include "core/AllData.h"
#include "core/CollectibleList.h"
#include "core/PlayerInfo.h"
#include "core/ProfileClock.h"
#include "core/TextTokens.h"
#include "core/TimeStamp.h"
#include "core/stores/ProgressStore.h"
#include "platform/log.h"
#include "rewards/CrateData.h"

#include <fmt/format.h>

// --- crates ---

std::string PlayerInfo::DefaultCratesText() {
  AllData* all = AllData::Instance;
  // Without a registry or crate kinds there is no default. LoadCrates then stores the empty text,
  // and its length check tries for a default again at the next load from the store.
  if (all == nullptr || all->Crates.empty()) return "";
  const auto& c = all->Crates;
  // Each item is name, time stamp, count, free time stamp and free count, in the order LoadCrates
  // reads by index. Names go in as they are, so a crate name must hold neither a space nor a
  // comma.
  std::vector<std::string> items;
  // The first kind starts with its free openings full, refilled a day from now.
  items.push_back(fmt::format("{},0,1,{},{}", c[0]->crateName, ProfileClock::GameNow() + 86400, c[0]->numFree_Max));
  // Stops after the third kind: with five kinds only indexes 1 and 2 are added here, with two
  // kinds only index 1. These start with one crate and no free openings.
  for (size_t i = 1; i < c.size() && i < 3; ++i) items.push_back(c[i]->crateName + ",0,1,0,0");
  return TextTokens::Join(items, " ");
}

// Rebuilds the list from the given text, or from the store when the text is empty. Bad items are
// dropped one by one and do not stop the rest. A given text is not written to the store here
// unless creating a crate refreshed it, so a caller that wants it kept must call SaveCrates.
void PlayerInfo::LoadCrates(const std::string& text) {
  crates.clear();
  // The copy may be replaced by the stored text, while the parameter stays untouched: later checks
  // use it to tell a caller's text from the store's own.
  std::string given = text;
  if (given.empty()) {
    std::string stored = ProgressStore::GetString("Crates", "");
    // Even the shortest usable item, such as "a,0,1,0,0", is longer than two characters, so this
    // discards no real list.
    if (stored.size() < 3) stored = DefaultCratesText();
    ProgressStore::SetString("Crates", stored);
    ProgressStore::Save();
    given = stored;
  }
  Log::Debug("Load Crates: {}", given);
  bool refreshed = false;
  for (const std::string& item : TextTokens::Split(given, ' ')) {
    if (item.empty()) continue;
    std::vector<std::string> f = TextTokens::Split(item, ',');
    // Fields beyond the fifth are accepted and ignored.
    if (f.size() < 5) {
      Log::Warning("Crates: item \"{}\" has {} fields, 5 needed; left out", item, f.size());
      continue;
    }
    auto data = AllData::Instance ? AllData::Instance->GetCrate(f[0]) : nullptr;
    if (!data) {
      Log::Warning("Crates: unknown crate \"{}\" left out", f[0]);
      continue;
    }
    // Searches the list being built, which is why it is cleared at the top: the first mention of a
    // crate wins.
    if (GetCreate(f[0])) {
      Log::Warning("Crates: crate \"{}\" listed twice, the repeat left out", f[0]);
      continue;
    }
    auto timeStamp = TextTokens::ParseLong(f[1]);
    auto num = TextTokens::ParseInt(f[2]);
    auto timeStampFree = TextTokens::ParseLong(f[3]);
    auto numFree = TextTokens::ParseInt(f[4]);
    // One unreadable number drops the whole item, so the dereferences below always have a value.
    if (!timeStamp || !num || !timeStampFree || !numFree) {
      Log::Warning("Crates: item \"{}\" has a bad number; left out", item);
      continue;
    }
    // A timer outside the game's times keeps the stored crate's one, whatever it
    // is (0 without a stored crate).
    if (!text.empty() && (!TimeStamp::IsPlausible(*timeStamp) || !TimeStamp::IsPlausible(*timeStampFree))) {
      Log::Warning("Crates: item \"{}\" has a time that is not of this game; the stored timer", item);
      std::vector<std::string> local;
      // SaveCrates runs only after the loop, so this reads the list stored before the given text.
      // The five-field check keeps indexes 1 and 3 valid.
      for (const std::string& storedItem : TextTokens::Split(ProgressStore::GetString("Crates", ""), ' ')) {
        std::vector<std::string> s = TextTokens::Split(storedItem, ',');
        if (s.size() >= 5 && s[0] == f[0]) local = std::move(s);
      }
      // Also gives 0 when the stored field does not read as a number.
      const auto storedStamp = [&](size_t i) {
        const auto v = local.empty() ? std::nullopt : TextTokens::ParseLong(local[i]);
        return v.value_or(0);
      };
      // The two stamps are judged separately, so a plausible one from the text is kept even when
      // the other is replaced.
      if (!TimeStamp::IsPlausible(*timeStamp)) timeStamp = storedStamp(1);
      if (!TimeStamp::IsPlausible(*timeStampFree)) timeStampFree = storedStamp(3);
    }
    // Negative counts become zero: "-3" is read as a number and passes the check above, then
    // enters the record as 0.
    auto info = std::make_shared<CrateInfo>(data, *timeStamp, *num < 0 ? 0 : *num, *timeStampFree,
                                            *numFree < 0 ? 0 : *numFree);
    refreshed = refreshed || info->refreshedAtCreation;
    crates.push_back(info);
  }
  // A given text with no usable crate would leave the player with none: the
  // stored list stands instead.
  if (crates.empty() && !text.empty()) {
    Log::Error("Crates: no usable crate in \"{}\"; the stored list is kept", text);
    // The nested call has an empty text, so it cannot enter this branch again. It also saves its
    // own refreshes, hence the return straight after it.
    LoadCrates("");
    return;
  }
  // The constructors' daily refreshes are stored once, with the complete list.
  if (refreshed) SaveCrates();
}

std::string PlayerInfo::GetCratesAsString() {
  std::vector<std::string> items;
  for (const auto& c : crates) items.push_back(c->GetInfoAsString());
  return TextTokens::Join(items, " ");
}

// Replaces the whole stored list with the one in memory, so the crates must be loaded first.
// Saving an empty list would make the next load from the store start from the defaults.
void PlayerInfo::SaveCrates() {
  std::string text = GetCratesAsString();
  ProgressStore::SetString("Crates", text);
  ProgressStore::Save();
  Log::Debug("Save Crates: {}", text);
}

// Returns the list's own object, not a copy, so changes made through it are included in the next
// SaveCrates. Null when the name is not in the list.
std::shared_ptr<CrateInfo> PlayerInfo::GetCreate(const std::string& crateName) {
  for (const auto& c : crates) {
    if (c->crateName == crateName) return c;
  }
  return nullptr;
}

// Works only on a kind already in the list; a missing one is logged and neither created nor saved.
void PlayerInfo::AddCrate(const CrateData& crateData) {
  Log::Debug("AddCrate: {}", crateData.crateName);
  auto info = GetCreate(crateData.crateName);
  if (!info) {
    Log::Warning("AddCrate: the player has no record of crate {}", crateData.crateName);
    return;
  }
  info->AddCrate(false, 1, false);
  SaveCrates();
}

// The argument serves only for its name: the change is made on the list's own entry, so a detached
// copy works as well. The entry itself stays in the list.
void PlayerInfo::RemoveCreate(const CrateInfo& crateInfo) {
  Log::Debug("RemoveCreate: {}", crateInfo.crateName);
  auto info = GetCreate(crateInfo.crateName);
  if (!info) {
    Log::Warning("RemoveCreate: the player has no record of crate {}", crateInfo.crateName);
    return;
  }
  info->RemoveCrate();
  SaveCrates();
}

// False for an empty list, so a call before LoadCrates finds nothing.
bool PlayerInfo::CheckAvailableCrates() {
  for (const auto& c : crates) {
    if (c->IsAvailable()) return true;
  }
  return false;
}

// --- drivers ---

void PlayerInfo::LoadDrivers(const std::string& text) { CollectibleList<DriverFamily>::Load(text); }
// The family argument is what separates the four collectible kinds, which share one template. A
// wrapper for another kind needs its own family throughout, or it would work on a different kind's
// list.
void PlayerInfo::SaveDrivers() { CollectibleList<DriverFamily>::Save(); }
std::string PlayerInfo::GetDriversAsString() { return CollectibleList<DriverFamily>::AsString(); }
void PlayerInfo::AddDriver(const std::shared_ptr<DriverData>& d, bool isCanSelect) {
  CollectibleList<DriverFamily>::Add(d, isCanSelect);
}
void PlayerInfo::SelectDriver(const DriverInfo& info) { CollectibleList<DriverFamily>::Select(info); }
std::shared_ptr<DriverInfo> PlayerInfo::GetDriver(const std::string& name) {
  return CollectibleList<DriverFamily>::Get(name);
}
// Hands back the template's answer as it is; of the four current getters, only the avatar one adds
// a load and a fallback.
std::shared_ptr<DriverInfo> PlayerInfo::GetDriverCurrent() { return CollectibleList<DriverFamily>::Current(); }

// --- animations ---

void PlayerInfo::LoadAnimations(const std::string& text) { CollectibleList<AnimationFamily>::Load(text); }
void PlayerInfo::SaveAnimations() { CollectibleList<AnimationFamily>::Save(); }
std::string PlayerInfo::GetAnimationsAsString() { return CollectibleList<AnimationFamily>::AsString(); }
void PlayerInfo::AddAnimation(const std::shared_ptr<AnimationData>& d, bool isCanSelect) {
  CollectibleList<AnimationFamily>::Add(d, isCanSelect);
}
void PlayerInfo::SelectAnimation(const AnimationInfo& info) { CollectibleList<AnimationFamily>::Select(info); }
std::shared_ptr<AnimationInfo> PlayerInfo::GetAnimation(const std::string& name) {
  return CollectibleList<AnimationFamily>::Get(name);
}
std::shared_ptr<AnimationInfo> PlayerInfo::GetAnimationCurrent() {
  return CollectibleList<AnimationFamily>::Current();
}

// --- avatars ---

void PlayerInfo::LoadAvatars(const std::string& text) { CollectibleList<AvatarFamily>::Load(text); }
void PlayerInfo::SaveAvatars() { CollectibleList<AvatarFamily>::Save(); }
std::string PlayerInfo::GetAvatarsAsString() { return CollectibleList<AvatarFamily>::AsString(); }
void PlayerInfo::AddAvatar(const std::shared_ptr<AvatarData>& d, bool isCanSelect) {
  CollectibleList<AvatarFamily>::Add(d, isCanSelect);
}
void PlayerInfo::SelectAvatar(const AvatarInfo& info) { CollectibleList<AvatarFamily>::Select(info); }
std::shared_ptr<AvatarInfo> PlayerInfo::GetAvatar(const std::string& name) {
  return CollectibleList<AvatarFamily>::Get(name);
}
std::shared_ptr<AvatarInfo> PlayerInfo::GetAvatarCurrent() {
  if (avatars.empty()) LoadAvatars("");
  auto current = CollectibleList<AvatarFamily>::Current();
  if (current) return current;
  // The list can still be empty after the load, so front() is guarded and the caller may get null.
  // Falling back to the first avatar does not select or save it.
  return avatars.empty() ? nullptr : avatars.front();
}

// --- emojis ---

void PlayerInfo::LoadEmojis(const std::string& text) { CollectibleList<EmojiFamily>::Load(text); }
void PlayerInfo::SaveEmojis() { CollectibleList<EmojiFamily>::Save(); }
std::string PlayerInfo::GetEmojisAsString() { return CollectibleList<EmojiFamily>::AsString(); }
void PlayerInfo::AddEmoji(const std::shared_ptr<EmojiData>& d, bool isCanSelect) {
  CollectibleList<EmojiFamily>::Add(d, isCanSelect);
}
void PlayerInfo::SelectEmoji(const EmojiInfo& info) { CollectibleList<EmojiFamily>::Select(info); }
std::shared_ptr<EmojiInfo> PlayerInfo::GetEmoji(const std::string& name) {
  return CollectibleList<EmojiFamily>::Get(name);
}
std::shared_ptr<EmojiInfo> PlayerInfo::GetEmojiCurrent() { return CollectibleList<EmojiFamily>::Current(); }
