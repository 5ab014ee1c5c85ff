#pragma once
// The owned-collectible lists of the profile (drivers, animations, avatars,
// emojis) share one shape, so one template serves the four. A family names its
// record and definition types, its store key, its list in PlayerInfo and its
// registry lookups; CollectibleList<Family> does the rest.
//
// CollectibleListString: the items in list order, each "name,state", joined by
// single blanks. The default list is the registry's first definition of the
// family, selected ("name,1").

#include "core/AnimationInfo.h"
#include "core/AvatarInfo.h"
#include "core/DriverInfo.h"
#include "core/EmojiInfo.h"

#include <memory>
#include <string>
#include <vector>

struct DriverFamily {
  using Info = DriverInfo;
  using Data = DriverData;
  static constexpr const char* storeKey = "Drivers";
  static std::vector<std::shared_ptr<Info>>& List();
  static std::shared_ptr<Data> Find(const std::string& name);  // registry lookup
  static std::shared_ptr<Data> First();                        // registry's first, or null
  static const std::string& Name(const Info& info) { return info.driverName; }
  static const std::shared_ptr<Data>& Definition(const Info& info) { return info.driverData; }
};

struct AnimationFamily {
  using Info = AnimationInfo;
  using Data = AnimationData;
  static constexpr const char* storeKey = "Animations";
  static std::vector<std::shared_ptr<Info>>& List();
  static std::shared_ptr<Data> Find(const std::string& name);
  static std::shared_ptr<Data> First();
  static const std::string& Name(const Info& info) { return info.animationName; }
  static const std::shared_ptr<Data>& Definition(const Info& info) { return info.animationData; }
};

struct AvatarFamily {
  using Info = AvatarInfo;
  using Data = AvatarData;
  static constexpr const char* storeKey = "Avatars";
  static std::vector<std::shared_ptr<Info>>& List();
  static std::shared_ptr<Data> Find(const std::string& name);
  static std::shared_ptr<Data> First();
  static const std::string& Name(const Info& info) { return info.avatarName; }
  static const std::shared_ptr<Data>& Definition(const Info& info) { return info.avatarData; }
};

struct EmojiFamily {
  using Info = EmojiInfo;
  using Data = EmojiData;
  static constexpr const char* storeKey = "Emojis";
  static std::vector<std::shared_ptr<Info>>& List();
  static std::shared_ptr<Data> Find(const std::string& name);
  static std::shared_ptr<Data> First();
  static const std::string& Name(const Info& info) { return info.emojiName; }
  static const std::shared_ptr<Data>& Definition(const Info& info) { return info.emojiData; }
};

template <class Family>
class CollectibleList {
 public:
  using Info = typename Family::Info;
  using Data = typename Family::Data;
  using Records = std::vector<std::shared_ptr<Info>>;

  // Rebuilds the family's list from `text`, or from the store when it is empty;
  // the stored list wins when it has more items (equal counts: the text).
  static void Load(const std::string& text);
  static void Save();
  static std::string AsString();
  static std::string DefaultText();
  // Items of a CollectibleListString; items without "," or of names the
  // registry does not know, and repeats of a name, are logged and left out.
  static Records Parse(const std::string& text);

  static void Add(const std::shared_ptr<Data>& data, bool isCanSelect);
  static void Select(const Info& info);  // the only selected one; stores the list
  static std::shared_ptr<Info> Get(const std::string& name);
  static std::shared_ptr<Info> Current();  // first selected, or null

  // Record operations behind DeleteDriver / SelectDriver and their sisters.
  static void TakeOff(Info& info, bool isNeedSelectFirst, bool isNeedSave);
  static void PutOn(Info& info, bool isNeedSave);

  // Texts shorter than this count as missing.
  static constexpr size_t minStoredLength = 3;
};

extern template class CollectibleList<DriverFamily>;
extern template class CollectibleList<AnimationFamily>;
extern template class CollectibleList<AvatarFamily>;
extern template class CollectibleList<EmojiFamily>;
