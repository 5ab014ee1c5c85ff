/*
 * Registers the component, which has no behaviour of its own.
 */
#include "online/UI_Setting_Appsflyer.h"

DUSTLINE_COMPONENT(UI_Setting_Appsflyer)
