// Fuzz target over the race relay's message reader and room rules: the input is
// a run of records, each one client's packet (or a connect, disconnect or time
// step), fed to a relay where three clients are already greeted and two share
// a room. The relay must never crash, leak or stall, and every message it
// sends must read back under the same format.

#include "platform/log.h"
#include "platform/rooms/RoomsProtocol.h"
#include "rooms/RoomsRelay.h"

#include <cstdint>
#include <cstdlib>
#include <cstdio>

using namespace rooms;

namespace {
void Feed(RoomsRelay& relay, RoomsRelay::PeerId peer, const Message& m, double now) {
  auto bytes = Encode(m);
  relay.Received(peer, bytes.data(), bytes.size(), now);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    Log::SetSink([](LogLevel, std::string_view) {});
    return true;
  }();
  (void)quiet;
  RoomsRelay::Transport transport;
  transport.send = [](RoomsRelay::PeerId, const std::vector<uint8_t>& bytes, bool) {
    std::string why;
    if (!Decode(bytes.data(), bytes.size(), &why)) {
      std::fprintf(stderr, "relay sent a message it cannot read: %s\n", why.c_str());
      std::abort();
    }
  };
  RoomsRelay::Limits limits;
  limits.maxRooms = 8;
  RoomsRelay relay(transport, limits);
  double now = 0;
  for (RoomsRelay::PeerId p = 1; p <= 3; ++p) {
    relay.Connected(p, now);
    Message hello;
    hello.kind = MessageKind::Hello;
    hello.gameVersion = "1";
    hello.nickName = "p";
    Feed(relay, p, hello, now);
  }
  Message create;
  create.kind = MessageKind::CreateRoom;
  create.roomName = "race";
  create.options.customProperties = {{"m", "Map"}};
  create.options.lobbyProperties = {"m"};
  Feed(relay, 1, create, now);
  Message join;
  join.kind = MessageKind::JoinRoom;
  join.roomName = "race";
  Feed(relay, 2, join, now);

  // Record: u8 op/peer, u16 length, bytes.
  size_t at = 0;
  while (at + 3 <= size) {
    const uint8_t head = data[at];
    const size_t length = size_t(data[at + 1]) | (size_t(data[at + 2]) << 8);
    at += 3;
    const size_t n = std::min(length, size - at);
    const RoomsRelay::PeerId peer = 1 + (head & 3);
    switch (head >> 6) {
      case 0: relay.Received(peer, data + at, n, now); break;
      case 1: relay.Connected(peer, now); break;
      case 2: relay.Disconnected(peer); break;
      default:
        now += double(head & 0x3F) * 0.5;
        relay.Sweep(now);
        break;
    }
    at += n;
  }
  return 0;
}
