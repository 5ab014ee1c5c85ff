#include "multiplayer/MP_Events.h"

#include "core/AllData.h"
#include "core/PlayerInfo.h"
#include "core/TextTokens.h"
#include "platform/log.h"


MP_Events::MP_Events() { instance = this; }

MP_Events::~MP_Events() {
  if (instance.Get() == this) instance = nullptr;
}

void MP_Events::Raise(const RaceEvent& event) {
  ++sent;
  if (raise) raise(event);
}

void MP_Events::Send_StartTimer() {
  if (!isMasterClient) return;
  Raise(RaceEvent::Text(RaceEvent::StartTimer, "startTimer"));
}

void MP_Events::Send_Bomb(const std::string& carID, const std::string& objID) {
  Raise(RaceEvent::List(RaceEvent::Bomb, {carID, objID}));
}

void MP_Events::Send_Checkpoint(const std::string& carID, const std::string& checkpointID) {
  Raise(RaceEvent::List(RaceEvent::Checkpoint, {carID, checkpointID}));
}

void MP_Events::Send_Nitro(const std::string& carID, bool isNitro) {
  Raise(RaceEvent::List(RaceEvent::Nitro, {carID, TextTokens::BoolText(isNitro)}));
}

void MP_Events::Send_Bang(const std::string& carID) { Raise(RaceEvent::Text(RaceEvent::Bang, carID)); }

void MP_Events::Send_Smile(const std::string& carID, const std::string& smileID) {
  Raise(RaceEvent::List(RaceEvent::Smile, {carID, smileID}));
}

void MP_Events::Send_Ready() {
  if (isMasterClient) return;
  Raise(RaceEvent::Text(RaceEvent::Ready, "ready"));
}

void MP_Events::Send_SetupCar(const std::string& playerID) {
  std::string record;
  if (AllData::Instance != nullptr) {
    const auto car = AllData::Instance->GetCar(PlayerInfo::currentCar_MP);
    if (car != nullptr) {
      const auto info = PlayerInfo::GetCarProgress(car->displayName, true);
      if (info != nullptr) record = info->GetInfoAsString();
    }
  }
  if (record.empty()) Log::Warning("MP_Events: no current multiplayer car to send");
  Raise(RaceEvent::List(RaceEvent::SetupCar, {playerID, record}));
}

void MP_Events::Send_SetupDriver(const std::string& playerID, const std::string& driverID,
                                 const std::string& animationID, const std::string& avatarID,
                                 const std::string& username, const std::string& emojis) {
  Raise(RaceEvent::List(RaceEvent::SetupDriver, {playerID, driverID, animationID, avatarID, username, emojis}));
}

bool MP_Events::IsWellFormed(const RaceEvent& event) {
  const auto needList = [&](size_t items) { return event.isList && event.content.size() >= items; };
  const auto viewId = [&](size_t i) { return i < event.content.size() && TextTokens::ParseInt(event.content[i]); };
  bool ok = true;
  switch (event.code) {
    case RaceEvent::Bomb:
    case RaceEvent::Checkpoint:
    case RaceEvent::Smile:
      ok = needList(2) && viewId(0);
      break;
    case RaceEvent::Nitro:
      ok = needList(2) && viewId(0) && TextTokens::ParseBool(event.content[1]).has_value();
      break;
    case RaceEvent::Bang:
      ok = !event.isList && viewId(0);
      break;
    case RaceEvent::SetupCar:
      ok = event.isList ? event.content.size() >= 2 : !event.content.empty();
      break;
    case RaceEvent::SetupDriver:
      ok = needList(6);
      break;
    default:
      ok = true;
  }
  if (!ok) Log::Warning("MP_Events: malformed event {} dropped", static_cast<int>(event.code));
  return ok;
}

DUSTLINE_COMPONENT(MP_Events)
