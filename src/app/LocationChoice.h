#pragma once
// Checks a location id asked on the command line against the career catalogue
// before the game starts, so a typo fails at once and names what would work.

#include <optional>
#include <string>

class LocationChoice {
 public:
  // None when `id` is a catalogue location; else a one-line error naming the
  // closest id and the locations of its area.
  static std::optional<std::string> Check(const std::string& id);
};
