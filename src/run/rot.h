#pragma once
// A marker on level props; it has no behaviour of its own.

#include "platform/engine/Component.h"

class rot : public Component {};
