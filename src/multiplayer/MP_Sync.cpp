/*
 * Sends the owner's position and turns received ones into smooth movement on the copies. A
 * received tick sets the glide's ends and times, and Step moves the object along it frame by
 * frame.
 */
#include "multiplayer/MP_Sync.h"

#include "platform/rooms.h"

#include <algorithm>
#include <cmath>

void MP_Sync::BindView(const std::shared_ptr<NetworkView>& bound) {
  view = bound;
  if (!bound) return;
  // The view can outlive this component, so the callback tests its reference on each call.
  bound->onSerialize = [self = Ref<MP_Sync>(this)](SerializeStream& stream) {
    if (self) self->OnPhotonSerializeView(stream, ArrivalTime());
  };
}

double MP_Sync::ArrivalTime() { return Time::timeAsDouble; }

void MP_Sync::OnPhotonSerializeView(SerializeStream& stream, double packetTime) {
  if (stream.IsWriting()) {
    stream.SendNext(transform->Position());
    return;
  }
  const auto received = stream.ReceiveNext<Vector3>();
  // Another device's number: not finite or absurdly far drops the tick.
  auto sane = [](float c) { return std::isfinite(c) && std::fabs(c) <= 1e5f; };
  if (!received || !sane(received->x) || !sane(received->y) || !sane(received->z)) return;
  currentTime = 0;
  // Starting from the present position, not the previous goal, avoids a jump when a tick comes
  // before the glide has ended.
  positionAtLastPacket = transform->Position();
  realPosition = *received;
  lastPacketTime = currentPacketTime;
  currentPacketTime = packetTime;
  hasPacket = true;
}

void MP_Sync::Update() {
  if (view && !view->IsMine() && !steppedByCar) Step(Time::deltaTime);
}

void MP_Sync::Step(float dt) {
  if (!hasPacket) return;
  timeToReachGoal = currentPacketTime - lastPacketTime;
  currentTime += dt;
  if (!(timeToReachGoal > 0) || !std::isfinite(timeToReachGoal)) {
    transform->SetPosition(realPosition);
    return;
  }
  // Ticks at 10.0 and 10.1 s give a 0.1 s glide, half done after 0.05 s. The clamp holds the
  // object at the goal when the next tick is late.
  const double t = std::clamp(currentTime / timeToReachGoal, 0.0, 1.0);
  transform->SetPosition(positionAtLastPacket + (realPosition - positionAtLastPacket) * float(t));
}

DUSTLINE_COMPONENT(MP_Sync)
