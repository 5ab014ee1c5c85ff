/*
 * Works out a car's engine, speed and nitro values at an upgrade level. The three getters pick an
 * upgrade from the registry and a base, and GetValByUpgradeAndLevel does the sum.
 */
#include "core/CarData.h"

#include "core/AllData.h"
#include "platform/math.h"
#include "core/UpgradeData.h"

namespace {
// Without the registry's upgrade the car keeps its base value at every level.
int ByLevel(const CarData& car, std::shared_ptr<UpgradeData> AllData::*upgrade, int base, int level) {
  const UpgradeData* up = AllData::Instance ? (AllData::Instance->*upgrade).get() : nullptr;
  return up ? car.GetValByUpgradeAndLevel(up, level) : base;
}
}  // namespace

int CarData::GetEngineByLevel(int level) const { return ByLevel(*this, &AllData::upgradeEngine, engineBase, level); }
int CarData::GetSpeedByLevel(int level) const { return ByLevel(*this, &AllData::upgradeSpeed, speedBase, level); }
int CarData::GetNitroByLevel(int level) const { return ByLevel(*this, &AllData::upgradeNitro, nitroBase, level); }

int CarData::GetValByUpgradeAndLevel(const UpgradeData* upgrade, int level) const {
  if (upgrade == nullptr) return 0;
  int base = 0;
  if (upgrade->upgradeName == "Engine") {
    base = engineBase;
  } else if (upgrade->upgradeName == "Speed") {
    base = speedBase;
  } else if (upgrade->upgradeName == "Nitro") {
    base = nitroBase;
  }
  const float b = static_cast<float>(base);
  // The gain is a share of the base for each level, not compounded: base 50, valKoef 0.1 and level
  // 3 give 50 + 5 * 3 = 65.
  return Mathf::RoundToInt(b + (upgrade->valKoef * b) * static_cast<float>(level));
}
