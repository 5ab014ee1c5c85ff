/*
 * Only registers rot as a component; it adds no behaviour.
 */
#include "run/rot.h"

#include "platform/engine.h"

DUSTLINE_COMPONENT(rot)
