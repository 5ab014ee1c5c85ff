/*
 * Computes a linear price: base 100 with priceKoef 0.5 costs 200 at level 2.
 */
#include "core/UpgradeData.h"

#include "platform/math.h"

int UpgradeData::GetPriceByLevel(int level) const {
  const float p = static_cast<float>(priceBase);
  return Mathf::RoundToInt(p + (priceKoef * p) * static_cast<float>(level));
}
