/*
 * Takes a chest from opening to grant. OpenBox has the controller prepare the chest and swaps the
 * panels, Spin slides the strip to the index the controller holds, and GetReward shows and saves
 * the winner. The result is fixed before the strip moves, so the slide only presents it.
 * rewardPending ties a spin to its single grant: Spin sets it, and the timer, closing, disabling
 * and destroying all go through GetReward, which clears it.
 */
#include "rewards/UI_Roulette.h"

#include "core/stores/ProgressStore.h"
#include "garage/PlayerInfoOffline.h"
#include "garage/UI_Garage_controller.h"
#include "platform/log.h"
#include "rewards/RouletteController.h"
#include "run/UI_Controller.h"
#include "shop/RewardWorking.h"

namespace {

void Show(GameObject* o, bool on) {
  if (o != nullptr) o->SetActive(on);
}

}  // namespace

// --- one cell ---

void UI_RouletteItem::SetData(const RouletteItem& item) {
  if (txt) txt->text = item.desc;
  if (img) img->sprite = item.icon;
}

void UI_RouletteItem::Describe(FieldVisitor& f) {
  f("img", img);
  f("txt", txt);
}

// --- the window ---

UI_Roulette::UI_Roulette() {
  instance = this;
  RegisterMethod("GetReward", [this] { GetReward(); });
}

UI_Roulette::~UI_Roulette() {
  // Another window may have registered itself since, so only this window's own entry is cleared.
  if (instance.Get() == this) instance = nullptr;
  // The subscribed lambda holds this object's pointer, so it must not outlive it.
  if (RewardWorking::instance != nullptr) RewardWorking::instance->AdsFinished.Remove(this, "ADReward");
}

void UI_Roulette::Describe(FieldVisitor& f) {
  f("isGarageRoulette", isGarageRoulette);
  f("list", list);
  f("cellTemplate", cellTemplate);
  f("cellSize", cellSize);
  f("hScrollerTweenType", hScrollerTweenType);
  f("hScrollerTweenTime", hScrollerTweenTime);
  f("go_OpenBox", go_OpenBox);
  f("go_Roulette", go_Roulette);
  f("go_RouletteBtnSpin", go_RouletteBtnSpin);
  f("go_Reward", go_Reward);
  f("img_progress", img_progress);
  f("img_Reward", img_Reward);
  f("txt_Reward", txt_Reward);
  f("buttonAds", buttonAds);
  f("buttonClose", buttonClose);
}

void UI_Roulette::Awake() {
  instance = this;
  if (list) list->SetDelegate(this, this);
}

void UI_Roulette::OnEnable() {
  ShowProgress(false);
  if (isGarageRoulette) {
    Show(go_OpenBox, true);
    Show(go_Roulette, false);
    Show(go_RouletteBtnSpin, true);
    Show(go_Reward, false);
  }
}

// Leaving mid-spin still grants the chest the player paid for.
void UI_Roulette::OnDisable() {
  if (rewardPending) GetReward();
}

void UI_Roulette::OnDestroy() {
  // If OnDisable has already granted the reward, the flag is clear and nothing is granted twice.
  if (rewardPending) GetReward();
}

void UI_Roulette::HideButtons() {
  buttonAdsShown = false;
  buttonCloseShown = false;
  Show(buttonAds, false);
  Show(buttonClose, false);
}

void UI_Roulette::ShowProgress(bool fullWhenZero) {
  if (!img_progress) return;
  const int box = ProgressStore::GetInt("currentBox", 0);
  // Ten boxes fill the bar: a count of 3 gives 0.3. A count of 0 can mean either end of the cycle,
  // so Spin asks for it to be drawn full and OnEnable for it to be drawn empty.
  img_progress->SetFillAmount(fullWhenZero && box == 0 ? 1.0f : static_cast<float>(box) / 10.0f);
}

int UI_Roulette::GetNumberOfCells(RecyclingListView&) {
  RouletteController* roulette = RouletteController::instance;
  return roulette != nullptr ? static_cast<int>(roulette->items.size()) : 0;
}

float UI_Roulette::GetCellViewSize(RecyclingListView&, int) { return cellSize; }

ListViewCell* UI_Roulette::GetCellView(RecyclingListView& view, int dataIndex, int) {
  ListViewCell* cell = view.GetCellView(cellTemplate);
  if (cell == nullptr) return nullptr;
  cell->gameObject->name = "Item " + std::to_string(dataIndex);
  RouletteController* roulette = RouletteController::instance;
  auto* item = dynamic_cast<UI_RouletteItem*>(cell);
  // An index past the end of the items leaves the cell's content as it was, but the cell is still
  // returned.
  if (item != nullptr && roulette != nullptr && dataIndex < static_cast<int>(roulette->items.size()))
    item->SetData(roulette->items[static_cast<size_t>(dataIndex)]);
  return cell;
}

void UI_Roulette::OpenBox() {
  // Dropped first, so an advert that finishes later for some other purpose does not open another
  // chest here.
  if (RewardWorking::instance != nullptr) RewardWorking::instance->AdsFinished.Remove(this, "ADReward");
  RouletteController* roulette = RouletteController::instance;
  if (roulette == nullptr) {
    Log::Error("UI_Roulette: no RouletteController; the chest cannot open");
    return;
  }
  ++boxesOpened;
  Show(go_OpenBox, false);
  Show(go_Roulette, true);
  if (isGarageRoulette) {
    roulette->OpenBoxInGarage();
    // The list takes its count and cells from the controller's items, so it is reloaded after the
    // chest has been prepared, then centred on the first cell.
    if (list) {
      list->ReloadData(0);
      list->JumpToDataIndex(0, 0.5f, 0.5f, true, hScrollerTweenType, 0.1f);
    }
  } else {
    roulette->OpenBox();
  }
  if (openBox) openBox();
}

void UI_Roulette::Click_OpenBox() {
  // The garage chest asks for no advert here and leaves the first-chest flag alone.
  if (isGarageRoulette) {
    OpenBox();
    return;
  }
  if (ProgressStore::GetBool("firtsLootBox", true)) {
    // Cleared and saved first, so a crash while the chest opens cannot give a second free one.
    ProgressStore::SetBool("firtsLootBox", false);
    ProgressStore::Save();
    OpenBox();
    return;
  }
  RewardWorking* ads = RewardWorking::instance;
  if (ads == nullptr) return;
  ads->Placement = kPlacement;
  // Subscribed before the advert is requested, so that its finish cannot come before there is a
  // listener.
  ads->AdsFinished.Add(this, "ADReward", [this] { ADReward(); });
  ads->RewardedAds();
}

void UI_Roulette::ADReward() { OpenBox(); }

void UI_Roulette::Spin() {
  RouletteController* roulette = RouletteController::instance;
  // Without a winner there is nothing to slide to, and a second press during a slide is ignored
  // because the flag is still set.
  if (roulette == nullptr || rewardPending || roulette->Winner() == nullptr) return;
  ShowProgress(true);
  Show(go_RouletteBtnSpin, false);
  if (list) {
    list->SetDelegate(this, this);
    list->ReloadData(0);
    // Centred on the winning cell.
    list->JumpToDataIndex(roulette->randItemID, 0.5f, 0.5f, true, hScrollerTweenType, hScrollerTweenTime);
  }
  // The grant waits on its own timer, not on the list's tween: with the default time it comes 5 s
  // later, even if there is no list.
  rewardPending = true;
  Invoke("GetReward", hScrollerTweenTime);
}

void UI_Roulette::GetReward() {
  if (!rewardPending) return;
  // Cleared before anything is granted, so any later caller returns at the check above. The cancel
  // matters when closing or disabling gets here ahead of the timer.
  rewardPending = false;
  CancelInvoke("GetReward");
  RouletteController* roulette = RouletteController::instance;
  const RouletteItem* winner = roulette != nullptr ? roulette->Winner() : nullptr;
  if (winner == nullptr) return;
  Show(go_Reward, true);
  if (img_Reward) img_Reward->sprite = winner->icon;
  if (txt_Reward) txt_Reward->text = winner->desc;
  winner->SaveReward();
  if (UI_Garage_controller::instance != nullptr) PlayerInfoOffline::TryViewNewCar();
}

void UI_Roulette::Click_CloseBox() {
  // Granted before the window goes away; when hiding it then brings on OnDisable, the flag is
  // already clear.
  if (rewardPending) GetReward();
  if (isGarageRoulette) {
    gameObject->SetActive(false);
  } else if (leaveLevel) {
    leaveLevel();
  } else if (UI_Controller::instance != nullptr) {
    UI_Controller::instance->MenuWithTryNextLevel();
  }
}

DUSTLINE_COMPONENT(UI_RouletteItem)
DUSTLINE_COMPONENT(UI_Roulette)
DUSTLINE_METHOD(UI_Roulette, Click_OpenBox)
DUSTLINE_METHOD(UI_Roulette, Click_CloseBox)
DUSTLINE_METHOD(UI_Roulette, Spin)
