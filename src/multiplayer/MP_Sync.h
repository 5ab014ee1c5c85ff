#pragma once
// Follows a networked object's position between the owner's ticks: each tick
// it glides from where it was to the received position over the time between
// the last two ticks. Which objects carry it is the map's choice.

#include "platform/engine.h"

#include <memory>

class NetworkView;
class SerializeStream;

class MP_Sync : public Component {
 public:
  Vector3 realPosition;          // the last received position
  Vector3 positionAtLastPacket;  // where the object stood when it came
  double currentTime = 0;
  double currentPacketTime = 0;
  double lastPacketTime = 0;
  double timeToReachGoal = 0;
  std::shared_ptr<NetworkView> view;
  // On a race car the car's own frame step runs the glide (only while the car
  // waits at its start: in the race the car follows its own projection).
  bool steppedByCar = false;
  bool hasPacket = false;  // nothing to follow before the first tick
  // A tick's time: the relay stamps no send time, so it is when the tick arrives here.
  static double ArrivalTime();

  void BindView(const std::shared_ptr<NetworkView>& bound);
  // One tick: the owner writes its position; others read it, `packetTime` being the tick's time.
  void OnPhotonSerializeView(SerializeStream& stream, double packetTime);
  void Update() override;
  // The glide on a copy: a gap of no time (two ticks at once) or a broken one
  // snaps to the received position; before the first tick it stays put.
  void Step(float deltaTime);
};
