#pragma once
// One item of the free-stuff window: the free one, or an advert item at its
// place in the track. Covered while not yet reachable, ticked once taken.

#include "platform/engine.h"
#include "rewards/RewardItemForm.h"

#include <memory>
#include <vector>

class CrateData_Item;
class Image;
class Text;

class UI_StuffItem : public Component {
 public:
  UI_StuffItem();
  void Describe(FieldVisitor& f) override;
  // Resolves the designer's reward; an item without craft or car opens the roulette.
  void Awake() override;

  int itemID = 0;   // place among the advert items, from 0
  bool isFree = false;
  RewardItemForm rewardForm;  // "reward" in content
  std::shared_ptr<CrateData_Item> reward;
  Ref<Image> icon;
  Ref<Text> txt_Num;
  Ref<GameObject> btnGet, btnGot;
  std::vector<Ref<GameObject>> notActive;

  void Setup();
  // The item's button: asks the free-stuff service to take it.
  void Click_AD();

 private:
  void Resolve();
  bool resolved = false;
};
