/*
 * Adds no behaviour; the component's class body is empty.
 */
#include "online/DevToDevController.h"

DUSTLINE_COMPONENT(DevToDevController)
