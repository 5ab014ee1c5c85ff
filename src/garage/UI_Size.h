#pragma once
// The size window of the garage (`Hub/winSize`): wheel size and suspension of the
// showroom car in percent, previewed on the car while the sliders move, priced
// by the distance from 100 %, bought for coins, or free for that car for good
// after one rewarded advert. Closing the window puts the bought values back.

#include "platform/engine.h"

#include <string>

class Slider;
class Text;

class UI_Size : public Component {
 public:
  UI_Size();
  void Describe(FieldVisitor& f) override;

  // --- designer fields ---
  Ref<Slider> slider_Size, slider_Suspension;
  Ref<Text> txt_PriceSize, txt_PriceSuspension;
  Ref<GameObject> btnSize, btnSuspension, btnSize_Free, btnSuspension_Free, btnAD;

  // --- state ---
  float valSizeStart = 100, valSuspensionStart = 100;
  bool isFree = false;
  // The prices the labels show, kept here so a purchase never reads a label back.
  int priceSizeNow = 0, priceSuspensionNow = 0;

  // --- lifecycle ---
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void UpdateSliders();
  void Click_Size();
  void Click_Suspension();
  void Click_Size_Free();
  void Click_Suspension_Free();
  void Click_AD();
  void SetFreeSize();

  // round((v − 100) / (max − 100) × price) above 100, else from the lower bound,
  // halves to even; a bound of 100 prices that side 0.
  static int Price(float value, float minValue, float maxValue, int price);

 private:
  // `size` true: the size slider, else the suspension slider.
  void Apply(bool size, bool paid);
  bool advertSubscribed = false;
};
