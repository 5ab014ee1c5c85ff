/*
 * Reloads the active scene by name when Return goes down.
 */
#include "devtools/NewArrows.h"

#include "platform/engine.h"

DUSTLINE_COMPONENT(NewArrows)

void NewArrows::Update() {
  if (Input::GetKeyDown(KeyCode::Return)) SceneManager::LoadScene(SceneManager::GetActiveScene().name);
}
