#pragma once
// The interface sounds by name ("click", "upgrade", "buy", "addMoney", "color",
// "scream", "fuel"), one sound source each on its own child object, all at the
// sound volume the settings give. A persistent service.

#include "platform/engine.h"

#include <array>
#include <string>

class AudioSource;

class AudioController : public Component {
 public:
  static inline Ref<AudioController> instance;
  static constexpr std::array<const char*, 7> kNames{"click", "upgrade", "buy", "addMoney", "color", "scream", "fuel"};
  static constexpr float kScreamVolume = 0.7f;

  // --- designer fields: the clips ---
  std::string click, upgrade, buy, addMoney, color, scream, fuel;
  // --- the sources, "as_" + name ---
  std::array<Ref<AudioSource>, 7> sources;

  ~AudioController() override;
  void Awake() override;
  void Describe(FieldVisitor& f) override;

  // Plays the named sound from its start; any other name (compared exactly) plays nothing.
  void Play(const std::string& name);
  void SetupVolume(float volume);
  AudioSource* Source(const std::string& name) const;
};
