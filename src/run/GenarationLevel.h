#pragma once
// The older generated level: blocks on a 100-unit grid from x 100, the special
// block (template 11) at every third place, the finish block at counter 50.

#include "run/BlockRoadBuilder.h"

class GenarationLevel : public BlockRoadBuilder {
 public:
  static inline Ref<GenarationLevel> instance;
  static constexpr int kFinishCounter = 50;
  static constexpr int kSpecial = 11;

  void Start() override;
  void OnDestroy() override;

 protected:
  int FinishCounter() const override { return kFinishCounter; }
  int SpecialIndex() const override { return kSpecial; }
  Vector3 Origin(int i, float y) const override { return Vector3{100.0f * i + 100.0f, y, 0}; }
  float GrowthX() const override { return countBlock * 100.0f; }
  void ReadReference() override;
  const char* BuilderName() const override { return "GenarationLevel"; }
};
