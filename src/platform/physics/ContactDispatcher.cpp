#include "platform/physics/ContactDispatcher.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/ObjectQueries.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>

ContactDispatcher::ContactDispatcher(PhysicsWorld& w) : world(w) {}

bool ContactDispatcher::SideLive(const Collider* c) const {
  return c && c->gameObject && !c->gameObject->IsDestroyed() && c->gameObject->ActiveInHierarchy() && c->Enabled();
}

void ContactDispatcher::Dispatch() {
  const auto& now = world.Pairs();
  const auto& before = world.PreviousPairs();
  events.clear();
  auto make = [](Kind k, const ContactPair& p, size_t index) {
    return Event{k, p.key, p.trigger, Ref<Collider>(p.a), Ref<Collider>(p.b), nullptr, index};
  };
  size_t i = 0, j = 0;
  while (i < before.size() || j < now.size()) {
    if (j == now.size() || (i < before.size() && before[i].key < now[j].key)) {
      events.push_back(make(Kind::Exit, before[i], i));
      ++i;
    } else if (i == before.size() || now[j].key < before[i].key) {
      events.push_back(make(Kind::Enter, now[j], j));
      ++j;
    } else {
      // Two resting sides have nothing new to tell each other; the stay resumes once
      // either moves, and the exit comes as ever.
      if (!now[j].resting || now[j].trigger) events.push_back(make(Kind::Stay, now[j], j));
      ++i;
      ++j;
    }
  }
  dispatching = true;
  // Until a callback ends a pair, the lists are as walked above and the indices hold.
  const uint64_t version = world.PairsVersion();
  auto live = [&](const Event& e) -> const ContactPair* {
    if (world.PairsVersion() == version) return &world.Pairs()[e.index];
    return Find(world.Pairs(), e.key);
  };
  auto stillTouching = [&](const Event& e) { return live(e) != nullptr; };
  for (size_t n = 0; n < events.size(); ++n) {
    Event e = events[n];
    if (e.kind == Kind::Exit) {
      auto h = heard.find(e.key);
      if (h == heard.end()) continue;
      Heard sides = h->second;
      heard.erase(h);
      e.data = world.PairsVersion() == version ? &world.PreviousPairs()[e.index] : Find(world.PreviousPairs(), e.key);
      SendExit(e, sides);
      continue;
    }
    // A pair ended by an earlier callback of this list says nothing more.
    if (!stillTouching(e)) continue;
    for (int side = 0; side < 2; ++side) {
      if (side == 1 && !stillTouching(e)) break;
      Collider* self = side == 0 ? e.a.Get() : e.b.Get();
      Collider* other = side == 0 ? e.b.Get() : e.a.Get();
      if (!SideLive(self) || !SideLive(other)) continue;
      if (e.kind == Kind::Enter) {
        Heard& h = heard[e.key];
        (side == 0 ? h.a : h.b) = true;  // before the call: an end during it owes this side an exit
      } else {
        auto h = heard.find(e.key);
        if (h == heard.end() || !(side == 0 ? h->second.a : h->second.b)) continue;
      }
      e.data = live(e);
      Send(self, other, e, side == 0);
    }
  }
  dispatching = false;
  FlushBroken();
}

void ContactDispatcher::SendExit(const Event& e, Heard sides) {
  Collider* a = e.a.Get();
  Collider* b = e.b.Get();
  if (!a || !b) return;
  Event exit = e;
  exit.kind = Kind::Exit;
  if (sides.a && SideLive(a)) Send(a, b, exit, true);
  if (sides.b && SideLive(b)) Send(b, a, exit, false);
}

void ContactDispatcher::PairBroken(const ContactPair& pair) {
  auto h = heard.find(pair.key);
  if (h == heard.end()) return;
  Heard sides = h->second;
  heard.erase(h);
  Event e{Kind::Exit, pair.key, pair.trigger, Ref<Collider>(pair.a), Ref<Collider>(pair.b), &pair, 0};
  if (dispatching) {
    broken.push_back({e, sides, pair});
    return;
  }
  SendExit(e, sides);
}

void ContactDispatcher::FlushBroken() {
  // Ends told while the list ran; ends they cause in turn are told at once.
  auto list = std::move(broken);
  broken.clear();
  for (auto& b : list) {
    b.event.data = &b.data;
    SendExit(b.event, b.sides);
  }
}

const ContactPair* ContactDispatcher::Find(const std::vector<ContactPair>& list, uint64_t key) const {
  auto it = std::lower_bound(list.begin(), list.end(), key, [](const ContactPair& p, uint64_t k) { return p.key < k; });
  return it != list.end() && it->key == key ? &*it : nullptr;
}

void ContactDispatcher::Send(Collider* self, Collider* other, const Event& e, bool selfIsA) {
  // The collider's own object hears it, and the body's object when that is another one.
  GameObject* targets[2] = {self->gameObject, nullptr};
  Rigidbody* selfBody = self->AttachedRigidbody();
  if (selfBody && selfBody->gameObject != self->gameObject) targets[1] = selfBody->gameObject;
  Ref<Collider> otherRef(other);

  // Reused reports and listener lists, one per nesting depth: no allocation per call
  // once warm, and a nested call never overwrites what an outer callback still reads.
  if (static_cast<int>(scratch.size()) <= depth) {
    scratch.resize(depth + 1);
    listeners.resize(depth + 1);
  }
  struct Depth {
    int& d;
    explicit Depth(int& x) : d(x) { ++d; }
    ~Depth() { --d; }
  } nest(depth);
  Collision& collision = scratch[depth - 1];
  collision.contacts.clear();
  if (!e.trigger) {
    Rigidbody* otherBody = other->AttachedRigidbody();
    collision.collider = other;
    collision.rigidbody = otherBody;
    collision.gameObject = other->gameObject;
    collision.transform = otherBody ? otherBody->transform : other->transform;
    static const ContactPair none;
    const ContactPair& data = e.data ? *e.data : none;
    collision.relativeVelocity = selfIsA ? data.relativeVelocity : -data.relativeVelocity;
    collision.impulse = data.impulse;
    for (ContactPoint cp : data.points) {
      if (!selfIsA) {
        cp.normal = -cp.normal;
        std::swap(cp.thisCollider, cp.otherCollider);
      }
      collision.contacts.push_back(cp);
    }
  }
  for (GameObject* target : targets) {
    if (!target) continue;
    Ref<GameObject> targetRef(target);
    auto& list = listeners[depth - 1];
    list.clear();
    for (const auto& c : target->Components()) list.emplace_back(c.get());
    for (const auto& ref : list) {
      Component* c = ref.Get();
      if (!c || !targetRef || target->IsDestroyed() || !target->ActiveInHierarchy()) break;
      if (!otherRef) return;
      if (!c->Enabled()) continue;
      if (e.trigger) {
        if (e.kind == Kind::Enter) c->OnTriggerEnter(*other);
        else if (e.kind == Kind::Stay) c->OnTriggerStay(*other);
        else c->OnTriggerExit(*other);
      } else {
        if (e.kind == Kind::Enter) c->OnCollisionEnter(collision);
        else if (e.kind == Kind::Stay) c->OnCollisionStay(collision);
        else c->OnCollisionExit(collision);
      }
    }
  }
}
