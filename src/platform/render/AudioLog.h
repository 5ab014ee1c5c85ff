#pragma once
// What the player would have heard: every Play and PlayOneShot of an audio
// source, with the source's object path, the clip, the volume it played at and
// the game time. Tests and the play script read it.

#include <string>
#include <vector>

struct AudioLogEntry {
  std::string path;  // the source's object, "Root/Child/..."
  std::string clip;
  float volume = 0;
  double time = 0;   // scaled game seconds
};

class AudioLog {
 public:
  static void Record(AudioLogEntry entry);
  static const std::vector<AudioLogEntry>& Entries();
  // Entries from `from` on (an index into Entries()).
  static std::vector<AudioLogEntry> Since(size_t from);
  static void Clear();
  static constexpr size_t kMaxEntries = 10000;  // the oldest half goes beyond this
};
