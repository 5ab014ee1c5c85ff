/*
 * Takes baseY from pointRight, or 0 without one, and registers the instance before
 * BlockRoadBuilder::Start runs.
 */
#include "run/GenarationLevel.h"

#include "platform/engine.h"

DUSTLINE_COMPONENT(GenarationLevel)

void GenarationLevel::ReadReference() { baseY = pointRight ? pointRight->Position().y : 0.0f; }

void GenarationLevel::Start() {
  ReadReference();
  Singleton::Register(instance, this);
  BlockRoadBuilder::Start();
}

void GenarationLevel::OnDestroy() {
  if (instance.Get() == this) instance.Reset();
}
