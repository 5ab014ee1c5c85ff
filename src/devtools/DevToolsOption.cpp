// --dev-tools: the developer buttons ("dev_menu") loaded over every "menu" load.
// The option exists only in builds with the developer tools.

#include "app/CommandLine.h"
#include "platform/engine.h"

#include <optional>

namespace {
void LoadDevMenuOverMenu() {
  SceneManager::sceneLoaded.Add("DevTools", [](Scene scene, LoadSceneMode mode) {
    if (mode == LoadSceneMode::Single && scene.name == "menu") SceneManager::LoadScene("dev_menu", LoadSceneMode::Additive);
  });
}

[[maybe_unused]] const bool devToolsOption = CommandLine::AddOption(
    {"--dev-tools", "", "load the developer buttons (dev_menu) over the hub",
     [](const std::string&, AppOptions& o) -> std::optional<std::string> {
       o.worldStartHooks.push_back(LoadDevMenuOverMenu);
       return std::nullopt;
     }});
}  // namespace
