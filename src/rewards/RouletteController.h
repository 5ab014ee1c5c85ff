#pragma once
// The chest roulette's strip and its rewards. A run chest is a strip of 90 cells
// drawn from the chances below; the first chest ever and every tenth after it is
// a car chest whose middle cell (45) holds the car and wins. The garage variant
// fills all 90 cells the same way and also wins cell 45. A persistent service.

#include "platform/engine.h"

#include <string>
#include <vector>

// One cell of the strip: the reward's kind and data, its icon and its label.
//   car:   {"car", template, car name}          desc = car name
//   money: {"money", amount}                    desc = "x" + amount
//   exp:   {"exp", amount}                      desc = "x" + amount
//   disk:  {"disk", template, index, car name}  desc = localised "disk" + " " + car name
//   tyre:  {"tire", template, index, car name}  desc = localised "tire" + " " + car name
struct RouletteItem {
  std::vector<std::string> property;
  std::string icon;
  std::string desc;

  void GenerateDesc();
  // Grants the cell (owned car, single-player money or experience, or a wheel
  // flag), then pushes the backend save.
  void SaveReward() const;
};

class RouletteController : public Component {
 public:
  static inline Ref<RouletteController> instance;

  RouletteController() = default;
  ~RouletteController() override;
  RouletteController(const RouletteController&) = delete;
  RouletteController& operator=(const RouletteController&) = delete;
  void Awake() override;
  void Describe(FieldVisitor& f) override;

  // --- designer fields ---
  std::string icon_money, icon_exp;
  std::vector<std::string> list_disks, list_disksTruck, list_tires, list_tiresTruck;
  float chance_Money = 25, chance_Exp = 25, chance_Cars = 10, chance_Disks = 20, chance_Tires = 20;
  std::vector<int> range_Money{0, 1000};  // lower, upper (excluded)
  std::vector<int> range_Exp{0, 1000};

  // --- the current strip ---
  std::vector<RouletteItem> items;
  int currentBox = 0;
  bool isCarBox = false;
  int randItemID = 0;
  bool isGarageRoulette = false;

  static constexpr int kCells = 90;
  static constexpr int kCarCell = 45;

  // The next chest of the run sequence ("currentBox", "isCarBox").
  void OpenBox();
  void OpenBoxInGarage();
  void GenerateRewardsList(int count);
  RouletteItem GenerateReward(bool isCar);
  // The same with the roll in [0, 100) given.
  RouletteItem GenerateReward(bool isCar, int roll);
  const RouletteItem* Winner() const;

 private:
  RouletteItem CarCell(GameObject* car) const;
  RouletteItem MoneyCell(const char* kind, const std::vector<int>& range, const std::string& icon) const;
  RouletteItem WheelCell(bool disk);
  RouletteItem RandomCarCell(const std::vector<Ref<GameObject>>& from, const char* listName);
};
