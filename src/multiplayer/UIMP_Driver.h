#pragma once
// The driver, animation and emoji shop of the multiplayer menu. Its take-off
// button removes the shown item from the player and falls back to the first.

#include "platform/engine.h"

#include <memory>

class AnimationInfo;
class DriverInfo;
class EmojiInfo;

class UIMP_Driver : public Component {
 public:
  // The item the page shows (one of them is set).
  std::shared_ptr<DriverInfo> driverInfo;
  std::shared_ptr<AnimationInfo> animationInfo;
  std::shared_ptr<EmojiInfo> emojiInfo;

  // Takes the shown item off, selecting the first one instead, and stores the list.
  void Click_Delete();
};
