#include "multiplayer/MP_UI.h"

#include "core/PlayerInfo.h"

void MP_UI::Start() { PlayerInfo::isNeedOpenMPInGarage = true; }

DUSTLINE_COMPONENT(MP_UI)
