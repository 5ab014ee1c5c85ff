#pragma once
// One window or button of a chained offer: its price, old-price and countdown
// texts, and the offer's product id, filled in by the offers controller.

#include "platform/engine.h"

#include <string>
#include <vector>

class Text;

class UIOfferData : public Component {
 public:
  void Describe(FieldVisitor& f) override;

  std::vector<Ref<Text>> price, priceMulty, timer;
  std::string ID;  // "" until the controller fills the offer

  // Buys the offer's product; nothing for an empty id.
  void Click_Buy();
  // Opens the offer's window; nothing for an empty id.
  void Click_Open();
  void SetTexts(const std::string& priceText, const std::string& oldPriceText);
  void SetTimer(const std::string& countdown);
};
