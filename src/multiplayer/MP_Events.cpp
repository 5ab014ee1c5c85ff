/*
 * Both ends of the race's event traffic: the Send_ methods pack arguments into a RaceEvent and
 * pass it to Raise, and OnEventHandler takes what the room delivers. A received event passes its
 * form check first, then the checks on its sender, and only then reaches MP_Controller, whose
 * state decides whether a start or a readiness still counts. initEvents must have run before
 * events go out or come in, because it registers the listener and fills in `raise`. The readiness
 * of a second player leads from here through the own car's spawn to the start signal.
 */
#include "multiplayer/MP_Events.h"

#include "core/AllData.h"
#include "core/PlayerInfo.h"
#include "core/TextTokens.h"
#include "multiplayer/MP_Car.h"
#include "multiplayer/MP_Checkpoint.h"
#include "multiplayer/MP_Scene.h"
#include "multiplayer/MP_Controller.h"
#include "platform/log.h"
#include "platform/main_thread.h"


MP_Events::MP_Events() = default;

// Clears the slot only when it holds this copy, so the end of a duplicate leaves the registered
// one in place.
MP_Events::~MP_Events() {
  if (instance.Get() == this) instance = nullptr;
}

void MP_Events::Awake() {
  // A copy on a race object that its controller destroys must not take the slot.
  if (!instance) instance = this;
}

void MP_Events::Start() { initEvents(); }

void MP_Events::OnDestroy() {
  destroyed = true;
  // Unregisters only while the installed rooms client is still the one subscribed to; after a
  // replacement the kept pointer is not dereferenced, only compared.
  if (registered && Rooms::IsInstalled() && &Rooms::Get() == registered) registered->RemoveCallbackTarget(this);
  registered = nullptr;
}

void MP_Events::initEvents() {
  if (subscribed || destroyed) return;
  subscribed = true;
  registered = &Rooms::Get();
  registered->AddCallbackTarget(this);
  // A `raise` set before this call is kept. The default sends a text event's first item, or an
  // empty text when it has none.
  if (!raise)
    raise = [](const RaceEvent& e) {
      Rooms::Get().RaiseEvent(e.code, e.isList ? EventContent::List(e.content) : EventContent::Text(e.content.empty() ? "" : e.content[0]));
    };
}

bool MP_Events::IsMaster() const {
  if (Rooms::IsInstalled() && Rooms::Get().InRoom()) return Rooms::Get().IsMasterClient();
  return isMasterClient;
}

// Returns false in every case; callers without a result cast it to void so they can log and leave
// in one statement.
bool MP_Events::Reject(int code, int sender, const char* why) const {
  Log::Warning("MP_Events: event {} from actor {} ignored: {}", code, sender, why);
  return false;
}

bool MP_Events::SenderOwnsRaceCar(int viewId, int sender) const {
  MP_Controller* race = MP_Controller::instance;
  if (!race) return false;
  // car_my_viewID is 0 until a car sets it, so without the test for 0 an event naming view 0 would
  // match the own side before there is a car.
  const bool raceCar = (viewId != 0 && viewId == race->car_my_viewID) ||
                       (race->car_enemy_mp && race->car_enemy_mp->viewID == viewId);
  if (!raceCar) return false;
  // Ownership comes from the rooms client's view, not from anything the event says about itself.
  auto view = Rooms::Get().FindView(viewId);
  return view && view->OwnerActorNumber() == sender;
}

void MP_Events::OnEventHandler(int code, const EventContent& content, int sender) {
  if (destroyed) return;
  const RaceEvent event{uint8_t(code), content.isList, content.texts};
  // The range is tested on the original int because the cast above wraps: 266 would become 10 and
  // pass as a driver set-up.
  if (code < 0 || code > 255 || !IsWellFormed(event)) return (void)Reject(code, sender, "malformed");
  for (const auto& item : content.texts)
    if (item.size() > 1024) return (void)Reject(code, sender, "an item over 1 kB");
  MP_Controller* race = MP_Controller::instance;
  Rooms& rooms = Rooms::Get();
  const RoomState* room = rooms.CurrentRoom();
  const int me = rooms.LocalActorNumber();
  const int master = room ? room->masterActor : 0;
  // The fallback 0 is not reached in the cases that use this, since IsWellFormed has already
  // parsed their first item.
  auto viewOf = [&](size_t i) { return TextTokens::ParseInt(content.texts[i]).value_or(0); };
  switch (code) {
    case RaceEvent::StartTimer:
      if (sender != master) return (void)Reject(code, sender, "only the master starts the race");
      // A start signal that arrives after the race has ended must not reopen it.
      if (!race || race->state == MP_Controller::MP_State::GameOver) return;
      race->SetState(MP_Controller::MP_State::StartTimer);
      return;
    case RaceEvent::Bomb:
    case RaceEvent::Checkpoint:
    case RaceEvent::Nitro:
    case RaceEvent::Bang:
    case RaceEvent::Smile: {
      const int viewId = viewOf(0);
      if (!SenderOwnsRaceCar(viewId, sender)) return (void)Reject(code, sender, "not a race car of the sender");
      // A bang is a plain text holding just the view id, so it passes no object; a bomb names its
      // mine in the second item.
      if (race && (code == RaceEvent::Bang || code == RaceEvent::Bomb))
        return race->BangPlayer(viewId, code == RaceEvent::Bomb ? content.texts[1] : "");
      if (race && code == RaceEvent::Checkpoint) {
        // The sender gives only the checkpoint's id. Whether it is a finish or a fall is read from
        // this client's own map.
        const MP_Checkpoint* checkpoint = MP_Scene::instance ? MP_Scene::instance->GetCheckpoint(content.texts[1]) : nullptr;
        if (checkpoint) race->PassCheckpoint(viewId, checkpoint->isFinish, checkpoint->isFall);
        return;  // a checkpoint the map lacks is ignored
      }
      if (race && code == RaceEvent::Nitro) return race->NitroPlayer(viewId, content.texts[1] == "True");
      if (race && code == RaceEvent::Smile) return race->SmilePlayer(viewId, content.texts[1]);
      return;
    }
    case RaceEvent::Ready:
      // The event reaches every client, its sender included, so all but the master drop it quietly
      // here.
      if (!IsMaster() || sender == me) return;
      if (!race || race->state != MP_Controller::MP_State::WaitPlayer)
        return (void)Reject(code, sender, "readiness outside the wait");
      // Inserting comes after the state check, so a readiness refused for coming too early is not
      // remembered and the actor can send it again.
      if (!readyActors.insert(sender).second) return (void)Reject(code, sender, "readiness twice");
      if (race) race->SpawnMyCar();
      // The start follows one second after the master's car is spawned. The component is checked
      // again when the delay ends, and Send_StartTimer checks the master role anew, so a role lost
      // meanwhile sends nothing.
      MainThread::PostAfterSeconds(1, [self = Ref<MP_Events>(this)] {
        if (self) self->Send_StartTimer();
      });
      return;
    case RaceEvent::SetupCar: {
      // The plain text form carries no player id, so its record is only stored and not applied to
      // a car.
      if (!content.isList) {
        if (sender != me && race) race->enemy_setupCar = content.texts[0];
        return;
      }
      if (sender == me) return;  // the own record coming back
      if (content.texts[0] != std::to_string(sender)) return (void)Reject(code, sender, "a record for another side");
      // Stored even when the opponent's car does not exist yet; a bot's car does not take the
      // record.
      if (race) race->enemy_setupCar = content.texts[1];
      if (race && race->car_enemy_mp && !race->car_enemy_mp->isBot) race->car_enemy_mp->SetupCar(content.texts[1], false);
      return;
    }
    case RaceEvent::SetupDriver: {
      const bool bot = content.texts[0] == kBotPlayerId;
      // The bot has no actor of its own, so its figure is accepted from the master alone; any
      // other figure must carry its sender's actor number.
      if (bot ? sender != master : content.texts[0] != std::to_string(sender))
        return (void)Reject(code, sender, "a figure for another side");
      if (race)
        race->SetupDriver(content.texts[0], content.texts[1], content.texts[2], content.texts[3], content.texts[4],
                          content.texts[5], true);
      return;
    }
    default: return;  // 4 and anything else: nothing
  }
}

// Counts the call even when `raise` is still empty and nothing goes out.
void MP_Events::Raise(const RaceEvent& event) {
  ++sent;
  if (raise) raise(event);
}

void MP_Events::Send_StartTimer() {
  if (!IsMaster()) return;
  Raise(RaceEvent::Text(RaceEvent::StartTimer, "startTimer"));
}

// The carID of the race events is the car's network view id as text; receivers drop the event if
// it does not parse as a number.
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
  if (IsMaster()) return;
  Raise(RaceEvent::Text(RaceEvent::Ready, "ready"));
}

// Each lookup may fail and leaves the record empty. The event is still raised then, after a
// warning, and passes the receiver's form check, which counts items only.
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

// Guards the handler's indexing: every item it reads by number must be proven present here. For
// example, a Checkpoint list of {"12"} fails because two items are needed. A new event that reads
// items needs its own case, since the default lets any content through.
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
      // The item count is tested first, so reading the second item stays within the list.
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
