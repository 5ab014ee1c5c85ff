#include "core/CarData.h"

#include "core/AllData.h"
#include "core/Rounding.h"
#include "core/UpgradeData.h"

int CarData::GetEngineByLevel(int level) const {
  return GetValByUpgradeAndLevel(AllData::Instance ? AllData::Instance->upgradeEngine.get() : nullptr, level);
}

int CarData::GetSpeedByLevel(int level) const {
  return GetValByUpgradeAndLevel(AllData::Instance ? AllData::Instance->upgradeSpeed.get() : nullptr, level);
}

int CarData::GetNitroByLevel(int level) const {
  return GetValByUpgradeAndLevel(AllData::Instance ? AllData::Instance->upgradeNitro.get() : nullptr, level);
}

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
  return Rounding::HalfEvenToInt(b + (upgrade->valKoef * b) * static_cast<float>(level));
}
