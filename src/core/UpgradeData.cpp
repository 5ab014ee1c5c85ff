#include "core/UpgradeData.h"

#include "core/Rounding.h"

int UpgradeData::GetPriceByLevel(int level) const {
  const float p = static_cast<float>(priceBase);
  return Rounding::HalfEvenToInt(p + (priceKoef * p) * static_cast<float>(level));
}
