#pragma once
// One variant of one A/B test, assigned to the player or forced for everybody:
// its chance, its parameter text and the parameters the features read. The test
// name decides the kind and how the parameters are read.

#include "online/ABTest_Type.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class ABTest {
 public:
  ABTest(std::string nameTest, std::string nameVariant, int chance, std::string strParams);

  std::string nameTest;
  std::string nameVariant;  // a variant key, or "control"
  int chance = 0;
  std::string strParams;
  bool isActive = false;
  ABTest_Type testType = ABTest_Type::NoName;
  std::vector<int> testParamsInt;
  std::vector<std::string> testParamsString;
  std::map<std::string, int> playsByCar;  // free-car test: plays per car template, in memory only
  bool isTrySetActive = false;

  // The template name of the current single-player car, for the free-car test;
  // absent: the player's car settings. Empty means no car.
  static std::function<std::string()> currentCarSource;
  // Whether a template name is in the single-player catalogue; absent: the car
  // catalogue service (every name without one).
  static std::function<bool(const std::string&)> isCatalogueCar;

  // The free-car test: this is the applied, active free-car record and the current
  // car's plays are below the limit. The repair test: applied and active.
  bool isAction() const;
  // The window-offer test goes to the starter offers once it is active.
  void HandOver() const;
  // The car's play count in this variant, first raised by one when `add` is set;
  // 0 for a car outside the catalogue.
  int CalculatePlaysByCar(const std::string& carTemplateName, bool add);

  // The free-car variant's car: the first text parameter.
  std::string carName() const { return testParamsString.empty() ? "" : testParamsString[0]; }
  void SetCarName(const std::string& name);
  int numCarPlays() const { return testParamsInt.size() > 1 ? testParamsInt[1] : 0; }

  void SetActive();
  void SetActiveAsApplied();
  // A single chance draw, once per record: active when `chance` reaches a draw
  // of 0..99 (`percent`; absent: a random one). Later calls answer the first draw.
  bool TrySetActive(const std::function<int()>& percent = {});

  bool SameAs(const ABTest& other) const;
};
