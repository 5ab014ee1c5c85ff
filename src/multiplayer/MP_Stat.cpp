/*
 * Clears `instance` on destruction, unless a newer holder has replaced it.
 */
#include "multiplayer/MP_Stat.h"

MP_Stat::~MP_Stat() {
  if (instance.Get() == this) instance = nullptr;
}

DUSTLINE_COMPONENT(MP_Stat)
