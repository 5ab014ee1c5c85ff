/*
 * Plays one scene between two engine shutdowns and reports how far the engine's counters moved in
 * between.
 */
#include "app/HeadlessRun.h"

#include "platform/engine.h"

#include <fmt/format.h>

std::optional<RunReport> HeadlessRun::Run(const std::string& scene, double seconds, std::string& error) {
  // A world of its own: nothing of an earlier run (or test) is left in it.
  Engine::Shutdown();
  if (!SceneManager::LoadScene(scene)) {
    error = fmt::format("scene \"{}\" did not load", scene);
    Engine::Shutdown();
    return std::nullopt;
  }
  for (const std::string& problem : SceneManager::LastLoadErrors()) Log::Notice(LogLevel::Warning, "dustline: {}", problem);

  // The counters are read before and after, so the report holds differences and needs no start
  // from zero.
  const int framesBefore = Time::frameCount;
  const int64_t stepsBefore = Time::fixedStepCount;
  Engine::RunSeconds(seconds);

  // Filled before the shutdown, while the scene and its objects still exist.
  RunReport report;
  report.scene = SceneManager::GetActiveScene().name;
  report.objects = Engine::ObjectCount();
  report.frames = Time::frameCount - framesBefore;
  report.physicsSteps = Time::fixedStepCount - stepsBefore;
  report.seconds = static_cast<double>(report.frames) * Engine::kFrameSeconds;
  Engine::Shutdown();
  return report;
}
