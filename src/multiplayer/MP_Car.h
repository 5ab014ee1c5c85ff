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
  bool isBot = false;
  std::string setupText;  // the CarInfoString the race car is set up from

  // Driven on this device: no view, or a view of this device.
  bool IsLocal() const { return !hasNetworkView || viewIsMine; }

  // Makes this car the bot: a bot record of the car's name with random upgrades,
  // and the vehicle rules' bot flag (no fuel burn, no air control).
  void SetupAsBot(const std::string& carName, VehicleRules* rules);

  void Describe(FieldVisitor& f) override;
};
