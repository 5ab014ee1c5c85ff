/*
 * Logs from Start alone, with no state and no other calls.
 */
#include "online/Testtert.h"

#include "platform/log.h"

void Testtert::Start() {
  Log::Debug("{}", 1);
  Log::Debug("{}", 1);
}

DUSTLINE_COMPONENT(Testtert)
