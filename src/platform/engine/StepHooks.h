#pragma once
// Code that runs at the start of every physics step, ahead of every component's
// FixedUpdate (the frame loop calls the hooks first in each step), so that what
// moved an object's drawn pose between steps can put its physics pose back
// before any game code of the step reads it.

#include <functional>

namespace StepHooks {
// Registered once, at start-up; kept over Engine::Shutdown.
void AddBeforeStep(std::function<void()> hook);
}  // namespace StepHooks
