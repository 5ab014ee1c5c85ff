#pragma once
// The phone saved game "001" as text: the single-player text, the multiplayer
// text and the save version in decimal, joined by "*" (an empty version is 0).
// The game still reads and merges it but no longer writes it.

#include <optional>
#include <string>
#include <string_view>

class CloudSaveBlob {
 public:
  std::string single;    // SingleProgressString
  std::string mp;        // MultiplayerProfileString
  int version = 0;
  // False when the version part was neither empty nor a decimal number; such a
  // copy counts as version 0, so it never wins over a local save.
  bool versionReadable = true;

  // Nothing for an empty text or one with fewer than three parts.
  static std::optional<CloudSaveBlob> Parse(std::string_view text);
  std::string ToString() const;
};
