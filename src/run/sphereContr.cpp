/*
 * Only registers the sphereContr marker, which carries no data or behaviour.
 */
#include "run/sphereContr.h"

#include "platform/engine.h"

DUSTLINE_COMPONENT(sphereContr)
