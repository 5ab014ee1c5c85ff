/*
 * Keeps the owned items of four families by one set of rules, while the lists themselves live in
 * PlayerInfo. Load parses text into records through the registry in AllData, Add and Select change
 * them, and Save writes them to ProgressStore. The registry must be up before Load, since names it
 * cannot look up are left out. Some changes store themselves and others wait for a Save.
 */
#include "core/CollectibleList.h"

#include "core/AllData.h"
#include "core/PlayerInfo.h"
#include "core/TextTokens.h"
#include "core/stores/ProgressStore.h"
#include "platform/log.h"

namespace {
template <typename T>
std::shared_ptr<T> FirstOf(const std::vector<std::shared_ptr<T>>& list) {
  return list.empty() ? nullptr : list.front();
}
}  // namespace

// Returns the profile's own vector by reference, so what CollectibleList does to it shows at once
// through PlayerInfo.
std::vector<std::shared_ptr<DriverInfo>>& DriverFamily::List() { return PlayerInfo::drivers; }
std::shared_ptr<DriverData> DriverFamily::Find(const std::string& name) {
  return AllData::Instance ? AllData::Instance->GetDriver(name) : nullptr;
}
std::shared_ptr<DriverData> DriverFamily::First() {
  return AllData::Instance ? FirstOf(AllData::Instance->Drivers) : nullptr;
}

std::vector<std::shared_ptr<AnimationInfo>>& AnimationFamily::List() { return PlayerInfo::animations; }
std::shared_ptr<AnimationData> AnimationFamily::Find(const std::string& name) {
  return AllData::Instance ? AllData::Instance->GetAnimation(name) : nullptr;
}
std::shared_ptr<AnimationData> AnimationFamily::First() {
  return AllData::Instance ? FirstOf(AllData::Instance->Animations) : nullptr;
}

std::vector<std::shared_ptr<AvatarInfo>>& AvatarFamily::List() { return PlayerInfo::avatars; }
std::shared_ptr<AvatarData> AvatarFamily::Find(const std::string& name) {
  return AllData::Instance ? AllData::Instance->GetAvatar(name) : nullptr;
}
std::shared_ptr<AvatarData> AvatarFamily::First() {
  return AllData::Instance ? FirstOf(AllData::Instance->Avatars) : nullptr;
}

std::vector<std::shared_ptr<EmojiInfo>>& EmojiFamily::List() { return PlayerInfo::emojis; }
std::shared_ptr<EmojiData> EmojiFamily::Find(const std::string& name) {
  return AllData::Instance ? AllData::Instance->GetEmoji(name) : nullptr;
}
std::shared_ptr<EmojiData> EmojiFamily::First() {
  return AllData::Instance ? FirstOf(AllData::Instance->Emojis) : nullptr;
}

// Empty when there is no registry or it holds no definition, which leaves a new profile with an
// empty list.
template <class Family>
std::string CollectibleList<Family>::DefaultText() {
  auto first = Family::First();
  return first ? first->displayName + ",1" : "";
}

// With A, B and D known, "A,1 B,0 C D,x A,0" gives A selected and B and D owned: C has no state, x
// is not 1, and the second A is a repeat.
template <class Family>
typename CollectibleList<Family>::Records CollectibleList<Family>::Parse(const std::string& text) {
  Records records;
  if (text.empty()) return records;
  for (const std::string& item : TextTokens::Split(text, ' ')) {
    if (item.empty()) continue;  // doubled blanks
    std::vector<std::string> parts = TextTokens::Split(item, ',');
    if (parts.size() < 2) {
      Log::Warning("{}: item \"{}\" has no state, left out", Family::storeKey, item);
      continue;
    }
    auto data = Family::Find(parts[0]);
    if (!data) {
      Log::Warning("{}: unknown item \"{}\" left out", Family::storeKey, parts[0]);
      continue;
    }
    bool repeated = false;
    for (const auto& r : records) repeated = repeated || Family::Name(*r) == parts[0];
    if (repeated) {
      Log::Warning("{}: item \"{}\" listed twice, the repeat left out", Family::storeKey, parts[0]);
      continue;
    }
    // Only 1 means selected; anything else (garbage included) reads as owned.
    int state = TextTokens::IntOr(parts[1], 0) == 1 ? 1 : 0;
    records.push_back(std::make_shared<Info>(data, state));
  }
  return records;
}

// When text is passed, the resulting list stays in memory until a Save; when it is empty, the
// stored or default text is written back at once.
template <class Family>
void CollectibleList<Family>::Load(const std::string& text) {
  Records& list = Family::List();
  list.clear();
  const std::string def = DefaultText();
  std::string given = text;
  if (given.empty()) {
    std::string stored = ProgressStore::GetString(Family::storeKey, def);
    // The shortest usable item, a one-letter name with its state such as "X,1", has three
    // characters.
    if (stored.size() < minStoredLength) stored = def;
    ProgressStore::SetString(Family::storeKey, stored);
    ProgressStore::Save();
    given = stored;
  }
  Log::Debug("Load {}: {}", Family::storeKey, given);
  std::string stored = ProgressStore::GetString(Family::storeKey, def);
  // Items are counted after parsing, so unknown or repeated ones lend no weight. "A,1" given
  // against a stored "A,1 B,0" is 1 < 2, and the stored list is taken whole, without merging.
  Records fromGiven = Parse(given);
  Records fromStore = stored.size() < minStoredLength ? Records{} : Parse(stored);
  // The local list wins only when it holds more items; ties go to the given text.
  list = fromGiven.size() < fromStore.size() ? std::move(fromStore) : std::move(fromGiven);
}

template <class Family>
std::string CollectibleList<Family>::AsString() {
  std::vector<std::string> items;
  for (const auto& r : Family::List()) items.push_back(r->GetInfoAsString());
  return TextTokens::Join(items, " ");
}

template <class Family>
void CollectibleList<Family>::Save() {
  std::string text = AsString();
  ProgressStore::SetString(Family::storeKey, text);
  ProgressStore::Save();
  Log::Debug("Save {}: {}", Family::storeKey, text);
}

// A name already in the list is left as it is, not even selected. A new record is stored only
// through Select, so with isCanSelect false the caller must Save.
template <class Family>
void CollectibleList<Family>::Add(const std::shared_ptr<Data>& data, bool isCanSelect) {
  if (!data) {
    Log::Warning("{}: nothing to add", Family::storeKey);
    return;
  }
  Records& list = Family::List();
  for (const auto& r : list) {
    const auto& def = Family::Definition(*r);
    if (def && def->displayName == data->displayName) return;
  }
  auto record = std::make_shared<Info>(data, 0);
  list.push_back(record);
  if (isCanSelect) Select(*record);
}

template <class Family>
void CollectibleList<Family>::Select(const Info& info) {
  // Copy the name first: `info` may be one of the records changed below.
  const std::string name = Family::Name(info);
  // Both calls skip their own save, so the one Save after the loop stores the finished selection.
  // If no record has the name, all end up off.
  for (const auto& r : Family::List()) {
    if (Family::Name(*r) == name) {
      PutOn(*r, false);
    } else {
      TakeOff(*r, false, false);
    }
  }
  Save();
}

template <class Family>
std::shared_ptr<typename Family::Info> CollectibleList<Family>::Get(const std::string& name) {
  for (const auto& r : Family::List()) {
    if (Family::Name(*r) == name) return r;
  }
  return nullptr;
}

template <class Family>
std::shared_ptr<typename Family::Info> CollectibleList<Family>::Current() {
  for (const auto& r : Family::List()) {
    if (r->IsSelected()) return r;
  }
  return nullptr;
}

// Switching on the first record stores the list even when isNeedSave is false. If info is itself
// the first record, it ends selected again.
template <class Family>
void CollectibleList<Family>::TakeOff(Info& info, bool isNeedSelectFirst, bool isNeedSave) {
  info.state = 0;
  Records& list = Family::List();
  if (isNeedSelectFirst && !list.empty()) PutOn(*list.front(), true);
  if (isNeedSave) Save();
}

// Leaves the other records alone; Select is what keeps a single item on.
template <class Family>
void CollectibleList<Family>::PutOn(Info& info, bool isNeedSave) {
  info.state = 1;
  if (isNeedSave) Save();
}

// The template bodies are visible only here, so a new family needs its own instantiation here or
// its users fail to link.
template class CollectibleList<DriverFamily>;
template class CollectibleList<AnimationFamily>;
template class CollectibleList<AvatarFamily>;
template class CollectibleList<EmojiFamily>;
