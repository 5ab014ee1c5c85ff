#pragma once
// A car's race identity in a one-against-one race. A car whose network view
// belongs to this device (or that has none) is driven here; one whose view
// belongs to the other device is a remote copy.

#include "platform/engine.h"

#include <string>

class VehicleRules;

class MP_Car : public Component {
 public:
  // --- the race's network view ---
  bool hasNetworkView = false;
  bool viewIsMine = true;
  int viewID = 0;

  bool isFinish = false;  // this car has finished its race
  float time = 0;         // race time in seconds
  bool isTime = false;    // the race time runs
  bool isBang = false;    // banged, waiting for its respawn
  // --- the stuck check of the own race car ---
  bool isStuck = false;
  float stuckTimer = 0;
  float stuckTimeMax = 10;
  float stuckDistanceMin = 5;
  Vector3 posPrev;
  Ref<Transform> checkPoint;  // where the car respawns (x, y + 2; its lane's z)
  bool isBot = false;
  std::string setupText;  // the CarInfoString the race car is set up from

  // Driven on this device: no view, or a view of this device.
  bool IsLocal() const { return !hasNetworkView || viewIsMine; }

  // Makes this car the bot: a bot record of the car's name with random upgrades,
  // and the vehicle rules' bot flag (no fuel burn, no air control).
  void SetupAsBot(const std::string& carName, VehicleRules* rules);

  MP_Car();
  void Describe(FieldVisitor& f) override;
  void Update() override;

  // --- race operations ---
  // The race begins: a remote copy stays held, the own car and own bot are
  // released and driven; the race time runs.
  void ToGame();
  // Holds (kinematic) or releases the car's body; nothing without one.
  void SetKinematic(bool held);
  // The car reached its end: its engine stops; on its owner the body is held 2 s later.
  void Finish();
  // A bang: on the owner once, held, controller off and a respawn 1 s later.
  void Bang();
  // Back on the track at the last checkpoint, 2 units up, in its lane, released.
  void Respawn();
  // The own car's stuck check, one frame of it (Game only; the controller calls it).
  // Returns 1 when the car just became stuck, -1 when it moved away, 0 otherwise.
  int StuckStep(float deltaTime);
};
