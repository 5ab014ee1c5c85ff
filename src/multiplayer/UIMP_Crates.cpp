/*
 * Runs the crate screen: choosing a crate, watching its timer, buying more or earning one with an
 * advert, and opening one tap by tap. crateInfo is the player's record of the selected crate and
 * feeds the views, while crateItemID_temp keeps its place in the list so the selection survives a
 * rebuild. Purchases and adverts end in AddAndRefresh. An opening runs from Click_Open through
 * repeated Tap_Crate calls to AddRewardToList and then ReturnToCrateMainMenu, and the crate is
 * spent only in AddRewardToList.
 */
#include "multiplayer/UIMP_Crates.h"

#include "core/Localisation.h"
#include "core/PlayerInfo.h"
#include "core/stores/ProgressStore.h"
#include "garage/UI_Garage_controller.h"
#include "multiplayer/MPMenuLinks.h"
#include "multiplayer/UIMP_CrateListItem.h"
#include "multiplayer/UIMP_MainMenu.h"
#include "multiplayer/UIMP_RewardView.h"
#include "multiplayer/crateController.h"
#include "online/AnalyticEvents.h"
#include "online/PlayfabController.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "rewards/CrateData.h"
#include "rewards/CrateData_Item.h"
#include "rewards/CrateInfo.h"
#include "shop/RewardWorking.h"

namespace {

void Show(const Ref<GameObject>& object, bool on) {
  if (object) object->SetActive(on);
}

void SetText(const Ref<Text>& label, const std::string& text) {
  if (label) label->text = text;
}

void PushSave() {
  if (PlayfabController::instance != nullptr) PlayfabController::instance->SaveDataToPlayfab();
}

void ShowMenuHead(bool on) {
  if (UIMP_MainMenu* menu = UIMP_MainMenu::instance) Show(menu->go_MP_head, on);
}

const char* TrueFalse(bool v) { return v ? "True" : "False"; }

// A reward view of type T from `templateName` under `parent`, filled from `item`.
template <class T>
T* MakeRewardView(const std::string& templateName, Transform* parent, const std::string& name,
                  const CrateData_Item& item) {
  GameObject* made = MPMenuLinks::MakeItem(templateName, parent, name);
  T* view = made != nullptr ? made->GetComponent<T>() : nullptr;
  if (made != nullptr && view == nullptr) Log::Error("UIMP_Crates: the template \"{}\" has no reward view", templateName);
  // Filled before it is returned, so callers get either a finished view or null.
  if (view != nullptr) view->Fill(item);
  return view;
}

}  // namespace

UIMP_Crates::UIMP_Crates() { instance = this; }

UIMP_Crates::~UIMP_Crates() {
  // The advert handler captures this object, so it must not outlive the screen.
  if (RewardWorking::instance) RewardWorking::instance->AdsFinished.RemoveAll(this);
  if (instance.Get() == this) instance = nullptr;
}

void UIMP_Crates::Describe(FieldVisitor& f) {
  f("window_CrateMainMenu", window_CrateMainMenu);
  f("window_CrateReward", window_CrateReward);
  f("window_CreateListRewards", window_CreateListRewards);
  f("txt_ViewCrate_Name", txt_ViewCrate_Name);
  f("img_ViewCrate_Icon", img_ViewCrate_Icon);
  f("go_Timer", go_Timer);
  f("txt_ViewCrate_Timer", txt_ViewCrate_Timer);
  f("go_FreeCrates", go_FreeCrates);
  f("txt_ViewCrate_FreeCrates", txt_ViewCrate_FreeCrates);
  f("viewCrateObjs", viewCrateObjs);
  f("trParent_CrateList", trParent_CrateList);
  f("trParent_ChanceRewards", trParent_ChanceRewards);
  f("btn_Open", btn_Open);
  f("btn_GetAds", btn_GetAds);
  f("btn_Buy1", btn_Buy1);
  f("img_Buy1_Icon_Gold", img_Buy1_Icon_Gold);
  f("img_Buy1_Icon_Money", img_Buy1_Icon_Money);
  f("txt_Buy1_Price", txt_Buy1_Price);
  f("btn_Buy5", btn_Buy5);
  f("img_Buy5_Icon_Gold", img_Buy5_Icon_Gold);
  f("img_Buy5_Icon_Money", img_Buy5_Icon_Money);
  f("txt_Buy5_Price", txt_Buy5_Price);
  f("spawnCrateObj", spawnCrateObj);
  f("cam_Crate", cam_Crate);
  f("cam_Car", cam_Car);
  f("rewardPanel", rewardPanel);
  f("listRewardPanel", listRewardPanel);
  f("tapToOpen", tapToOpen);
  f("tapToGetReward", tapToGetReward);
  f("tapToContinue", tapToContinue);
  f("counterRewardText", counterRewardText);
  f("listItemTemplate", listItemTemplate);
  f("chanceRewardTemplate", chanceRewardTemplate);
  f("crateTemplate", crateTemplate);
  f("rewardOneTemplate", rewardOneTemplate);
  f("rewardRowTemplate", rewardRowTemplate);
}

// Gives null for an index outside the list, including any index into an empty one. Click_Crate
// accepts that null, so callers may pass the result straight on.
UIMP_CrateListItem* UIMP_Crates::ItemAt(int index) const {
  if (index < 0 || index >= static_cast<int>(list_crateItems.size())) return nullptr;
  return list_crateItems[static_cast<size_t>(index)].Get();
}

void UIMP_Crates::OnEnable() {
  instance = this;
  ResetWindow();
  // The index must be set before Click_Crate, which in its select-by-index mode marks whatever
  // item crateItemID_temp points at.
  crateItemID_temp = 0;
  // With an empty list nothing is selected.
  if (UIMP_CrateListItem* first = ItemAt(0)) Click_Crate(first, true);
}

// Rebuilds the list and clears the detail area, the revealed reward and the 3D crate. It leaves
// crateInfo and crateItemID_temp alone, so callers can select the same crate again; until
// Click_Crate runs, the detail objects stay hidden.
void UIMP_Crates::ResetWindow() {
  SetupCrateList();
  for (const Ref<GameObject>& object : viewCrateObjs) Show(object, false);
  MPMenuLinks::DropItems(list_ChanceRewards);
  if (rewardOne) MPMenuLinks::DropItem(rewardOne->gameObject);
  rewardOne = nullptr;
  if (cc) MPMenuLinks::DropItem(cc->gameObject);
  cc = nullptr;
}

// Builds at most one item for each size from 0 to 2, and the first record of a size wins. Records
// of sizes 0, 0 and 2 give two items at indexes 0 and 1, so a list index is not a size.
void UIMP_Crates::SetupCrateList() {
  MPMenuLinks::DropItems(list_crateItems);
  bool seen[3] = {false, false, false};
  for (const std::shared_ptr<CrateInfo>& record : PlayerInfo::crates) {
    if (record == nullptr || record->crateData == nullptr) continue;
    const int size = static_cast<int>(record->crateData->size);
    if (size < 0 || size > 2 || seen[size]) continue;
    // Marked before the item is made, so if the template fails, later records of this size are not
    // tried either.
    seen[size] = true;
    GameObject* made = MPMenuLinks::MakeItem(listItemTemplate, trParent_CrateList.Get(), record->crateName);
    UIMP_CrateListItem* item = made != nullptr ? made->GetComponent<UIMP_CrateListItem>() : nullptr;
    if (item == nullptr) {
      MPMenuLinks::DropItem(made);
      continue;
    }
    item->Setup(record->crateData);
    list_crateItems.emplace_back(item);
  }
}

// Shows a crate's details and marks its list item. With isSelectByID the mark goes to the item at
// crateItemID_temp and no other mark is cleared, which suits a list that was just rebuilt. Without
// it, every item is compared by crate name, the old mark goes off and the index is updated.
void UIMP_Crates::Click_Crate(UIMP_CrateListItem* item, bool isSelectByID) {
  if (item == nullptr || item->crateData == nullptr) return;
  const std::string& name = item->crateData->crateName;
  Log::Debug("Click_Crate {}, {}", name, TrueFalse(isSelectByID));
  for (const Ref<GameObject>& object : viewCrateObjs) Show(object, true);
  if (isSelectByID) {
    Log::Debug("Принудительно включаем выделение у {} ящика", crateItemID_temp);
    if (UIMP_CrateListItem* chosen = ItemAt(crateItemID_temp)) Show(chosen->go_Selected, true);
  } else {
    for (size_t i = 0; i < list_crateItems.size(); ++i) {
      UIMP_CrateListItem* other = list_crateItems[i].Get();
      if (other == nullptr) continue;
      const bool match = other->crateData && other->crateData->crateName == name;
      Show(other->go_Selected, match);
      if (match) {
        Log::Debug("включаем выделение у {} ящика", i);
        crateItemID_temp = static_cast<int>(i);
      }
    }
  }
  // Looked up again by name on each selection. It may be null, in which case the three set-up
  // calls below leave early.
  crateInfo = PlayerInfo::GetCreate(name);
  SetupCrateView();
  SetupChanceRewards();
  SetupBtns();
}

void UIMP_Crates::SetupCrateView() {
  if (crateInfo == nullptr || crateInfo->crateData == nullptr) return;
  const CrateData& data = *crateInfo->crateData;
  SetText(txt_ViewCrate_Name,
          Localisation::instance != nullptr ? Localisation::instance->GetText(data.displayName) : data.displayName);
  const bool available = crateInfo->IsAvailable();
  Show(go_Timer, !available);
  // The count of free crates belongs to the Small size alone, and gives way to the timer while the
  // crate is not available.
  Show(go_FreeCrates, data.size == CrateData::Size::Small && available);
  SetText(txt_ViewCrate_FreeCrates, std::to_string(crateInfo->num_Free) + "/" + std::to_string(data.numFree_Max));
  if (img_ViewCrate_Icon) img_ViewCrate_Icon->sprite = data.icon;
}

void UIMP_Crates::SetupChanceRewards() {
  MPMenuLinks::DropItems(list_ChanceRewards);
  if (crateInfo == nullptr || crateInfo->crateData == nullptr) return;
  const auto& rewards = crateInfo->crateData->rewardList;
  for (size_t i = 0; i < rewards.size(); ++i) {
    if (rewards[i] == nullptr) continue;
    // The reward definitions are shared with the opening, so a car left in one is cleared before
    // its row is filled.
    rewards[i]->carRandom = nullptr;
    if (auto* view = MakeRewardView<UIMP_ChanceReward>(chanceRewardTemplate, trParent_ChanceRewards.Get(),
                                                        "Row_" + std::to_string(i), *rewards[i]))
      list_ChanceRewards.emplace_back(view);
  }
}

// An available crate offers only Open. A closed Small one offers a single purchase, plus the
// advert while num_Free is above 0; a closed crate of another size offers one or five.
void UIMP_Crates::SetupBtns() {
  if (crateInfo == nullptr || crateInfo->crateData == nullptr) return;
  const CrateData& data = *crateInfo->crateData;
  const bool open = crateInfo->IsAvailable();
  const bool small = data.size == CrateData::Size::Small;
  Show(btn_Open, open);
  Show(btn_Buy1, !open);
  Show(btn_Buy5, !open && !small);
  Show(btn_GetAds, !open && small && crateInfo->num_Free > 0);
  Show(img_Buy1_Icon_Gold, data.price_Gold_x1 > 0);
  Show(img_Buy1_Icon_Money, data.price_Money_x1 > 0);
  Show(img_Buy5_Icon_Gold, data.price_Gold_x5 > 0);
  Show(img_Buy5_Icon_Money, data.price_Money_x5 > 0);
  // The gold price is shown when it is above 0, otherwise the money price: gold 0 and money 200
  // gives "200".
  SetText(txt_Buy1_Price, std::to_string(data.price_Gold_x1 > 0 ? data.price_Gold_x1 : data.price_Money_x1));
  SetText(txt_Buy5_Price, std::to_string(data.price_Gold_x5 > 0 ? data.price_Gold_x5 : data.price_Money_x5));
}

void UIMP_Crates::Update() { Tick(); }

void UIMP_Crates::Tick() {
  // The visible timer doubles as the switch for this work: once go_Timer is hidden, later frames
  // leave here.
  if (crateInfo == nullptr || !go_Timer || !go_Timer->ActiveSelf()) return;
  SetText(txt_ViewCrate_Timer, crateInfo->GetTimerAsString());
  // Once per recovery: a Small crate without a free crate left stays closed and
  // must not be retried every frame.
  if (crateInfo->allSec <= 0 && crateInfo->timeStamp != recoveryHandled) {
    // Remember the stamp before AddCrate, which may change it. A new stamp then differs from the
    // remembered one, and the next recovery is handled too.
    recoveryHandled = crateInfo->timeStamp;
    crateInfo->AddCrate(true, 1, false);
    SetupCrateView();
    SetupBtns();
  }
  if (crateInfo->CheckFreeCrates() && crateInfo->num_Free > 0 && crateInfo->crateData) {
    // Hiding the timer also ends the ticking, through the guard at the top.
    Show(go_Timer, false);
    Show(go_FreeCrates, true);
    SetText(txt_ViewCrate_FreeCrates,
            std::to_string(crateInfo->num_Free) + "/" + std::to_string(crateInfo->crateData->numFree_Max));
  }
}

// --- buying ---

void UIMP_Crates::AddAndRefresh(int count, bool isFree, bool isAD) {
  if (crateInfo == nullptr) return;
  crateInfo->AddCrate(isFree, count, isAD);
  ResetWindow();
  // ResetWindow has dropped the old items, so the selection is restored by index. This also looks
  // crateInfo up again and redraws the buttons for the new count.
  Click_Crate(ItemAt(crateItemID_temp), true);
  // Comes last, so the upload follows the currency change made by the caller as well as the new
  // crates.
  PushSave();
}

// The two currencies are handled one after the other, and lacking one opens its shop tab without
// stopping the other. With a money price of 100, a gold price of 5 and a count of 1, a player who
// can pay both gets two crates. The prices arrive by value because AddAndRefresh replaces
// crateInfo between the two steps.
void UIMP_Crates::Buy(int priceMoney, int priceGold, int count, const std::string& goldReason) {
  if (crateInfo == nullptr) {
    Log::Error("UIMP_Crates: no crate selected to buy");
    return;
  }
  // Both prices of a definition are charged, each adding its crates.
  if (priceMoney > 0) {
    if (PlayerInfo::money < priceMoney) {
      Log::Debug("Не хватает денег!");
      MPMenuLinks::OpenShopTab(false);
    } else {
      // Charged before AddAndRefresh, whose save then covers both the payment and the crates.
      PlayerInfo::SetCurrency(Currency::Money, false, priceMoney);
      AddAndRefresh(count, false, false);
    }
  }
  // The money step may have selected the crate afresh, so crateInfo is tested again.
  if (priceGold > 0 && crateInfo != nullptr) {
    if (PlayerInfo::gold < priceGold) {
      Log::Debug("Не хватает золота!");
      MPMenuLinks::OpenShopTab(true);
    } else {
      PlayerInfo::SetCurrency(Currency::Gold, false, priceGold);
      AddAndRefresh(count, false, false);
      if (AnalyticEvents::instance != nullptr) AnalyticEvents::instance->Gold(priceGold, "", goldReason);
    }
  }
}

void UIMP_Crates::Click_Buy1() {
  if (crateInfo == nullptr || crateInfo->crateData == nullptr) return;
  const CrateData& data = *crateInfo->crateData;
  Buy(data.price_Money_x1, data.price_Gold_x1, 1, "chest_" + data.crateName);
}

void UIMP_Crates::Click_Buy5() {
  if (crateInfo == nullptr || crateInfo->crateData == nullptr) return;
  const CrateData& data = *crateInfo->crateData;
  Buy(data.price_Money_x5, data.price_Gold_x5, 5, "chest_5" + data.crateName);
}

void UIMP_Crates::Click_GetAD() {
  RewardWorking* ads = RewardWorking::instance;
  if (ads == nullptr) {
    Log::Debug("UIMP_Crates: no advert service");
    return;
  }
  ads->Placement = "chest_pvp_gained";
  // One subscription however often the button is tapped: one advert pays once.
  ads->AdsFinished.Remove(this, "RewardAD");
  // Subscribed before the advert is started, so its end cannot be missed.
  ads->AdsFinished.Add(this, "RewardAD", [this] { RewardAD(); });
  ads->RewardedAds();
}

void UIMP_Crates::RewardAD() {
  // Unsubscribes first, so an advert watched later for something else adds no crate here.
  if (RewardWorking::instance) RewardWorking::instance->AdsFinished.Remove(this, "RewardAD");
  AddAndRefresh(1, true, true);
}

// --- opening ---

void UIMP_Crates::Click_Open() {
  // SetupRewardView and SpawnCrate use crateInfo without a null check and rely on this one.
  if (crateInfo == nullptr || !crateInfo->IsAvailable()) {
    Log::Warning("UIMP_Crates: no crate ready to open");
    return;
  }
  Show(window_CrateMainMenu, false);
  Show(window_CrateReward, true);
  SetupRewardView();
}

// Draws the contents and resets the state of an opening, but spends nothing yet. Clearing
// rewardListGet keeps rewards of an earlier opening from being granted again, and resetting
// granted lets Tap_Crate work.
void UIMP_Crates::SetupRewardView() {
  crateInfo->rewardListGet.clear();
  granted = false;
  ShowMenuHead(false);
  crateInfo->GenerateContent();
  // Read after GenerateContent, because the countdown must start from the list just drawn.
  countReward = static_cast<int>(crateInfo->rewardList.size());
  SetText(counterRewardText, std::to_string(countReward));
  SpawnCrate();
  Show(tapToOpen, true);
  Show(tapToGetReward, false);
  Show(tapToContinue, false);
}

// Replaces any earlier 3D crate and switches from the car camera to the crate camera. If the
// template cannot be made or has no crateController, cc stays null and Tap_Crate reports it.
void UIMP_Crates::SpawnCrate() {
  if (cc) MPMenuLinks::DropItem(cc->gameObject);
  cc = nullptr;
  GameObject* made = MPMenuLinks::MakeItem(crateTemplate, spawnCrateObj.Get(), "Crate");
  if (made != nullptr) {
    made->transform->SetLocalRotation(Quaternion::Identity());
    cc = made->GetComponent<crateController>();
  }
  Show(cam_Crate, true);
  Show(cam_Car, false);
  if (cc && crateInfo->crateData) cc->setup(*crateInfo->crateData);
}

// The first tap opens the crate, and each later one steps countReward down and reveals the reward
// at that index. With three rewards, taps two to four reveal indexes 2, 1 and 0, and the fifth
// reaches -1 and moves on to the reward list. With no rewards, the second tap already gets there.
void UIMP_Crates::Tap_Crate() {
  if (crateInfo == nullptr || granted) return;
  if (cc && !cc->openState) {
    cc->Open();
    Show(tapToOpen, false);
    Show(tapToGetReward, true);
    if (counterRewardText) counterRewardText->gameObject->SetActive(true);
    return;
  }
  if (!cc) {
    Log::Error("UIMP_Crates: no 3D crate to tap");
    return;
  }
  countReward -= 1;
  if (rewardOne) MPMenuLinks::DropItem(rewardOne->gameObject);
  rewardOne = nullptr;
  if (countReward < 0) {
    Show(window_CrateReward, false);
    Show(window_CreateListRewards, true);
    AddRewardToList();
    return;
  }
  const auto& content = crateInfo->rewardList;
  // An empty slot reveals nothing and adds nothing to rewardListGet, but it still uses up its tap.
  if (countReward < static_cast<int>(content.size()) && content[static_cast<size_t>(countReward)]) {
    CrateData_Item& item = *content[static_cast<size_t>(countReward)];
    rewardOne = MakeRewardView<UIMP_CrateRewardOne>(rewardOneTemplate, rewardPanel.Get(), "Reward", item);
    // The revealed copy keeps the car it was shown with; the definition forgets it.
    crateInfo->rewardListGet.push_back(std::make_shared<CrateData_Item>(item));
    item.carRandom = nullptr;
  }
  // Index 0 is the last reward, so the crate is told so and the hint changes to continue.
  if (countReward == 0) {
    cc->GetReward(true);
    Show(tapToGetReward, false);
    Show(tapToContinue, true);
  } else {
    cc->GetReward(false);
  }
  SetText(counterRewardText, std::to_string(countReward));
}

void UIMP_Crates::AddRewardToList() {
  // Set before anything is granted: Tap_Crate leaves at once while it is true, so further taps
  // cannot grant the same rewards twice.
  granted = true;
  {
    // All or nothing: the crate is spent and every reward granted in one commit,
    // so a crash never leaves a spent crate unpaid nor a paid one to open again.
    ProgressStore::Batch batch;
    crateInfo->RemoveCrate();
    const auto& collected = crateInfo->rewardListGet;
    int row = 0;
    // Rewards were collected from the highest index down, so walking backwards lists them in the
    // crate's own order: 2, 1, 0 becomes 0, 1, 2.
    for (auto it = collected.rbegin(); it != collected.rend(); ++it, ++row) {
      if (*it == nullptr) continue;
      // The view is only for show. If the row cannot be made, the reward is still saved below.
      if (auto* view = MakeRewardView<UIMP_CrateRewardList>(rewardRowTemplate, listRewardPanel.Get(),
                                                            "Row_" + std::to_string(row), **it))
        listRows.emplace_back(view->gameObject);
      (*it)->SaveRewardInBatch();
    }
  }
  // Outside the block above, so the batch has ended before the progress is uploaded.
  PushSave();
  // The granted gold and money show in the menu's head at once.
  if (UI_Garage_controller* hub = UI_Garage_controller::instance) hub->UpdateMPText();
}

// Undoes the view changes of the opening: the menu head, the cameras, the windows and the reward
// rows. ResetWindow then removes the 3D crate and the last revealed reward.
void UIMP_Crates::ReturnToCrateMainMenu() {
  ShowMenuHead(true);
  Show(cam_Crate, false);
  Show(cam_Car, true);
  MPMenuLinks::DropItems(listRows);
  Show(window_CreateListRewards, false);
  Show(window_CrateMainMenu, true);
  // Forgets the opened record; Click_Crate below looks it up again for the same place in the
  // rebuilt list, so the buttons match what is left.
  crateInfo = nullptr;
  ResetWindow();
  Click_Crate(ItemAt(crateItemID_temp), true);
}

DUSTLINE_COMPONENT(UIMP_Crates)
DUSTLINE_METHOD(UIMP_Crates, Click_Open)
DUSTLINE_METHOD(UIMP_Crates, Click_Buy1)
DUSTLINE_METHOD(UIMP_Crates, Click_Buy5)
DUSTLINE_METHOD(UIMP_Crates, Click_GetAD)
DUSTLINE_METHOD(UIMP_Crates, Tap_Crate)
DUSTLINE_METHOD(UIMP_Crates, ReturnToCrateMainMenu)
