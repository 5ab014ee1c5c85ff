#pragma once
// The 3D crate of the crate screen: the first tap opens it, every later reveal
// plays its reward animation. Once open, its light ray shows after 0.4 s.

#include "platform/engine.h"

#include <string>
#include <vector>

class Animator;
class CrateData;
class Renderer;

class crateController : public Component {
 public:
  static constexpr float kRayDelay = 0.4f;
  static constexpr float kSoundSeconds = 2.0f;

  void Describe(FieldVisitor& f) override;
  void Update() override;

  Ref<Animator> animator;
  std::vector<Ref<Renderer>> meshes;
  Ref<GameObject> ray;  // light-ray effect
  std::string openAudio, getRewardAudio;
  bool openState = false;
  float timer = kRayDelay;

  // The crate's skin on every mesh.
  void setup(const CrateData& crate);
  // Only while closed: trigger "open", the opening sound.
  void Open();
  // Trigger "getReward" with its sound; the last one (end) stops the ray's particles.
  void GetReward(bool end);
  void Tick(float deltaTime);

 private:
  // The clip from a sound source under the crate, removed after 2 s.
  void PlaySound(const std::string& clip);
};
