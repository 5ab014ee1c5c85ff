/*
 * Runs a RoomsRelay on an ENet host from a single service thread. Start binds the socket, builds
 * the Host with its relay and launches Loop, which turns ENet events into relay calls. The relay
 * answers through two closures that map its peer ids back to ENet peers, so sends and drops happen
 * on that same thread. Other threads read the room and client counts from atomics that Loop
 * refreshes. At the end, one mutex-guarded server is shared by the whole process.
 */
#include "rooms/RoomsServer.h"

#include "platform/log.h"
#include "platform/rooms/Enet.h"

#include <enet/enet.h>
#include <pthread.h>

#include <ctime>
#include <unordered_map>

struct RoomsServer::Host {
  ENetHost* enet = nullptr;
  std::unordered_map<RoomsRelay::PeerId, ENetPeer*> peers;
  RoomsRelay::PeerId nextPeer = 1;
  std::unique_ptr<RoomsRelay> relay;
  uint32_t timeoutMs = 10000;

  ~Host() {
    if (enet) enet_host_destroy(enet);
  }
};

namespace {
// The id is stored in the pointer value itself, so nothing is allocated for it; null data reads as
// 0, which is no client.
RoomsRelay::PeerId IdOf(const ENetPeer* peer) {
  return RoomsRelay::PeerId(reinterpret_cast<uintptr_t>(peer->data));
}
}  // namespace

RoomsServer::RoomsServer() = default;
RoomsServer::~RoomsServer() { Stop(); }

bool RoomsServer::Start(const Options& options, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    Log::Error("rooms: {}", why);
    return false;
  };
  if (running) return fail("the relay already runs");
  if (!rooms::EnsureEnet()) return fail("ENet could not start");
  if (options.port < 0 || options.port > 65535) return fail("port out of range");
  ENetAddress address{};
  if (enet_address_set_host_ip(&address, options.host.c_str()) != 0) return fail("bad address " + options.host);
  address.port = uint16_t(options.port);
  auto h = std::make_unique<Host>();
  // ENet numbers peers in 12 bits: at most 4095 connections per host.
  h->enet = enet_host_create(&address, std::min<size_t>(options.maxClients, 4095), 2, 0, 0);
  if (!h->enet) return fail("cannot listen on " + options.host + ":" + std::to_string(options.port));
  h->enet->maximumPacketSize = rooms::kMaxClientPacket;
  ENetAddress bound{};
  // With port 0 the system picks the port, so the socket is asked which one it got.
  if (enet_socket_get_address(h->enet->socket, &bound) == 0) port = bound.port;
  // Floored at 0.1 s: a liveness of 0 gives 100 ms, the default 10 gives 10000.
  h->timeoutMs = uint32_t(std::max(0.1, options.limits.livenessSeconds) * 1000);

  // The closures belong to the relay, which the Host owns, so this raw pointer cannot outlive its
  // target.
  Host* raw = h.get();
  RoomsRelay::Transport transport;
  transport.send = [raw](RoomsRelay::PeerId id, const std::vector<uint8_t>& bytes, bool reliable) {
    auto it = raw->peers.find(id);
    if (it == raw->peers.end()) return;
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    // ENet takes over the packet only when the send succeeds; a refused one must be destroyed
    // here.
    if (packet && enet_peer_send(it->second, reliable ? 0 : 1, packet) != 0) enet_packet_destroy(packet);
  };
  transport.drop = [raw](RoomsRelay::PeerId id) {
    auto it = raw->peers.find(id);
    if (it == raw->peers.end()) return;
    // Cleared so that Loop ignores packets and the disconnect event that still arrive for this
    // peer.
    it->second->data = nullptr;
    enet_peer_disconnect(it->second, 0);
    raw->peers.erase(it);
  };
  h->relay = std::make_unique<RoomsRelay>(std::move(transport), options.limits);
  host = std::move(h);
  stopping = false;
  running = true;
  thread = std::thread([this] { Loop(); });
  Log::Info("rooms: relay listening on {}:{}", options.host, port);
  return true;
}

void RoomsServer::Loop() {
  Host& h = *host;
  double lastSweep = rooms::SteadySeconds();
  while (!stopping) {
    ENetEvent ev;
    // Waits up to 2 ms for a first event, which also bounds how late `stopping` is noticed; the
    // inner loop then drains what is already queued without waiting.
    int got = enet_host_service(h.enet, &ev, 2);
    while (got > 0) {
      const double now = rooms::SteadySeconds();
      switch (ev.type) {
        case ENET_EVENT_TYPE_CONNECT: {
          RoomsRelay::PeerId id = h.nextPeer++;
          if (h.nextPeer == 0) h.nextPeer = 1;  // 0 means "nobody" to the relay
          ev.peer->data = reinterpret_cast<void*>(uintptr_t(id));
          // A liveness of 10 s gives a timeout range of 5000 to 10000 ms; one of 2 s gives 2000
          // for both ends.
          enet_peer_timeout(ev.peer, 32, std::min<uint32_t>(5000, h.timeoutMs), h.timeoutMs);
          h.peers[id] = ev.peer;
          h.relay->Connected(id, now);
          break;
        }
        case ENET_EVENT_TYPE_RECEIVE:
          if (ev.peer->data) h.relay->Received(IdOf(ev.peer), ev.packet->data, ev.packet->dataLength, now);
          enet_packet_destroy(ev.packet);
          break;
        case ENET_EVENT_TYPE_DISCONNECT:
          if (ev.peer->data) {
            RoomsRelay::PeerId id = IdOf(ev.peer);
            h.peers.erase(id);
            ev.peer->data = nullptr;
            h.relay->Disconnected(id);
          }
          break;
        default: break;
      }
      got = enet_host_check_events(h.enet, &ev);
    }
    const double now = rooms::SteadySeconds();
    if (now - lastSweep >= 0.1) {
      lastSweep = now;
      h.relay->Sweep(now);
    }
    roomCount = h.relay->RoomCount();
    clientCount = h.relay->ClientCount();
    enet_host_flush(h.enet);
  }
  // Disconnecting this way raises no event, so the map stays unchanged while it is walked.
  for (auto& [id, peer] : h.peers) enet_peer_disconnect_now(peer, 0);
  enet_host_flush(h.enet);
}

void RoomsServer::Stop() {
  if (!running) return;
  stopping = true;
  // The thread uses the Host until it returns, so the join must come before the reset.
  if (thread.joinable()) thread.join();
  host.reset();
  running = false;
  Log::Info("rooms: relay on port {} stopped", port);
}

double RoomsServer::CpuSeconds() const {
  if (!running) return 0;
  clockid_t clock;
  if (pthread_getcpuclockid(const_cast<std::thread&>(thread).native_handle(), &clock) != 0) return 0;
  timespec ts{};
  if (clock_gettime(clock, &ts) != 0) return 0;
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

size_t RoomsServer::RoomCount() const { return roomCount; }
size_t RoomsServer::ClientCount() const { return clientCount; }

namespace {
std::mutex localMutex;
std::unique_ptr<RoomsServer> localRelay;
}  // namespace

int StartLocalRelay(std::string* error) {
  // Held through Start, so callers arriving together get the same relay and port.
  std::lock_guard lock(localMutex);
  if (localRelay && localRelay->Running()) return localRelay->Port();
  auto server = std::make_unique<RoomsServer>();
  if (!server->Start(RoomsServer::Options{}, error)) return 0;
  localRelay = std::move(server);
  return localRelay->Port();
}

void StopLocalRelay() {
  std::unique_ptr<RoomsServer> server;
  {
    std::lock_guard lock(localMutex);
    // Taken out under the lock but stopped after it, so waiting for the thread does not block
    // other callers.
    server = std::move(localRelay);
  }
  if (server) server->Stop();
}
