/*
 * Listens for scene loads and adds the paired developer scene on top.
 */
#include "devtools/DevScenes.h"

#include "platform/engine.h"

#include <utility>

namespace {
constexpr std::pair<const char*, const char*> kDevScenes[] = {
    {"menu", "dev_menu"},
    {"physics_test", "physics_test_dev"},
};
}  // namespace

std::string DevScenes::Over(const std::string& sceneName) {
  for (const auto& [scene, dev] : kDevScenes)
    if (sceneName == scene) return dev;
  return "";
}

void DevScenes::Install() {
  SceneManager::sceneLoaded.Add("DevTools", [](Scene scene, LoadSceneMode mode) {
    // The developer scene arrives as an additive load, so this test keeps it from being looked up
    // in turn.
    if (mode != LoadSceneMode::Single) return;
    if (const std::string dev = Over(scene.name); !dev.empty()) SceneManager::LoadScene(dev, LoadSceneMode::Additive);
  });
}
