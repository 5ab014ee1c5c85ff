#pragma once
// The crate screen of the multiplayer menu: the player's crates (the first of
// each size), the selected crate with its recovery timer or its free crates
// left today, what it may hold, and the buttons to open it, buy one or five, or
// get a free Small crate for an advert. Opening shows a 3D crate tapped open,
// then one reward per tap from the last rolled to the first, then the list of
// all of them, granted together with the crate spent.

#include "platform/engine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CrateInfo;
class Image;
class Text;
class UIMP_ChanceReward;
class UIMP_CrateListItem;
class UIMP_CrateRewardOne;
class crateController;

class UIMP_Crates : public Component {
 public:
  static inline Ref<UIMP_Crates> instance;

  UIMP_Crates();
  ~UIMP_Crates() override;
  void Describe(FieldVisitor& f) override;
  void OnEnable() override;
  void Update() override;

  // --- windows ---
  Ref<GameObject> window_CrateMainMenu, window_CrateReward, window_CreateListRewards;
  // --- crate view ---
  Ref<Text> txt_ViewCrate_Name, txt_ViewCrate_Timer, txt_ViewCrate_FreeCrates;
  Ref<Image> img_ViewCrate_Icon;
  Ref<GameObject> go_Timer, go_FreeCrates;
  std::vector<Ref<GameObject>> viewCrateObjs;
  // --- crate list and possible rewards ---
  Ref<Transform> trParent_CrateList, trParent_ChanceRewards;
  std::vector<Ref<UIMP_CrateListItem>> list_crateItems;
  std::vector<Ref<UIMP_ChanceReward>> list_ChanceRewards;
  int crateItemID_temp = 0;
  // --- buttons ---
  Ref<GameObject> btn_Open, btn_GetAds, btn_Buy1, btn_Buy5;
  Ref<GameObject> img_Buy1_Icon_Gold, img_Buy1_Icon_Money, img_Buy5_Icon_Gold, img_Buy5_Icon_Money;
  Ref<Text> txt_Buy1_Price, txt_Buy5_Price;
  // --- reveal ---
  Ref<crateController> cc;
  Ref<Transform> spawnCrateObj, rewardPanel, listRewardPanel;
  Ref<GameObject> cam_Crate, cam_Car, tapToOpen, tapToGetReward, tapToContinue;
  Ref<Text> counterRewardText;
  int countReward = 0;
  Ref<UIMP_CrateRewardOne> rewardOne;  // the reward on show
  std::vector<Ref<GameObject>> listRows;
  // --- templates ---
  std::string listItemTemplate, chanceRewardTemplate, crateTemplate, rewardOneTemplate, rewardRowTemplate;

  std::shared_ptr<CrateInfo> crateInfo;  // the selected crate's record

  // --- operations ---
  void ResetWindow();
  void SetupCrateList();
  void Click_Crate(UIMP_CrateListItem* item, bool isSelectByID);
  void SetupCrateView();
  void SetupChanceRewards();
  void SetupBtns();
  void Click_Open();
  void Click_Buy1();
  void Click_Buy5();
  void Click_GetAD();
  void Tap_Crate();
  void ReturnToCrateMainMenu();
  // The frame step of the selected crate's timer and its recovery.
  void Tick();

 private:
  void Buy(int priceMoney, int priceGold, int count, const std::string& goldReason);
  void AddAndRefresh(int count, bool isFree, bool isAD);
  void RewardAD();
  void SetupRewardView();
  void SpawnCrate();
  void AddRewardToList();
  UIMP_CrateListItem* ItemAt(int index) const;

  int64_t recoveryHandled = -1;  // the recovery end already turned into a crate
  bool granted = false;          // this opening's rewards are granted
};
