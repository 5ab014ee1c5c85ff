#pragma once
// The pre-run window of the menu: a page of three drawn boosters (one taken for a
// rewarded advert), then a page of trails (the first two a player takes are
// free, later ones cost an advert); its last button loads the location.
// A row (UI_BonusItem) offers one booster or one trail.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <string>
#include <vector>

class GameObject;
class Image;
class Text;
class Transform;
struct Trail;

class UI_BonusItem : public Component {
 public:
  Ref<Image> icon;
  Ref<Text> txt;
  int bonus = -1;  // index into BonusController::bonusesData; -1: a trail row
  int trail = -1;  // index into BonusController::trails
  Ref<GameObject> btnAD, btnFree;

  void Describe(FieldVisitor& f) override;
  // Takes the row's booster or trail; a row without a picture does nothing.
  void Click();
};

class UI_Bonus : public Component {
 public:
  // Registered from construction: the window starts hidden.
  static inline Ref<UI_Bonus> instance;
  static constexpr const char* kBoosterPlacement = "rew_booster_Bonus";
  static constexpr const char* kTrailPlacement = "rew_trail_Trail";

  UI_Bonus();
  ~UI_Bonus() override;
  void Describe(FieldVisitor& f) override;
  void OnEnable() override;

  // --- designer fields ---
  Ref<GameObject> windowBonus, windowTrail;
  std::string rowTemplate = "BonusRow";
  Ref<Transform> itemsParent, itemsParentTrails;
  Ref<GameObject> go_AllBonuses, go_CurrBonus, go_AllTrails, go_CurrTrail;
  Ref<Image> currBonusIcon, currTrailIcon;
  Ref<Text> currBonusTxt, currTrailTxt;

  // --- state ---
  std::vector<Ref<UI_BonusItem>> items, itemsTrails;
  int currBonus = -1, currTrail = -1;  // the rows last tapped

  // The booster page: rows rebuilt after a new draw; the page's other parts keep
  // the state they were left in.
  void SetupBoosters();
  void Click_GetBonus(int bonus);
  void GetReward();
  void Click_OK_Bonus();
  void SetupTrails();
  void Click_GetTrail(int trail);
  void GetRewardTrail();
  void Click_OK_Trail();

 private:
  // Subscribes `handler` to the advert's reward once; it pays only while the
  // advert asked is this handler's own placement.
  void RequestAdvert(const char* placement, const char* key, void (UI_Bonus::*handler)());
  Ref<UI_BonusItem> MakeRow(Transform* parent);
};
