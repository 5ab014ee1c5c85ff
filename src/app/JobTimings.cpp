/*
 * Keeps a running total of seconds per phase name in a short list that is searched from the front,
 * so Format prints phases in the order they first appeared.
 */
#include "app/JobTimings.h"

#include <fmt/format.h>

void JobTimings::Begin() { began = std::chrono::steady_clock::now(); }

void JobTimings::End(const std::string& phase) {
  const auto now = std::chrono::steady_clock::now();
  Add(phase, std::chrono::duration<double>(now - began).count());
  // The next phase starts where this one ended, so consecutive End calls need no Begin between
  // them.
  began = now;
}

void JobTimings::Add(const std::string& phase, double seconds) {
  for (auto& [name, total] : phases)
    if (name == phase) {
      total += seconds;
      return;
    }
  phases.emplace_back(phase, seconds);
}

double JobTimings::Seconds(const std::string& phase) const {
  for (const auto& [name, total] : phases)
    if (name == phase) return total;
  return 0;
}

std::string JobTimings::Format() const {
  std::string line = "timings:";
  double sum = 0;
  for (const auto& [name, total] : phases) {
    line += fmt::format(" {} {:.1f} ms,", name, total * 1000.0);
    sum += total;
  }
  line += fmt::format(" total {:.1f} ms\n", sum * 1000.0);
  return line;
}
