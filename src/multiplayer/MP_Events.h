#pragma once
// The race's discrete happenings as custom events of the room: start signal,
// mines, checkpoints, nitro, bangs, emojis, readiness and the two set-up
// messages. Every effect is applied when the event comes back, also on the
// sender's own car, so both clients apply the same events in the same order.

#include "platform/engine.h"
#include "platform/rooms.h"
#include "multiplayer/RaceEvent.h"

#include <functional>
#include <set>
#include <string>

class MP_Events : public Component, public RoomsListener {
 public:
  static inline Ref<MP_Events> instance;
  // The bot's player id in events.
  static constexpr const char* kBotPlayerId = "9999999";

  MP_Events();
  ~MP_Events() override;
  MP_Events(const MP_Events&) = delete;
  MP_Events& operator=(const MP_Events&) = delete;

  // The surviving copy registers in `instance` and subscribes once.
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Raises an event reliably to every client of the room, the sender included;
  // the rooms client's event unless a test replaced it.
  std::function<void(const RaceEvent&)> raise;
  // Outside a room (tests), whether this client counts as the master.
  bool isMasterClient = false;
  // The rooms client's master role while in a room, else isMasterClient.
  bool IsMaster() const;

  // Subscribes OnEventHandler to the rooms client's events, once.
  void initEvents();
  // A received event with the relay's sender. Checked before any effect: the
  // content must parse, a car named must be one of the race's two and belong to
  // the sender, the start only from the master, readiness once per other actor
  // on the master while it waits, a set-up only for the sender's own side (or
  // the bot's, from the master). Rejects are logged with code and sender.
  void OnEventHandler(int code, const EventContent& content, int sender);
  // A new room: readiness is taken afresh (actor numbers start again per room).
  void OnJoinedRoom() override { readyActors.clear(); }
  void OnEvent(int code, const EventContent& content, int sender) override { OnEventHandler(code, content, sender); }

  void Send_StartTimer();
  void Send_Bomb(const std::string& carID, const std::string& objID);
  void Send_Checkpoint(const std::string& carID, const std::string& checkpointID);
  void Send_Nitro(const std::string& carID, bool isNitro);
  // A car crashed: its network view id as text.
  void Send_Bang(const std::string& carID);
  void Send_Smile(const std::string& carID, const std::string& smileID);
  void Send_Ready();
  // The own current multiplayer car's record, to the other player.
  void Send_SetupCar(const std::string& playerID);
  void Send_SetupDriver(const std::string& playerID, const std::string& driverID, const std::string& animationID,
                        const std::string& avatarID, const std::string& username, const std::string& emojis);

  // The content of a received event, checked: a list event with fewer items
  // than its code needs, or a view id that is not a number, is logged and dropped.
  // Answers whether the event is well formed.
  static bool IsWellFormed(const RaceEvent& event);

  int sent = 0;

 private:
  void Raise(const RaceEvent& event);
  bool Reject(int code, int sender, const char* why) const;
  // Whether `viewId` names a race car the relay says `sender` owns.
  bool SenderOwnsRaceCar(int viewId, int sender) const;
  bool destroyed = false;
  bool subscribed = false;
  Rooms* registered = nullptr;
  std::set<int> readyActors;  // actors whose readiness the master took
};
