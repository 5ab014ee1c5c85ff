#pragma once
// The old distance levels ("level_1".."level_5"): each keeps an open flag
// ("open" + scene) and a best distance ("record" + scene) in the progress
// store. They travel in the backend save as one text, "LocationsOld":
// "level_1,True,612/level_2,False,0/...". Persistent; the first copy wins.
//
// The text comes from the backend: only the listed scenes are applied, an
// unlock is never taken back and a record never lowered, and a text too long
// to be a save is ignored.

#include "platform/engine.h"

#include <string>
#include <vector>

class LocationsOldController : public Component {
 public:
  static inline Ref<LocationsOldController> instance;

  // --- designer fields ---
  std::vector<std::string> listScenesName;

  // The longest "LocationsOld" text taken from outside.
  static constexpr size_t kMaxTextBytes = 16 * 1024;

  void Awake() override;
  void Describe(FieldVisitor& f) override;

  // "scene,True|False,record" per listed scene, joined by "/"; "" for an empty list.
  std::string GetDataAsString() const;
  // Merges a text into the store: below 3 characters the local text is taken
  // (the values stay as they are). The store is not committed here: the save
  // road commits right after.
  void Load(const std::string& text);
};
