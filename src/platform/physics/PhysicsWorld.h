#pragma once
// The Bullet world behind the physics components: one per running engine. It owns the
// Bullet objects of the world itself, filters pairs by the layer collision matrix, runs
// one fixed step at a time and gathers the step's contacts into a de-duplicated, stably
// ordered pair list that the contact dispatcher turns into callbacks after the step.

#include "platform/physics/PhysicsTypes.h"

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class Collider;
class Rigidbody;

// What the world knows of one Bullet collision object; its user pointer points here.
struct PhysicsObject {
  uint32_t id = 0;               // creation order, the stable sort key of contact pairs
  int layer = 0;
  bool isTrigger = false;
  bool moves = false;            // a rigidbody (dynamic or kinematic) moves it
  bool dynamic = false;          // a non-kinematic rigidbody moves it
  Rigidbody* body = nullptr;     // the attached rigidbody, if any
  struct Part {
    Collider* collider = nullptr;
    uint32_t id = 0;  // the collider's own creation order
    int layer = 0;
  };
  std::vector<Part> parts;       // by compound child index; one entry for a plain shape
  Vector3 velocityBeforeStep;    // for the relative velocity of new contacts
  // How this object's grip and bounce meet the other side's (Bullet keeps the values).
  PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
  PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

  // The part a Bullet child index names; the only part when the shape is not a compound.
  const Part* PartFor(int childIndex) const;
};

// One touching pair of colliders after a step, keyed a.id < b.id.
struct ContactPair {
  uint64_t key = 0;
  Collider* a = nullptr;
  Collider* b = nullptr;
  bool trigger = false;
  Vector3 relativeVelocity;  // b's velocity minus a's, before the step
  Vector3 impulse;
  std::vector<ContactPoint> points;  // normals point from b toward a
  // Neither side moves (asleep, or fixed scenery): the pair is as it was after the step
  // before, and a solid one tells no stay.
  bool resting = false;
};

// Something that takes part in every step: bodies and colliders sync their poses,
// wheels apply their forces.
class PhysicsStepListener {
 public:
  virtual ~PhysicsStepListener() = default;
  virtual void BeforeStep(float dt) = 0;
  virtual void AfterStep() {}
};

class PhysicsWorld {
 public:
  enum class Phase { Sync = 0, Act = 1 };

  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The world of the running engine; created on first use, dropped by Reset.
  static PhysicsWorld& Current();
  static bool Exists();
  static void Reset();

  btDiscreteDynamicsWorld& Dynamics() { return *dynamics; }
  uint32_t NextId() { return ++lastId; }

  // --- settings ---
  void SetGravity(Vector3 g);
  Vector3 Gravity() const { return gravity; }
  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool GetIgnoreLayerCollision(int a, int b) const;
  bool LayersCollide(int a, int b) const;
  // Bit b is set when layer b meets `layer`.
  uint32_t CollisionMask(int layer) const { return layer >= 0 && layer < 32 ? layerMasks[layer] : 0xFFFFFFFFu; }
  bool queriesHitTriggers = true;

  // --- members ---
  void AddListener(PhysicsStepListener* listener, Phase phase);
  void RemoveListener(PhysicsStepListener* listener);
  // Called while a Bullet object leaves the world (its colliders still alive): every pair
  // holding one of its colliders ends at once through onPairBroken, so the other side
  // hears of it and no pair keeps a pointer to a collider that is about to go.
  void ForgetObject(const PhysicsObject* object);
  std::function<void(const ContactPair&)> onPairBroken;

  // --- stepping ---
  // Syncs poses, applies wheel forces, advances Bullet by dt and gathers contacts.
  void Step(float dt);
  int StepCount() const { return stepCount; }
  // Pairs touching after the last step, sorted by key.
  const std::vector<ContactPair>& Pairs() const { return pairs; }
  // Pairs that touched before the last step, sorted by key.
  const std::vector<ContactPair>& PreviousPairs() const { return previousPairs; }
  // Changes whenever either list does (a step, a collider leaving), so a walk over them
  // can tell that its indices still hold.
  uint64_t PairsVersion() const { return pairsVersion; }
  // Emptied pairs kept for their point lists; never more than the pairs themselves.
  size_t SparePairCount() const { return sparePairs.size(); }

  // --- queries ---
  bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
               QueryTriggerInteraction triggers, const Rigidbody* ignoreBody = nullptr,
               const btCollisionObject** hitObject = nullptr);
  std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                     QueryTriggerInteraction triggers);

 private:
  void GatherPairs();
  bool QueryHitsTriggers(QueryTriggerInteraction q) const;

  class Dispatcher;
  class SleepAwareWorld;
 public:
  class PairFilter;

 private:

  std::unique_ptr<btDefaultCollisionConfiguration> configuration;
  std::unique_ptr<btCollisionAlgorithmCreateFunc> boxOnGround;  // boxes against level ground
  std::unique_ptr<btCollisionAlgorithmCreateFunc> convexOnGround;  // spheres, capsules, hulls against it
  std::unique_ptr<PairFilter> filter;
  std::unique_ptr<Dispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics;

  Vector3 gravity{0, -9.81f, 0};
  std::array<uint32_t, 32> layerMasks{};  // bit b of layerMasks[a]: layers a and b collide
  uint32_t lastId = 0;
  int stepCount = 0;
  bool walkingListeners = false;  // removals during the walk leave a hole, compacted after
  std::vector<PhysicsStepListener*> syncListeners;
  std::vector<PhysicsStepListener*> actListeners;
  std::vector<ContactPair> pairs;
  std::vector<ContactPair> previousPairs;
  std::vector<ContactPair> sparePairs;  // emptied pairs whose point lists are reused
  // A run of points of one manifold that name the same pair.
  struct GatheredPoint {
    uint64_t key;
    uint32_t order;  // manifold order, which breaks ties
    btPersistentManifold* manifold;
    int firstPoint;
    int count;
    const PhysicsObject::Part* a;
    const PhysicsObject::Part* b;
    bool swap;  // body 0 of the manifold is side b
  };
  std::vector<GatheredPoint> gathered;  // this step's runs, kept for its capacity
  uint64_t pairsVersion = 0;
};
