/*
 * Registers a marker component that has no behaviour of its own.
 */
#include "career/DailyMode_Car.h"

#include "platform/engine.h"

DUSTLINE_COMPONENT(DailyMode_Car)
