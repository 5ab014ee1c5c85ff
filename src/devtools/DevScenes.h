#pragma once
// The developer scenes of a development build, each loaded over a shipped scene
// whenever that scene loads on its own: the hub's developer buttons ("dev_menu"
// over "menu") and the physics ground's keys, arrows and drag box
// ("physics_test_dev" over "physics_test"). The shipped scenes name no developer
// component, so a release build loads them as they are.

#include <string>

namespace DevScenes {
// The developer scene loaded over `sceneName`, or "" when it has none.
std::string Over(const std::string& sceneName);
// Loads each developer scene over its scene from now on (the --dev-tools option).
void Install();
}  // namespace DevScenes
