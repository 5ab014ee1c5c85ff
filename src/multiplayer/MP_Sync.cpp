#include "multiplayer/MP_Sync.h"

#include "platform/rooms.h"

#include <algorithm>
#include <cmath>

void MP_Sync::BindView(const std::shared_ptr<NetworkView>& bound) {
  view = bound;
  if (!bound) return;
  bound->onSerialize = [self = Ref<MP_Sync>(this)](SerializeStream& stream) {
    // The relay stamps no send time, so a tick's time is when it arrives here.
    if (self) self->OnPhotonSerializeView(stream, Time::timeAsDouble);
  };
}

void MP_Sync::OnPhotonSerializeView(SerializeStream& stream, double packetTime) {
  if (stream.IsWriting()) {
    stream.SendNext(transform->Position());
    return;
  }
  const auto received = stream.ReceiveNext<Vector3>();
  if (!received || !std::isfinite(received->x) || !std::isfinite(received->y) || !std::isfinite(received->z)) return;
  currentTime = 0;
  positionAtLastPacket = transform->Position();
  realPosition = *received;
  lastPacketTime = currentPacketTime;
  currentPacketTime = packetTime;
}

void MP_Sync::Update() {
  if (view && !view->IsMine()) Step(Time::deltaTime);
}

void MP_Sync::Step(float dt) {
  timeToReachGoal = currentPacketTime - lastPacketTime;
  currentTime += dt;
  if (!(timeToReachGoal > 0) || !std::isfinite(timeToReachGoal)) {
    transform->SetPosition(realPosition);
    return;
  }
  const double t = std::clamp(currentTime / timeToReachGoal, 0.0, 1.0);
  transform->SetPosition(positionAtLastPacket + (realPosition - positionAtLastPacket) * float(t));
}

DUSTLINE_COMPONENT(MP_Sync)
