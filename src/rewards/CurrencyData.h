#pragma once
// A designer-made amount of one currency, placed as a reward definition.

#include "core/Currency.h"
#include "core/IData.h"

#include <string>

class CurrencyData : public IData {
 public:
  std::string icon_;
  std::string displayName_;
  Currency currency = Currency::MoneySingle;

  std::string GetDisplayName() const override { return displayName_; }
  std::string GetIcon() const override { return icon_; }
};
