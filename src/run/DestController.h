#pragma once
// A breakable crate or a pickup on the track. A solid crate bursts when the
// car hits it (sound, hidden mesh, no collider, burst effect); a trigger pickup
// is taken when the car drives through it. Either credits the run's trick
// detector once: `money` to the money trick, one crate with `isCrate`.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <string>

class AudioSource;
class Collider;
class GameObject;
class ParticleSystem;
class Renderer;

class DestController : public Component {
 public:
  // --- designer fields ---
  Ref<ParticleSystem> destr;
  Ref<Renderer> mr;
  Ref<Collider> mc;
  Ref<AudioSource> audio;
  std::string d;  // the burst sound
  bool isTrigger = false;
  bool isDestroy = false;
  float timerDestroy = 0;
  Ref<GameObject> go_ForDisable;
  Ref<GameObject> tr_particle;
  int money = 0;
  bool isCrate = false;

  // --- runtime ---
  bool credited = false;  // this burst or pickup has paid; a restart re-arms it

  void OnCollisionEnter(const Collision& collision) override;
  void OnTriggerEnter(Collider& other) override;
  void Describe(FieldVisitor& f) override;

  void Burst();
  void Pickup();
  void AddTrick();
  // Whole and solid again, ready to pay again.
  void Restart();

  // Bursts and pickups of this scene, for the run report.
  static inline int bursts = 0;
  static inline int pickups = 0;
};
