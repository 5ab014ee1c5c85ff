/*
 * Polls the Escape key every frame and quits when it goes down.
 */
#include "run/QuitOnEscapeOrBack.h"

#include "platform/device.h"
#include "platform/engine.h"

DUSTLINE_COMPONENT(QuitOnEscapeOrBack)

void QuitOnEscapeOrBack::Update() {
  if (Input::GetKeyDown(KeyCode::Escape)) Device::Quit();
}
