/*
 * Takes all three base coordinates from pointRight, or zeros without one, before
 * BlockRoadBuilder::Start runs, because Origin and GrowthX build on them.
 */
#include "run/GenerationOldLevel.h"

#include "platform/engine.h"

DUSTLINE_COMPONENT(GenerationOldLevel)

void GenerationOldLevel::ReadReference() {
  const Vector3 p = pointRight ? pointRight->Position() : Vector3{};
  baseX = p.x;
  baseY = p.y;
  baseZ = p.z;
}

void GenerationOldLevel::Start() {
  ReadReference();
  Singleton::Register(instance, this);
  BlockRoadBuilder::Start();
}

void GenerationOldLevel::OnDestroy() {
  if (instance.Get() == this) instance.Reset();
}
