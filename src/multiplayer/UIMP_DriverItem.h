#pragma once
// One entry of the drivers, animations or emoji window: the definition, the
// player's record of it (none while not owned), its icon and name, and the
// selected, not-owned and clicked marks.

#include "platform/engine.h"

#include <memory>
#include <string>

class AnimationData;
class AnimationInfo;
class DriverData;
class DriverInfo;
class EmojiData;
class EmojiInfo;
class Image;
class Text;

class UIMP_DriverItem : public Component {
 public:
  void Describe(FieldVisitor& f) override;

  Ref<Image> img_Icon;
  Ref<Text> txt_Name;
  Ref<GameObject> go_Selected, go_Lock, go_SelectedBtn;

  // The entry: one pair is set.
  std::shared_ptr<DriverData> driverData;
  std::shared_ptr<DriverInfo> driverInfo;
  std::shared_ptr<AnimationData> animationData;
  std::shared_ptr<AnimationInfo> animationInfo;
  std::shared_ptr<EmojiData> emojiData;
  std::shared_ptr<EmojiInfo> emojiInfo;

  // --- the entry, whichever kind it is ---
  std::string Name() const;
  int PriceGold() const;
  int PriceMoney() const;
  bool IsOwned() const;
  bool IsSelected() const;
  // Icon, name and the two marks from the entry.
  void Fill();

  // The tap: the window shown last takes it.
  void Click();
};
