#pragma once
// The race relay on ENet: one thread runs the ENet service loop and feeds the
// relay's rooms. Started in-process by tests, by the game when the host
// configuration names no relay, and by the dustline-rooms executable.

#include "rooms/RoomsRelay.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class RoomsServer {
 public:
  struct Options {
    std::string host = "127.0.0.1";
    int port = 0;  // 0 picks a free one
    size_t maxClients = 4000;
    RoomsRelay::Limits limits;
  };

  RoomsServer();
  ~RoomsServer();
  RoomsServer(const RoomsServer&) = delete;
  RoomsServer& operator=(const RoomsServer&) = delete;

  // Binds and starts the service thread. False (with `error`) when the
  // address cannot be bound or the server already runs.
  bool Start(const Options& options, std::string* error);
  // Stops the thread and disconnects every client. Safe to call twice.
  void Stop();
  bool Running() const { return running; }
  // The bound port (the picked one when 0 was asked for).
  int Port() const { return port; }
  // CPU seconds the service thread has used so far.
  double CpuSeconds() const;
  size_t RoomCount() const;
  size_t ClientCount() const;

 private:
  struct Host;
  void Loop();

  std::unique_ptr<Host> host;
  std::thread thread;
  std::atomic<bool> running{false};
  std::atomic<bool> stopping{false};
  std::atomic<size_t> roomCount{0}, clientCount{0};
  int port = 0;
};

// The relay the game starts for itself on 127.0.0.1 when the host names none:
// started on first use, stopped with StopLocalRelay (at the app's end).
// Returns the port, or 0 when it could not start.
int StartLocalRelay(std::string* error);
void StopLocalRelay();
