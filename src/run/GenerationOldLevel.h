#pragma once
// The oldest generated level: blocks on a 100-unit grid from the reference
// point's x, at its depth; the special block (template 6) at every third
// place, the finish block at counter 30.

#include "run/BlockRoadBuilder.h"

class GenerationOldLevel : public BlockRoadBuilder {
 public:
  static inline Ref<GenerationOldLevel> instance;
  static constexpr int kFinishCounter = 30;
  static constexpr int kSpecial = 6;

  float baseX = 0, baseZ = 0;

  void Start() override;
  void OnDestroy() override;

 protected:
  int FinishCounter() const override { return kFinishCounter; }
  int SpecialIndex() const override { return kSpecial; }
  Vector3 Origin(int i, float y) const override { return Vector3{baseX + 100.0f * i, y, baseZ}; }
  float GrowthX() const override { return baseX + countBlock * 100.0f; }
  void ReadReference() override;
  const char* BuilderName() const override { return "GenerationOldLevel"; }
};
