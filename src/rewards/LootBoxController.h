#pragma once
// The garage's five loot boxes. Each box opens once a day with a key and pays
// one random reward: single-player money, experience, or a disk or tyre of a
// car or a truck. A new day of the month on the device's calendar closes every
// box and tops the keys up to one; a rewarded advert adds a key, another closes
// all five boxes again. The state lives in the progress store ("keys",
// "lootBoxDay", "lootBox0".."lootBox4") and follows the device clock.

#include "platform/engine.h"

#include <string>
#include <vector>

class Text;
class Image;
class Panel;

// One box's pair of views: shown once opened today, shown while closed.
struct LootBox {
  Ref<GameObject> open;
  Ref<GameObject> close;
  void Describe(FieldVisitor& f);
};

class LootBoxController : public Component {
 public:
  static constexpr int kBoxes = 5;
  static constexpr int kNeverReset = 50;  // "lootBoxDay" before the first reset

  // --- designer fields ---
  Ref<GameObject> rewardGold, rewardExp, rewardDisk;
  Ref<Text> textGold, textExp, textTiresDisks;
  Ref<Image> diskTireIcon;
  Ref<GameObject> rewardPanel;
  std::string motion_name;
  Ref<Panel> UI_Motion;
  Ref<Panel> notKey;
  Ref<GameObject> bGetKey;
  Ref<Text> textKeys;
  std::vector<std::string> cars;    // template names of the cars whose disks and tyres can be won
  std::vector<std::string> trucks;  // template names of the trucks whose tyres can be won
  std::vector<LootBox> lootBoxes;
  std::vector<std::string> disks, tires, tiresTruck;  // icons by index

  // --- state ---
  int countKeys = 1;
  bool closeCrate[kBoxes] = {};
  std::string lastMotion;  // the name of the last motion opened

  ~LootBoxController() override;
  void Describe(FieldVisitor& f) override;
  // Each opening of the window reads the keys and runs the daily check, so a
  // window left in the hub meets the new day when it is opened again.
  void OnEnable() override;

  // The daily reset on a new device day of the month, then the box views.
  void GetStatusCrate();
  // Box i (0..4): spends a key and pays; with no key the no-key panel opens.
  void OpenLootBox(int i);
  // Pays box outcome `outcome` (0 money, 1 experience, 2 tyre, 3 disk, 4 truck tyre).
  void GiveOutcome(int outcome);
  // Rewarded adverts: all boxes closed again, or one more key.
  void RefreshBox();
  void GetKey();
  void Refresh();
  void get();

 private:
  void ShowKeys();
  void ShowOnly(GameObject* panel);
  // A wheel part of a random car of `from`; false (logged) when there is none to draw.
  bool GiveWheelPart(const std::vector<std::string>& from, const std::vector<std::string>& icons, bool disk,
                     const char* what);
  void WatchAdvert(const char* handler, void (LootBoxController::*paid)());
};
