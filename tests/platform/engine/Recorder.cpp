/*
 * Registers the component from Recorder.h with the engine, once per program.
 */
#include "Recorder.h"

DUSTLINE_COMPONENT(Recorder)
