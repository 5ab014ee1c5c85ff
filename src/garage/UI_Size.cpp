/*
 * Lets the player preview wheel size and suspension with two sliders and keep the result for coins
 * or, after a rewarded advert, for free. OnEnable loads the current car's limits and values,
 * UpdateSliders prices and previews each move, and the click handlers go through Apply, which
 * charges and stores. Apply takes the cost from the prices UpdateSliders left behind, so that
 * method has to run before a purchase. The car's own fields hold the bought values throughout,
 * which is how OnDisable can undo a preview.
 */
#include "garage/UI_Size.h"

#include "core/CarSettings.h"
#include "core/Currency.h"
#include "core/PlayerInfo.h"
#include "core/stores/ProgressStore.h"
#include "garage/UI_Garage_controller.h"
#include "online/AnalyticEvents.h"
#include "online/PlayfabController.h"
#include "platform/ui.h"
#include "shop/RewardWorking.h"
#include "shop/UI_SingleShopController.h"

#include <cmath>

namespace {
void PushSave() {
  if (PlayfabController::instance) PlayfabController::instance->SaveDataToPlayfab();
}
// Under the default rounding mode a half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }
}  // namespace

UI_Size::UI_Size() = default;

void UI_Size::Describe(FieldVisitor& f) {
  f("slider_Size", slider_Size); f("slider_Suspension", slider_Suspension);
  f("txt_PriceSize", txt_PriceSize); f("txt_PriceSuspension", txt_PriceSuspension);
  f("btnSize", btnSize); f("btnSuspension", btnSuspension); f("btnSize_Free", btnSize_Free);
  f("btnSuspension_Free", btnSuspension_Free); f("btnAD", btnAD);
}

// Charges the share of the way from 100 to the bound on the value's side. With limits 80 to 120
// and a price of 1000, both 110 and 90 cost 500, a bound costs the full 1000, and 100 itself costs
// 0.
int UI_Size::Price(float value, float minValue, float maxValue, int price) {
  if (value >= 100) {
    // Without this test a maximum of exactly 100 would divide by zero; the lower side has the same
    // guard.
    if (!(maxValue > 100)) return 0;
    return RoundEven((value - 100.0) / (maxValue - 100.0) * price);
  }
  if (!(minValue < 100)) return 0;
  return RoundEven((100.0 - value) / (100.0 - minValue) * price);
}

void UI_Size::OnEnable() {
  CarSettings* car = CarSettings::instance;
  if (car == nullptr) return;
  if (slider_Size) {
    slider_Size->minValue = car->minSize;
    slider_Size->maxValue = car->maxSize;
    slider_Size->SetValueWithoutNotify(car->currSize);
  }
  if (slider_Suspension) {
    slider_Suspension->minValue = car->minSuspension;
    slider_Suspension->maxValue = car->maxSuspension;
    slider_Suspension->SetValueWithoutNotify(car->currSuspension);
  }
  valSizeStart = car->currSize;
  valSuspensionStart = car->currSuspension;
  // The free buttons start hidden too, even for a car that is already free; UpdateSliders is what
  // shows them.
  for (const Ref<GameObject>* b : {&btnSize, &btnSuspension, &btnSize_Free, &btnSuspension_Free})
    UI_Garage_controller::SetShown(*b, false);
  // One flag per car name covers both size and suspension.
  isFree = ProgressStore::GetBool("FreeSize" + car->name, false);
  UI_Garage_controller::SetShown(btnAD, !isFree);
  priceSizeNow = priceSuspensionNow = 0;
}

// Reprices both sliders whichever one moved, so both labels and both stored prices stay in step.
void UI_Size::UpdateSliders() {
  CarSettings* car = CarSettings::instance;
  if (car == nullptr || !slider_Size || !slider_Suspension) return;
  const float v = slider_Size->Value();
  const float s = slider_Suspension->Value();
  priceSizeNow = Price(v, car->minSize, car->maxSize, car->priceSize);
  priceSuspensionNow = Price(s, car->minSuspension, car->maxSuspension, car->priceSuspension);
  UI_Garage_controller::SetText(txt_PriceSize, std::to_string(priceSizeNow));
  UI_Garage_controller::SetText(txt_PriceSuspension, std::to_string(priceSuspensionNow));
  // The preview uses the car's own wheel and track rules on the slider values,
  // then keeps the bought values as they were.
  const float boughtSize = car->currSize, boughtSuspension = car->currSuspension;
  car->currSize = v;
  car->currSuspension = s;
  car->SetSizeAndSuspension();
  // The bought values must be back before this returns, or OnDisable would reapply the preview
  // instead of them.
  car->currSize = boughtSize;
  car->currSuspension = boughtSuspension;
  // Compares whole percents: from a start of 104, a slider at 104.4 still counts as unchanged and
  // hides the button, while 104.6 rounds to 105 and shows it.
  UI_Garage_controller::SetShown(btnSize, !isFree && std::lround(v) != std::lround(valSizeStart));
  UI_Garage_controller::SetShown(btnSuspension, !isFree && std::lround(s) != std::lround(valSuspensionStart));
  UI_Garage_controller::SetShown(btnSize_Free, isFree);
  UI_Garage_controller::SetShown(btnSuspension_Free, isFree);
}

// Shared body of the four purchase buttons. The flags pick the slider, the button to hide and the
// store key, and an unpaid call skips the money check, the analytics event and the charge.
void UI_Size::Apply(bool size, bool paid) {
  CarSettings* car = CarSettings::instance;
  const Ref<Slider>& slider = size ? slider_Size : slider_Suspension;
  const Ref<GameObject>& button = paid ? (size ? btnSize : btnSuspension) : (size ? btnSize_Free : btnSuspension_Free);
  if (car == nullptr || !slider) return;
  const int cost = size ? priceSizeNow : priceSuspensionNow;
  UI_Garage_controller* hub = UI_Garage_controller::instance;
  // The hub's running balance is preferred; the stored one serves when there is no hub.
  const int money = hub ? hub->money : ProgressStore::GetInt("money", 0);
  // A balance equal to the cost is enough. On a shortfall the coin shop opens and nothing on the
  // car or in the store changes.
  if (paid && money < cost) {
    if (UI_SingleShopController* shop = UI_SingleShopController::instance) {
      shop->OpenMainWindow();
      shop->OpenWindow("coins");
    }
    UI_Garage_controller::SetShown(button, false);
    return;
  }
  if (paid && AnalyticEvents::instance)
    AnalyticEvents::instance->Coins(cost, "", size ? "upgrade_size" : "upgrade_suspension");
  const float v = slider->Value();
  if (size) {
    car->currSize = v;
  } else {
    car->currSuspension = v;
  }
  // Both values are clamped although one changed, so the car leaves here with the pair inside its
  // limits.
  car->currSize = CarSettings::ClampPercent(car->currSize, car->minSize, car->maxSize);
  car->currSuspension = CarSettings::ClampPercent(car->currSuspension, car->minSuspension, car->maxSuspension);
  if (paid) PlayerInfo::SetCurrency(Currency::MoneySingle, false, cost);
  if (size) {
    ProgressStore::SetInt("Size" + car->name, static_cast<int>(car->currSize));
    // The bought value becomes the new reference, so UpdateSliders keeps the paid button hidden
    // until the slider moves to another whole percent.
    valSizeStart = v;
  } else {
    ProgressStore::SetInt("Suspension" + car->name, static_cast<int>(car->currSuspension));
    valSuspensionStart = v;
  }
  ProgressStore::Save();
  PushSave();
  UI_Garage_controller::SetShown(button, false);
}

void UI_Size::Click_Size() { Apply(true, true); }
void UI_Size::Click_Suspension() { Apply(false, true); }
void UI_Size::Click_Size_Free() { Apply(true, false); }
void UI_Size::Click_Suspension_Free() { Apply(false, false); }

void UI_Size::Click_AD() {
  RewardWorking* ads = RewardWorking::instance;
  if (ads == nullptr) return;
  ads->Placement = "rew_unlock_suspension";
  // One subscription however often the button is tapped before the advert pays.
  ads->AdsFinished.Remove(this, "SetFreeSize");
  ads->AdsFinished.Add(this, "SetFreeSize", [this] { SetFreeSize(); });
  // Tells OnDestroy that a callback holding this object is still registered.
  advertSubscribed = true;
  ads->RewardedAds();
}

// Runs when the advert pays. It unsubscribes first because AdsFinished is shared with other
// windows, and a later advert of theirs would otherwise trigger this grant again.
void UI_Size::SetFreeSize() {
  if (RewardWorking::instance) RewardWorking::instance->AdsFinished.Remove(this, "SetFreeSize");
  advertSubscribed = false;
  isFree = true;
  if (CarSettings::instance) ProgressStore::SetBool("FreeSize" + CarSettings::instance->name, true);
  ProgressStore::Save();
  PushSave();
  UI_Garage_controller::SetShown(btnSize, false);
  UI_Garage_controller::SetShown(btnSuspension, false);
  UI_Garage_controller::SetShown(btnAD, false);
  UI_Garage_controller::SetShown(btnSize_Free, true);
  UI_Garage_controller::SetShown(btnSuspension_Free, true);
}

// The car model may still show slider values that were not bought; its fields hold the bought
// ones, so applying them again restores it.
void UI_Size::OnDisable() {
  if (CarSettings::instance) CarSettings::instance->SetSizeAndSuspension();
}

// The callback captures this object and must not outlive it.
void UI_Size::OnDestroy() {
  if (advertSubscribed && RewardWorking::instance) RewardWorking::instance->AdsFinished.RemoveAll(this);
}

DUSTLINE_COMPONENT(UI_Size)
DUSTLINE_METHOD(UI_Size, UpdateSliders)
DUSTLINE_METHOD(UI_Size, Click_Size)
DUSTLINE_METHOD(UI_Size, Click_Suspension)
DUSTLINE_METHOD(UI_Size, Click_Size_Free)
DUSTLINE_METHOD(UI_Size, Click_Suspension_Free)
DUSTLINE_METHOD(UI_Size, Click_AD)
