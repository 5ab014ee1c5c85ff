#pragma once
// The chest roulette window: after a run (the level's result screen) or from the
// free-stuff track in the garage (`isGarageRoulette`). Open builds the strip,
// Spin slides the 90-cell list to the winning cell, and after the slide the
// winning cell is shown and granted. The first run chest a player ever opens is
// free, later ones are opened for a rewarded advert ("chest_pve_open"). Closing
// it leaves the level. Registered in `instance` while its scene is loaded.

#include "platform/engine.h"
#include "platform/ui.h"

#include <functional>
#include <string>

struct RouletteItem;

// One cell of the strip (data/templates/RouletteCell.json).
class UI_RouletteItem : public ListViewCell {
 public:
  Ref<Image> img;
  Ref<Text> txt;
  void SetData(const RouletteItem& item);
  void Describe(FieldVisitor& f) override;
};

class UI_Roulette : public Component, public ListViewDelegate {
 public:
  static inline Ref<UI_Roulette> instance;

  UI_Roulette();
  ~UI_Roulette() override;
  UI_Roulette(const UI_Roulette&) = delete;
  UI_Roulette& operator=(const UI_Roulette&) = delete;
  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // --- designer fields ---
  bool isGarageRoulette = false;
  Ref<RecyclingListView> list;  // the strip, one cell per item ("Item " + index)
  std::string cellTemplate = "RouletteCell";
  float cellSize = 200;
  Ease hScrollerTweenType = Ease::InOutSine;
  float hScrollerTweenTime = 5.0f;
  Ref<GameObject> go_OpenBox, go_Roulette, go_RouletteBtnSpin, go_Reward;
  Ref<Image> img_progress, img_Reward;
  Ref<Text> txt_Reward;
  Ref<GameObject> buttonAds, buttonClose;

  // --- the result screen hides the advert and close controls for the first, free chest ---
  bool buttonAdsShown = true;
  bool buttonCloseShown = true;
  void HideButtons();

  // Called after a chest has opened and its strip is built.
  std::function<void()> openBox;
  // How the window leaves the level; absent: the result screen's menu-with-next-level road.
  std::function<void()> leaveLevel;

  static constexpr const char* kPlacement = "chest_pve_open";

  // Opens the first chest free, later ones after the rewarded advert.
  void Click_OpenBox();
  void Click_CloseBox();
  // The rewarded advert paid: open the chest.
  void ADReward();
  void Spin();
  // Shows and grants the winning cell (once per spin).
  void GetReward();
  bool RewardPending() const { return rewardPending; }

  int boxesOpened = 0;

  // --- the strip's cells: one per item of the chest ---
  int GetNumberOfCells(RecyclingListView& view) override;
  float GetCellViewSize(RecyclingListView& view, int dataIndex) override;
  ListViewCell* GetCellView(RecyclingListView& view, int dataIndex, int cellIndex) override;

 private:
  void OpenBox();
  void ShowProgress(bool fullWhenZero);
  bool rewardPending = false;
};
