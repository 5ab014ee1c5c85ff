/*
 * Registers the component so the engine can create it by name.
 */
#include "core/AnimData.h"

DUSTLINE_COMPONENT(AnimData)
