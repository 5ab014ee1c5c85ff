// The race relay under load: rooms of two clients each, both streaming their
// car at 10 per second and the first raising one event a second, over
// loopback. Reports the relay thread's CPU per room-second, its share of one
// core, and the delay of an event from its raise to the other member.
// All clients are peers of one ENet host in this thread, so the relay's thread
// is the only one whose CPU is counted.

#include "platform/log.h"
#include "platform/rooms/Enet.h"
#include "platform/rooms/RoomsProtocol.h"
#include "rooms/RoomsServer.h"

#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace rooms;

namespace {

// One simulated client. The next* times are on the SteadySeconds clock; the flags are set in pump
// and let the set-up wait for each stage.
struct BenchPeer {
  ENetPeer* peer = nullptr;
  bool connected = false, inRoom = false;
  int actor = 0;
  uint32_t sequence = 0;
  double nextStream = 0, nextEvent = 0;
};

// Reliable messages go on channel 0 and the rest on channel 1, so a resend on one doesn't hold up
// the other. ENet takes the packet over only when the send succeeds; otherwise it is still ours to
// destroy.
void SendTo(BenchPeer& p, const Message& m, bool reliable) {
  auto b = Encode(m);
  ENetPacket* packet = enet_packet_create(b.data(), b.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
  if (enet_peer_send(p.peer, reliable ? 0 : 1, packet) != 0) enet_packet_destroy(packet);
}

void BM_RelayRooms(benchmark::State& state) {
  Log::SetMinLevel(LogLevel::Warning);
  const int roomCount = int(state.range(0));
  const double seconds = 5;
  RoomsServer server;
  RoomsServer::Options options;
  std::string error;
  if (!server.Start(options, &error)) return state.SkipWithError(error.c_str());
  EnsureEnet();
  ENetHost* host = enet_host_create(nullptr, size_t(roomCount) * 2, 2, 0, 0);
  ENetAddress address{};
  enet_address_set_host_ip(&address, "127.0.0.1");
  address.port = uint16_t(server.Port());
  std::vector<BenchPeer> peers(size_t(roomCount) * 2);
  for (size_t i = 0; i < peers.size(); ++i) {
    peers[i].peer = enet_host_connect(host, &address, 2, 0);
    // The ENet peer carries its index in the vector, which is how pump finds the BenchPeer for an
    // event.
    peers[i].peer->data = reinterpret_cast<void*>(i);
  }
  std::vector<double> delays;
  // Handles what has arrived without waiting, then flushes so that replies leave in the same pass.
  // Hello goes out on connecting, ahead of any create or join, because the relay drops a client
  // that sends something else first.
  auto pump = [&](double now) {
    ENetEvent ev;
    while (enet_host_service(host, &ev, 0) > 0) {
      BenchPeer& p = peers[reinterpret_cast<size_t>(ev.peer->data)];
      if (ev.type == ENET_EVENT_TYPE_CONNECT) {
        p.connected = true;
        Message hello;
        hello.kind = MessageKind::Hello;
        hello.gameVersion = "1";
        hello.nickName = "bench";
        SendTo(p, hello, true);
      } else if (ev.type == ENET_EVENT_TYPE_RECEIVE) {
        auto m = Decode(ev.packet->data, ev.packet->dataLength, nullptr);
        if (m && m->kind == MessageKind::JoinedRoom) {
          p.inRoom = true;
          p.actor = m->actor;
          // The relay passes on streams only for a view the sender owns, so the car has to be
          // registered first.
          Message car;
          car.kind = MessageKind::Instantiate;
          car.view.viewId = FirstViewId(p.actor);
          car.view.templateName = "MP_Car";
          SendTo(p, car, true);
        } else if (m && m->kind == MessageKind::Event && m->event.sender != p.actor && !m->event.texts.empty()) {
          // The text is the raise time on this process's own clock, so the difference is the
          // one-way delay, counted to the start of the pass that received it. The relay also sends
          // the raiser its own event, which the sender check leaves out.
          delays.push_back(now - std::stod(m->event.texts[0]));
        }
        enet_packet_destroy(ev.packet);
      }
    }
    enet_host_flush(host);
  };
  auto waitUntil = [&](auto done) {
    const double until = SteadySeconds() + 20;
    while (!done() && SteadySeconds() < until) pump(SteadySeconds());
    return done();
  };
  if (!waitUntil([&] { return std::all_of(peers.begin(), peers.end(), [](auto& p) { return p.connected; }); }))
    return state.SkipWithError("clients did not connect");
  for (int r = 0; r < roomCount; ++r) {
    Message create;
    create.kind = MessageKind::CreateRoom;
    create.roomName = "r" + std::to_string(r);
    SendTo(peers[2 * r], create, true);
  }
  // Joins wait for the creators, since joining a room that doesn't exist yet is refused.
  if (!waitUntil([&] { for (int r = 0; r < roomCount; ++r) if (!peers[2 * r].inRoom) return false; return true; }))
    return state.SkipWithError("rooms were not created");
  for (int r = 0; r < roomCount; ++r) {
    Message join;
    join.kind = MessageKind::JoinRoom;
    join.roomName = "r" + std::to_string(r);
    SendTo(peers[2 * r + 1], join, true);
  }
  if (!waitUntil([&] { return std::all_of(peers.begin(), peers.end(), [](auto& p) { return p.inRoom; }); }))
    return state.SkipWithError("clients did not join");

  // The fixed seed repeats the same offsets on each run; they keep the clients from all sending at
  // the same moment.
  std::mt19937 random(7);
  std::uniform_real_distribution<double> spread(0, 1);
  for (auto _ : state) {
    const double start = SteadySeconds();
    for (size_t i = 0; i < peers.size(); ++i) {
      peers[i].nextStream = start + spread(random) * 0.1;
      peers[i].nextEvent = start + spread(random);
    }
    const double cpuBefore = server.CpuSeconds();
    delays.clear();
    double now = start;
    while ((now = SteadySeconds()) < start + seconds) {
      for (size_t i = 0; i < peers.size(); ++i) {
        BenchPeer& p = peers[i];
        if (now >= p.nextStream) {
          // Counting from the due time, not from now, holds the average rate when a pass runs
          // late: due at 1.00 and sent at 1.03, the next is still due at 1.10.
          p.nextStream += 0.1;
          Message s;
          s.kind = MessageKind::Serialize;
          s.stream.viewId = FirstViewId(p.actor);
          s.stream.sequence = ++p.sequence;
          s.stream.values = {Vector3{float(now), 1, 2}, Quaternion{}, false};
          SendTo(p, s, false);
        }
        if (i % 2 == 0 && now >= p.nextEvent) {
          p.nextEvent += 1;
          Message e;
          e.kind = MessageKind::RaiseEvent;
          e.event.code = 3;
          e.event.texts = {std::to_string(now)};
          SendTo(p, e, true);
        }
      }
      pump(now);
    }
    const double cpu = server.CpuSeconds() - cpuBefore;
    std::sort(delays.begin(), delays.end());
    // Reads the sorted delays at a truncated rank: with 2500 of them, p99 is index 2474 (0.99 *
    // 2499 = 2474.01). With none it gives 0.
    auto at = [&](double q) { return delays.empty() ? 0.0 : delays[size_t(q * double(delays.size() - 1))]; };
    // For example, 0.5 s of CPU for 500 rooms over 5 s is 200 us per room-second and a core share
    // of 0.1.
    state.counters["relay_cpu_us_per_room_s"] = cpu / (roomCount * seconds) * 1e6;
    state.counters["relay_core_share"] = cpu / seconds;
    state.counters["event_p50_ms"] = at(0.5) * 1e3;
    state.counters["event_p99_ms"] = at(0.99) * 1e3;
    state.counters["events"] = double(delays.size());
  }
  for (auto& p : peers) enet_peer_disconnect_now(p.peer, 0);
  enet_host_flush(host);
  enet_host_destroy(host);
  server.Stop();
}

}  // namespace

BENCHMARK(BM_RelayRooms)->Arg(500)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
