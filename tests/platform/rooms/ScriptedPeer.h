#pragma once
// A second player for tests: a rooms client of its own in the test process
// that records every callback it gets, with helpers to join, raise events and
// stream a networked object. WaitFor pumps the main thread until a condition
// holds (network round trips on loopback take a few milliseconds).

#include "platform/engine.h"
#include "platform/main_thread.h"
#include "platform/rooms/RoomsClient.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

struct ReceivedEvent {
  int code = 0;
  EventContent content;
  int sender = 0;
};

// Pumps the main thread (stepped time) until `done` holds or about `seconds` of wall time passed.
inline bool WaitFor(const std::function<bool()>& done, double seconds = 5) {
  static double time = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    MainThread::Pump(time += 1.0 / 60.0);
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

// Runs whole game frames, letting the network work between them, until `done` holds.
inline bool FramesUntil(const std::function<bool()>& done, int maxFrames = 1200) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Engine::StepFrames(1);
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
  return done();
}

class ScriptedPeer : public RoomsListener {
 public:
  explicit ScriptedPeer(int port, double keepAliveSeconds = 2) {
    RoomsClientConfig config;
    config.host = "127.0.0.1";
    config.port = port;
    config.keepAliveSeconds = keepAliveSeconds;
    client = std::make_unique<RoomsClient>(config);
    client->AddCallbackTarget(this);
  }
  ~ScriptedPeer() override {
    if (client) client->RemoveCallbackTarget(this);
  }

  // Connects and waits until the lobby is entered.
  bool Connect(const std::string& nick, const std::string& version = "1") {
    client->ConnectUsingSettings({nick, {}}, version);
    return WaitFor([&] { return client->InLobby(); });
  }
  bool JoinRandom(const RoomProperties& filter = {}, int maxPlayers = 0) {
    const size_t fails = joinFailures;
    client->JoinRandomRoom(filter, maxPlayers);
    return WaitFor([&] { return client->InRoom() || joinFailures > fails; }) && client->InRoom();
  }
  bool Create(const std::string& name, const RoomOptions& options) {
    const size_t fails = joinFailures;
    client->CreateRoom(name, options);
    return WaitFor([&] { return client->InRoom() || joinFailures > fails; }) && client->InRoom();
  }
  bool Join(const std::string& name) {
    const size_t fails = joinFailures;
    client->JoinRoom(name);
    return WaitFor([&] { return client->InRoom() || joinFailures > fails; }) && client->InRoom();
  }
  // Makes a networked object whose stream sends the counter `streamed` and the object's name.
  std::shared_ptr<NetworkView> MakeCar(const std::string& templateName) {
    auto view = client->Instantiate(templateName, {1, 2, 3}, {});
    if (view)
      view->onSerialize = [this, templateName](SerializeStream& s) {
        s.SendNext(int32_t(++sentStates));
        s.SendNext(templateName);
      };
    return view;
  }

  void OnConnectionFailed(const std::string& cause) override { Note("connection failed: " + cause); }
  void OnJoinedLobby() override { Note("lobby"); }
  void OnJoinRoomFailed(int code, const std::string&) override { Failed("join failed", code); }
  void OnJoinRandomFailed(int code, const std::string&) override { Failed("random failed", code); }
  void OnCreateRoomFailed(int code, const std::string&) override { Failed("create failed", code); }
  void OnJoinedRoom() override { Note("joined " + (client->CurrentRoom() ? client->CurrentRoom()->name : "")); }
  void OnLeftRoom() override { Note("left room"); }
  void OnPlayerEnteredRoom(const RoomPlayer& p) override { Note("entered " + std::to_string(p.actorNumber)); }
  void OnPlayerLeftRoom(const RoomPlayer& p) override { Note("left " + std::to_string(p.actorNumber)); }
  void OnMasterClientSwitched(const RoomPlayer& p) override { Note("master " + std::to_string(p.actorNumber)); }
  void OnDisconnected(const std::string&) override { Note("disconnected"); }
  void OnEvent(int code, const EventContent& content, int sender) override { events.push_back({code, content, sender}); }
  void OnViewInstantiated(NetworkView& view) override {
    Note("view " + std::to_string(view.ViewID()) + " of " + std::to_string(view.OwnerActorNumber()));
    view.onSerialize = [this](SerializeStream& s) {
      if (auto n = s.ReceiveNext<int32_t>()) receivedStates.push_back(*n);
    };
  }
  void OnViewDestroyed(NetworkView& view) override { Note("view gone " + std::to_string(view.ViewID())); }

  bool Saw(const std::string& line) const {
    for (const auto& l : log)
      if (l == line) return true;
    return false;
  }
  bool WaitSaw(const std::string& line, double seconds = 5) {
    return WaitFor([&] { return Saw(line); }, seconds);
  }

  std::unique_ptr<RoomsClient> client;
  std::vector<std::string> log;
  std::vector<ReceivedEvent> events;
  std::vector<int> receivedStates;
  int sentStates = 0;
  size_t joinFailures = 0;
  int lastFailure = 0;

 private:
  void Note(const std::string& line) { log.push_back(line); }
  void Failed(const std::string& what, int code) {
    ++joinFailures;
    lastFailure = code;
    Note(what);
  }
};
