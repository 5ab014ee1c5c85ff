#pragma once
// Turns the world's touching pairs into trigger and collision callbacks after each
// step: enter for a new pair, stay while it lasts (a solid pair of sleeping or fixed
// sides is quiet until one moves), exit when it ends, each once per side. A side hears of a pair only while its object is shown and alive, and exit comes
// only to a side that heard the enter, so every overlap is one enter and one exit.
//
// Callbacks run on a list made before the first of them, since a callback may hide or
// destroy objects, which ends their pairs (the ends are told after the list is done).

#include "platform/engine/Ref.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"

#include <cstdint>
#include <map>
#include <vector>

class Component;

class ContactDispatcher {
 public:
  explicit ContactDispatcher(PhysicsWorld& world);

  // The callbacks of the step just taken.
  void Dispatch();
  // A pair ended because one of its colliders left the world.
  void PairBroken(const ContactPair& pair);

 private:
  enum class Kind { Enter, Stay, Exit };
  struct Event {
    Kind kind;
    uint64_t key;
    bool trigger;
    Ref<Collider> a, b;
    const ContactPair* data;  // looked up just before each call; nullptr when gone
    size_t index;             // in the list it came from, while that list is unchanged
  };
  // Which sides heard the enter of a live pair.
  struct Heard {
    bool a = false;
    bool b = false;
  };

  bool SideLive(const Collider* c) const;
  void Send(Collider* self, Collider* other, const Event& e, bool selfIsA);
  void SendExit(const Event& e, Heard sides);
  void FlushBroken();

  PhysicsWorld& world;
  std::map<uint64_t, Heard> heard;  // ordered: walks are the same every run
  bool dispatching = false;
  std::vector<Event> events;  // this step's, kept for its capacity
  struct Broken {
    Event event;
    Heard sides;
    ContactPair data;  // its own copy: the world no longer has the pair
  };
  const ContactPair* Find(const std::vector<ContactPair>& list, uint64_t key) const;
  std::vector<Broken> broken;
  int depth = 0;                        // nesting of calls (an end told inside a callback)
  std::vector<Collision> scratch;       // one report per depth, reused
  std::vector<std::vector<Ref<Component>>> listeners;  // likewise
};
