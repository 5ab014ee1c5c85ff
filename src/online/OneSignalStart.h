#pragma once
// Where a push-notification service would start; none is connected.

#include "platform/engine.h"

class OneSignalStart : public Component {};
