#pragma once
// A race car's nitro. A boost needs a full gauge and, for the player, one use
// left; it pushes the car forward below the speed limit for `timerApply_Max`
// seconds (plus the driver's extra), then the gauge refills while uses remain.
// It acts only on the device that drives the car; elsewhere only the flame
// follows the owner's nitro events.

#include "platform/engine.h"

class AudioSource;
class MP_Car;
class Rigidbody;

class MP_Nitro : public Component {
 public:
  // --- designer fields ---
  Ref<GameObject> nitro_GO;  // the flame
  Ref<AudioSource> nitroSound;
  float nitroSoundTransirion = 2;  // volume change per second
  float nitro_Max = 10;
  float nitro_Add = 10;  // refill per second
  float nitroForce = 2000000;
  float speedLimit = 25;  // no push at this speed or above
  float timerApply_Max = 5;

  // --- state ---
  Ref<Rigidbody> rigidBody;
  Ref<Transform> tr;
  Ref<MP_Car> mp_Car;
  float nitro_Curr = 0;  // the gauge, full at start
  bool isNitro = false;  // a boost runs
  float timerApply_Curr = 0;
  int currApply = 0;  // uses left in this race

  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void Start() override;
  void Update() override;

  // The race's uses from the car's nitro base and its (clamped) nitro level.
  void Init(int nitroBase, float valKoef, int level);
  static int UsesFor(int nitroBase, float valKoef, int level);
  // Starts (on) or ends a boost; ignored without a full gauge or, for the
  // player, without a use, and when nothing changes. The owner tells the room.
  void ApplyNitro(bool on);
  // The flame, on every device, from the owner's nitro event.
  void ViewNitro(bool show);
  // The owner's frame step of `dt` seconds.
  void Step(float dt);

 private:
  bool IsPlayersCar() const;
  void ShowUses() const;
};
