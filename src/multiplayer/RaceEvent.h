#pragma once
// One discrete happening of a race as it travels between the two clients of a
// room: a one-byte code and a content of one text or a list of texts (numbers as
// decimal texts, booleans "True"/"False"). Every event also comes back to its sender.

#include <cstdint>
#include <string>
#include <vector>

struct RaceEvent {
  // The codes, as sent.
  enum Code : uint8_t {
    StartTimer = 1,
    Bomb = 2,
    Checkpoint = 3,
    FinishPlayer = 4,
    Nitro = 5,
    Bang = 6,
    Smile = 7,
    Ready = 8,
    SetupCar = 9,
    SetupDriver = 10,
  };

  uint8_t code = 0;
  bool isList = false;            // content is a list (else one text in content[0])
  std::vector<std::string> content;

  static RaceEvent Text(uint8_t code, std::string text) { return {code, false, {std::move(text)}}; }
  static RaceEvent List(uint8_t code, std::vector<std::string> items) { return {code, true, std::move(items)}; }
  bool operator==(const RaceEvent&) const = default;
};
