/*
 * Applies the component macro to a class without behaviour of its own.
 */
#include "online/OneSignalStart.h"

DUSTLINE_COMPONENT(OneSignalStart)
