// dustline-rooms: the race relay as a process of its own.
//   dustline-rooms [--port N] [--host ADDRESS] [--data DIR]
// Without --port the port comes from the "rooms" section of DIR/host_config.json
// (DIR defaults to the working directory); --port 0 picks a free port. The
// bound port is printed as "dustline-rooms: listening on HOST:PORT". Runs until
// SIGINT or SIGTERM.

#include "platform/host_config.h"
#include "platform/log.h"
#include "rooms/RoomsServer.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>

namespace {
volatile std::sig_atomic_t stopAsked = 0;
void AskStop(int) { stopAsked = 1; }

bool ReadPort(const char* text, int& port) {
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || v < 0 || v > 65535) return false;
  port = int(v);
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  RoomsServer::Options options;
  options.port = -1;
  std::string dataDirectory = ".";
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    bool hasValue = i + 1 < argc;
    if (a == "--port" && hasValue) {
      if (!ReadPort(argv[++i], options.port)) {
        std::cerr << "dustline-rooms: --port takes a number from 0 to 65535\n";
        return 2;
      }
    } else if (a == "--host" && hasValue) {
      options.host = argv[++i];
    } else if (a == "--data" && hasValue) {
      dataDirectory = argv[++i];
    } else {
      std::cerr << "usage: dustline-rooms [--port N] [--host ADDRESS] [--data DIR]\n";
      return 2;
    }
  }
  if (options.port < 0) {
    HostConfig config = HostConfig::Load(dataDirectory + "/" + HostConfig::kFileName, dataDirectory);
    options.port = config.rooms.port;
  }
  std::signal(SIGINT, AskStop);
  std::signal(SIGTERM, AskStop);
  RoomsServer server;
  std::string error;
  if (!server.Start(options, &error)) {
    std::cerr << "dustline-rooms: " << error << "\n";
    return 1;
  }
  std::cout << "dustline-rooms: listening on " << options.host << ":" << server.Port() << std::endl;
  while (!stopAsked) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  server.Stop();
  return 0;
}
