#pragma once
// One disk or tyre of the garage's wheel window: tapping it previews the model on
// the garage car (and equips it when owned); its buy button buys it for coins.

#include "platform/engine.h"

#include <string>

class Image;
class Text;

class ItemListWheelsTires : public Component {
 public:
  void Describe(FieldVisitor& f) override;

  // --- designer fields ---
  Ref<Image> icon;
  Ref<Text> priceText;
  Ref<GameObject> buttonBuy;

  // --- set by the window ---
  int count = 0;  // the item's index
  int type = 0;   // 0 disk, 1 tyre
  int price = 0;

  // The store key of this item's flag and of the equipped index, for car prefix `c`.
  std::string FlagKey(const std::string& c) const;
  std::string EquippedKey(const std::string& c) const;
  bool Owned(const std::string& c) const;

  void Set();
  void Buy();
};
