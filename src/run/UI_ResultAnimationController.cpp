/*
 * Registers the component, which only holds a designer-filled list of panels.
 */
#include "run/UI_ResultAnimationController.h"

DUSTLINE_COMPONENT(UI_ResultAnimationController)
