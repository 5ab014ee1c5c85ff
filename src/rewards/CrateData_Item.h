#pragma once
// One designer-placed reward: a single-player car, or blueprints of a
// multiplayer car, an amount of a currency, a flag or colour for multiplayer
// cars, a driver, an animation or an avatar. Crates, the daily calendar, the
// free-stuff track and daily modes grant their rewards through SaveReward.

#include "core/IData.h"

#include <memory>
#include <string>
#include <vector>

class CarData;
class CarInfo;

class CrateData_Item {
 public:
  // --- designer fields ---
  std::string carOffline;              // a single-player car's template name; "" for none
  std::shared_ptr<IData> craft;        // the reward definition; none grants nothing
  std::vector<std::shared_ptr<CarData>> cars;  // target cars of a flag or colour
  std::shared_ptr<CarInfo> carRandom;  // shown when rolled without target cars; cleared after granting
  int num = 0;
  int num_min = 0;
  int num_max = 0;  // exclusive

  // Grants the item, writes the progress and pushes the backend save. Never fails.
  void SaveReward();
  // The same grant for a caller that grants several items at once inside a
  // ProgressStore::Batch: it pushes nothing, the caller commits and pushes once.
  void SaveRewardInBatch();
  // Adds a flag or colour to one car record without putting it on.
  static void SaveRewardToCar(const std::shared_ptr<IData>& reward, const std::shared_ptr<CarInfo>& car);
  // The target cars' names joined by ","; else the rolled car's name; else "Random".
  std::string GetCarNames() const;

 private:
  void Grant();  // the grant itself; commits the store where a step does, pushes nothing
};
