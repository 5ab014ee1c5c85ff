/*
 * Joins an animation definition to the player's state number for it and writes the pair as
 * "name,state" text. Selecting and deleting go through the CollectibleList rules for the animation
 * family, which receive this record itself.
 */
#include "core/AnimationInfo.h"

#include "core/CollectibleList.h"

AnimationInfo::AnimationInfo(std::shared_ptr<AnimationData> definition, int state_) : state(state_), animationData(std::move(definition)) {
  if (animationData) animationName = animationData->displayName;
}

std::string AnimationInfo::GetInfoAsString() const { return animationName + "," + std::to_string(state); }

void AnimationInfo::DeleteAnimation(bool isNeedSelectFirst, bool isNeedSave) {
  CollectibleList<AnimationFamily>::TakeOff(*this, isNeedSelectFirst, isNeedSave);
}

void AnimationInfo::SelectAnimation(bool isNeedSave) { CollectibleList<AnimationFamily>::PutOn(*this, isNeedSave); }
