// --dev-tools: the developer scenes (the hub's "dev_menu" buttons, the physics
// ground's keys and drag box) loaded over their shipped scenes. The option exists
// only in builds with the developer tools.

#include "app/CommandLine.h"
#include "devtools/DevScenes.h"

#include <optional>

namespace {
[[maybe_unused]] const bool devToolsOption = CommandLine::AddOption(
    {"--dev-tools", "", "load the developer scenes over the hub (dev_menu) and the physics ground",
     [](const std::string&, AppOptions& o) -> std::optional<std::string> {
       o.worldStartHooks.push_back(DevScenes::Install);
       return std::nullopt;
     }});
}  // namespace
