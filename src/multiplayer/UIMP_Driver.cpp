#include "multiplayer/UIMP_Driver.h"

#include "core/AnimationInfo.h"
#include "core/DriverInfo.h"
#include "core/EmojiInfo.h"
#include "platform/log.h"

void UIMP_Driver::Click_Delete() {
  if (driverInfo) {
    driverInfo->DeleteDriver(true, true);
  } else if (animationInfo) {
    animationInfo->DeleteAnimation(true, true);
  } else if (emojiInfo) {
    emojiInfo->DeleteEmoji(true, true);
  } else {
    Log::Warning("UIMP_Driver: nothing shown to take off");
  }
}

DUSTLINE_COMPONENT(UIMP_Driver)
