#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/BoxTrackProfileAlgorithm.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/ConvexTrackProfileAlgorithm.h"

#include <algorithm>
#include <cmath>

namespace {

std::unique_ptr<PhysicsWorld>& CurrentSlot() {
  static std::unique_ptr<PhysicsWorld> world;
  return world;
}

const PhysicsObject* ObjectOf(const btCollisionObject* o) {
  return o ? static_cast<const PhysicsObject*>(o->getUserPointer()) : nullptr;
}

// Bullet multiplies the two sides' friction and restitution; ours combine by the
// materials' modes, averaging by default, as the content's values are written for.
btScalar CombinedFriction(const btCollisionObject* o0, const btCollisionObject* o1) {
  const PhysicsObject* a = ObjectOf(o0);
  const PhysicsObject* b = ObjectOf(o1);
  const auto modeA = a ? a->frictionCombine : PhysicMaterialCombine::Average;
  const auto modeB = b ? b->frictionCombine : PhysicMaterialCombine::Average;
  return CombinePhysicValues(static_cast<float>(o0->getFriction()), modeA, static_cast<float>(o1->getFriction()), modeB);
}

btScalar CombinedRestitution(const btCollisionObject* o0, const btCollisionObject* o1) {
  const PhysicsObject* a = ObjectOf(o0);
  const PhysicsObject* b = ObjectOf(o1);
  const auto modeA = a ? a->bounceCombine : PhysicMaterialCombine::Average;
  const auto modeB = b ? b->bounceCombine : PhysicMaterialCombine::Average;
  return CombinePhysicValues(static_cast<float>(o0->getRestitution()), modeA, static_cast<float>(o1->getRestitution()),
                             modeB);
}

// Longest ray the world answers; "no limit" rays are cut here so Bullet gets finite input.
constexpr float kLongestRay = 100000.0f;

}  // namespace

const PhysicsObject::Part* PhysicsObject::PartFor(int childIndex) const {
  if (parts.empty()) return nullptr;
  if (parts.size() == 1 || childIndex < 0 || childIndex >= static_cast<int>(parts.size())) return &parts[0];
  return &parts[static_cast<size_t>(childIndex)];
}

// Bullet asks this for every candidate pair, at pair creation and again before each
// narrow-phase test, so a change of the layer matrix or of a body's kind applies at once.
class PhysicsWorld::PairFilter : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const PhysicsWorld& w) : world(w) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    return Allowed(static_cast<btCollisionObject*>(p0->m_clientObject),
                   static_cast<btCollisionObject*>(p1->m_clientObject));
  }
  bool Allowed(const btCollisionObject* o0, const btCollisionObject* o1) const {
    const PhysicsObject* a = ObjectOf(o0);
    const PhysicsObject* b = ObjectOf(o1);
    if (!a || !b) return false;
    if (a->body && a->body == b->body) return false;  // parts of one body never touch
    if (!a->moves && !b->moves) return false;          // scenery against scenery
    // Solid contacts need a dynamic body; a kinematic body only senses triggers.
    if (!a->isTrigger && !b->isTrigger && !a->dynamic && !b->dynamic) return false;
    return world.LayersCollide(a->layer, b->layer);
  }

 private:
  const PhysicsWorld& world;
};

// Bullet predicts the motion of every body each step, asleep or not; a sleeping body has
// no velocity and stays where it is, so a level full of settled props costs nothing here.
class PhysicsWorld::SleepAwareWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void predictUnconstraintMotion(btScalar dt) override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
      body->applyDamping(dt);
      body->predictIntegratedTransform(dt, body->getInterpolationWorldTransform());
    }
  }
};

class PhysicsWorld::Dispatcher : public btCollisionDispatcher {
 public:
  Dispatcher(btCollisionConfiguration* c, const PairFilter* f) : btCollisionDispatcher(c), filter(f) {}
  bool needsCollision(const btCollisionObject* o0, const btCollisionObject* o1) override {
    if (filter && !filter->Allowed(o0, o1)) return false;
    return btCollisionDispatcher::needsCollision(o0, o1);
  }

 private:
  const PairFilter* filter;
};

PhysicsWorld::PhysicsWorld() {
  layerMasks.fill(0xFFFFFFFFu);
  gCalculateCombinedFrictionCallback = &CombinedFriction;
  gCalculateCombinedRestitutionCallback = &CombinedRestitution;
  configuration = std::make_unique<btDefaultCollisionConfiguration>();
  filter = std::make_unique<PairFilter>(*this);
  dispatcher = std::make_unique<Dispatcher>(configuration.get(), filter.get());
  // Level ground is the only shape of the custom concave kind.
  boxOnGround = std::make_unique<BoxTrackProfileAlgorithm::CreateFunc>();
  dispatcher->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CUSTOM_CONCAVE_SHAPE_TYPE, boxOnGround.get());
  dispatcher->registerCollisionCreateFunc(CUSTOM_CONCAVE_SHAPE_TYPE, BOX_SHAPE_PROXYTYPE, boxOnGround.get());
  // Every other convex shape meets its triangles; Bullet's own route would read the
  // ground as a signed-distance shape and find nothing.
  convexOnGround = std::make_unique<ConvexTrackProfileAlgorithm::CreateFunc>();
  for (int type = 0; type < CONCAVE_SHAPES_START_HERE; ++type) {
    if (type == BOX_SHAPE_PROXYTYPE) continue;
    dispatcher->registerCollisionCreateFunc(type, CUSTOM_CONCAVE_SHAPE_TYPE, convexOnGround.get());
    dispatcher->registerCollisionCreateFunc(CUSTOM_CONCAVE_SHAPE_TYPE, type, convexOnGround.get());
  }
  broadphase = std::make_unique<btDbvtBroadphase>();
  // New pairs are looked for once per step in the broad phase pass, not again for every
  // moving body as its bounds change.
  broadphase->m_deferedcollide = true;
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  dynamics = std::make_unique<SleepAwareWorld>(dispatcher.get(), broadphase.get(), solver.get(), configuration.get());
  // Only moving bodies get new bounds each step; whatever is placed by hand updates its
  // own (PhysicsBody does), so sleeping props and the scenery are left alone.
  dynamics->setForceUpdateAllAabbs(false);
  dynamics->getPairCache()->setOverlapFilterCallback(filter.get());
  dynamics->setGravity(ToBt(gravity));
  // One thread, fixed order: no randomised solver order, so two runs match to the bit.
  dynamics->getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
  // Six passes hold a car and stacked crates as well as ten did; the rest of the error
  // is small enough that the solver stops early once an iteration changes next to nothing.
  dynamics->getSolverInfo().m_numIterations = 6;
  dynamics->getSolverInfo().m_leastSquaresResidualThreshold = 1e-6f;
}

PhysicsWorld::~PhysicsWorld() {
  // Components remove their own objects; whatever is left is only unlinked here, since
  // the objects belong to their components.
  for (int i = dynamics->getNumConstraints() - 1; i >= 0; --i)
    dynamics->removeConstraint(dynamics->getConstraint(i));
  for (int i = dynamics->getNumCollisionObjects() - 1; i >= 0; --i)
    dynamics->removeCollisionObject(dynamics->getCollisionObjectArray()[i]);
}

PhysicsWorld& PhysicsWorld::Current() {
  auto& slot = CurrentSlot();
  if (!slot) slot = std::make_unique<PhysicsWorld>();
  return *slot;
}

bool PhysicsWorld::Exists() { return CurrentSlot() != nullptr; }

void PhysicsWorld::Reset() { CurrentSlot().reset(); }

void PhysicsWorld::SetGravity(Vector3 g) {
  gravity = g;
  dynamics->setGravity(ToBt(g));
  // Bodies at rest must feel the new pull too.
  for (int i = 0; i < dynamics->getNumCollisionObjects(); ++i) {
    btRigidBody* body = btRigidBody::upcast(dynamics->getCollisionObjectArray()[i]);
    if (body && !body->isStaticOrKinematicObject()) body->activate(true);
  }
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  auto set = [&](int x, int y) {
    if (ignore) layerMasks[x] &= ~(1u << y);
    else layerMasks[x] |= (1u << y);
  };
  set(a, b);
  set(b, a);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const { return !LayersCollide(a, b); }

bool PhysicsWorld::LayersCollide(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return true;
  return (layerMasks[a] >> b) & 1u;
}

void PhysicsWorld::AddListener(PhysicsStepListener* listener, Phase phase) {
  auto& list = phase == Phase::Sync ? syncListeners : actListeners;
  if (std::find(list.begin(), list.end(), listener) == list.end()) list.push_back(listener);
}

void PhysicsWorld::RemoveListener(PhysicsStepListener* listener) {
  for (auto* list : {&syncListeners, &actListeners}) {
    for (auto& l : *list)
      if (l == listener) l = nullptr;
    if (!walkingListeners) list->erase(std::remove(list->begin(), list->end(), nullptr), list->end());
  }
}

void PhysicsWorld::ForgetObject(const PhysicsObject* object) {
  if (!object) return;
  auto involves = [&](const ContactPair& p) {
    for (const auto& part : object->parts)
      if (part.collider == p.a || part.collider == p.b) return true;
    return false;
  };
  std::vector<ContactPair> broken;
  auto take = [&](std::vector<ContactPair>& list, bool report) {
    auto it = std::stable_partition(list.begin(), list.end(), [&](const ContactPair& p) { return !involves(p); });
    if (report) broken.insert(broken.end(), it, list.end());
    list.erase(it, list.end());
  };
  const size_t before = pairs.size() + previousPairs.size();
  take(pairs, true);
  take(previousPairs, false);
  if (pairs.size() + previousPairs.size() != before) ++pairsVersion;
  if (onPairBroken)
    for (const auto& p : broken) onPairBroken(p);
}

void PhysicsWorld::Step(float dt) {
  walkingListeners = true;
  for (size_t i = 0; i < syncListeners.size(); ++i)
    if (syncListeners[i]) syncListeners[i]->BeforeStep(dt);
  for (size_t i = 0; i < actListeners.size(); ++i)
    if (actListeners[i]) actListeners[i]->BeforeStep(dt);
  // maxSubSteps 0: exactly one step of dt, no hidden accumulator of Bullet's own.
  dynamics->stepSimulation(dt, 0, dt);
  for (size_t i = 0; i < syncListeners.size(); ++i)
    if (syncListeners[i]) syncListeners[i]->AfterStep();
  for (size_t i = 0; i < actListeners.size(); ++i)
    if (actListeners[i]) actListeners[i]->AfterStep();
  walkingListeners = false;
  for (auto* list : {&syncListeners, &actListeners})
    list->erase(std::remove(list->begin(), list->end(), nullptr), list->end());
  GatherPairs();
  ++stepCount;
}

void PhysicsWorld::GatherPairs() {
  // The pairs from before the last step are done with; their point lists are kept, so a
  // step in a steady scene allocates nothing.
  // A resting pair moved on to the new list leaves an empty entry behind: only entries
  // that still own a point list go back, so the pool never outgrows the pairs.
  for (auto& p : previousPairs)
    if (p.points.capacity() > 0) sparePairs.push_back(std::move(p));
  previousPairs.clear();
  previousPairs.swap(pairs);

  // Every contact point names its collider pair. Points of one manifold nearly always
  // name the same pair, so runs of them are sorted, by pair and then in Bullet's
  // manifold order, which makes the list the same every run.
  gathered.clear();
  const int manifolds = dispatcher->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    const int n = m->getNumContacts();
    if (n == 0) continue;
    const PhysicsObject* o0 = ObjectOf(m->getBody0());
    const PhysicsObject* o1 = ObjectOf(m->getBody1());
    if (!o0 || !o1) continue;
    for (int j = 0; j < n; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      // The same child shapes as the point before: the same pair, one run longer.
      if (j > 0 && !gathered.empty() && gathered.back().manifold == m &&
          gathered.back().firstPoint + gathered.back().count == j) {
        const btManifoldPoint& prev = m->getContactPoint(j - 1);
        if (prev.m_index0 == pt.m_index0 && prev.m_index1 == pt.m_index1) {
          ++gathered.back().count;
          continue;
        }
      }
      const PhysicsObject::Part* p0 = o0->PartFor(pt.m_index0);
      const PhysicsObject::Part* p1 = o1->PartFor(pt.m_index1);
      if (!p0 || !p1 || !p0->collider || !p1->collider) continue;
      const bool swap = p1->id < p0->id;
      const uint32_t ida = swap ? p1->id : p0->id, idb = swap ? p0->id : p1->id;
      const uint64_t key = (static_cast<uint64_t>(ida) << 32) | idb;
      if (!gathered.empty() && gathered.back().manifold == m && gathered.back().key == key &&
          gathered.back().firstPoint + gathered.back().count == j) {
        ++gathered.back().count;
        continue;
      }
      gathered.push_back({key, static_cast<uint32_t>(gathered.size()), m, j, 1, swap ? p1 : p0, swap ? p0 : p1, swap});
    }
  }
  auto sooner = [](const GatheredPoint& x, const GatheredPoint& y) {
    return x.key != y.key ? x.key < y.key : x.order < y.order;
  };
  if (!std::is_sorted(gathered.begin(), gathered.end(), sooner)) std::sort(gathered.begin(), gathered.end(), sooner);

  size_t before = 0;  // walks previousPairs, sorted by key like the runs
  for (size_t first = 0; first < gathered.size();) {
    const uint64_t key = gathered[first].key;
    size_t last = first;
    bool resting = true;
    for (; last < gathered.size() && gathered[last].key == key; ++last) {
      const btPersistentManifold* m = gathered[last].manifold;
      resting = resting && !m->getBody0()->isActive() && !m->getBody1()->isActive();
    }
    if (resting) {
      // Bullet leaves a pair of resting sides untouched, so it reads as it did.
      while (before < previousPairs.size() && previousPairs[before].key < key) ++before;
      if (before < previousPairs.size() && previousPairs[before].key == key && previousPairs[before].resting) {
        pairs.push_back(std::move(previousPairs[before]));  // its key stays behind for the walk
        first = last;
        continue;
      }
    }
    const GatheredPoint& head = gathered[first];
    const PhysicsObject* o0 = ObjectOf(head.manifold->getBody0());
    const PhysicsObject* o1 = ObjectOf(head.manifold->getBody1());
    // The first point of a pair (in manifold order) says what the pair is.
    pairs.emplace_back();
    ContactPair& pair = pairs.back();
    if (!sparePairs.empty()) {
      pair = std::move(sparePairs.back());
      sparePairs.pop_back();
      pair.points.clear();
    }
    const PhysicsObject* oa = head.swap ? o1 : o0;
    const PhysicsObject* ob = head.swap ? o0 : o1;
    pair.key = key;
    pair.a = head.a->collider;
    pair.b = head.b->collider;
    pair.trigger = o0->isTrigger || o1->isTrigger;
    pair.relativeVelocity = ob->velocityBeforeStep - oa->velocityBeforeStep;
    pair.impulse = Vector3{};
    pair.resting = resting;
    for (size_t r = first; r < last; ++r) {
      const GatheredPoint& g = gathered[r];
      for (int j = g.firstPoint; j < g.firstPoint + g.count; ++j) {
        const btManifoldPoint& pt = g.manifold->getContactPoint(j);
        // Bullet's normal points from body 1 toward body 0; ours from b toward a.
        Vector3 normal = FromBt(pt.m_normalWorldOnB);
        if (g.swap) normal = -normal;
        ContactPoint cp;
        cp.point = FromBt((pt.m_positionWorldOnA + pt.m_positionWorldOnB) * btScalar(0.5));
        cp.normal = normal;
        cp.separation = static_cast<float>(pt.getDistance());
        cp.thisCollider = pair.a;
        cp.otherCollider = pair.b;
        pair.impulse += normal * static_cast<float>(pt.getAppliedImpulse());
        pair.points.push_back(cp);
      }
    }
    first = last;
  }
  ++pairsVersion;
}

bool PhysicsWorld::QueryHitsTriggers(QueryTriggerInteraction q) const {
  if (q == QueryTriggerInteraction::Collide) return true;
  if (q == QueryTriggerInteraction::Ignore) return false;
  return queriesHitTriggers;
}

namespace {

struct RayFilter {
  const PhysicsWorld* world;
  int layerMask;
  bool hitTriggers;
  const Rigidbody* ignoreBody;

  bool ObjectPasses(const btCollisionObject* o) const {
    const PhysicsObject* po = ObjectOf(o);
    if (!po) return false;
    if (po->isTrigger && !hitTriggers) return false;
    if (ignoreBody && po->body == ignoreBody) return false;
    return true;
  }
  const PhysicsObject::Part* PartPasses(const btCollisionWorld::LocalRayResult& r) const {
    const PhysicsObject* po = ObjectOf(r.m_collisionObject);
    if (!po) return nullptr;
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    const PhysicsObject::Part* part = po->PartFor(child);
    if (!part || !part->collider) return nullptr;
    if (((layerMask >> part->layer) & 1) == 0) return nullptr;
    return part;
  }
};

struct Found {
  float fraction = 1;
  btVector3 normal;
  const btCollisionObject* object = nullptr;
  const PhysicsObject::Part* part = nullptr;
};

class ClosestRay : public btCollisionWorld::RayResultCallback {
 public:
  explicit ClosestRay(const RayFilter& f) : filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.ObjectPasses(static_cast<btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    const PhysicsObject::Part* part = filter.PartPasses(r);
    if (!part) return m_closestHitFraction;
    if (r.m_hitFraction > best.fraction) return m_closestHitFraction;
    best.fraction = static_cast<float>(r.m_hitFraction);
    best.object = r.m_collisionObject;
    best.part = part;
    best.normal = normalInWorld ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    return r.m_hitFraction;
  }
  RayFilter filter;
  Found best;
};

class AllRay : public btCollisionWorld::RayResultCallback {
 public:
  explicit AllRay(const RayFilter& f) : filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.ObjectPasses(static_cast<btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    const PhysicsObject::Part* part = filter.PartPasses(r);
    if (!part) return m_closestHitFraction;
    Found f;
    f.fraction = static_cast<float>(r.m_hitFraction);
    f.object = r.m_collisionObject;
    f.part = part;
    f.normal = normalInWorld ? r.m_hitNormalLocal
                             : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    found.push_back(f);
    m_collisionObject = r.m_collisionObject;
    return m_closestHitFraction;  // keep looking past this hit
  }
  RayFilter filter;
  std::vector<Found> found;
};

}  // namespace

namespace {
// The scene side of a hit (transform, game object) is filled by the Physics facade.
void FillRaycastHit(RaycastHit& hit, Collider* collider, Rigidbody* body, Vector3 point, Vector3 normal,
                    float distance) {
  hit = RaycastHit{};
  hit.collider = collider;
  hit.rigidbody = body;
  hit.point = point;
  hit.normal = normal;
  hit.distance = distance;
}
}  // namespace

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers, const Rigidbody* ignoreBody,
                           const btCollisionObject** hitObject) {
  Vector3 dir = direction.Normalized();
  if (dir.SqrMagnitude() == 0 || !(maxDistance > 0)) return false;
  float length = std::isfinite(maxDistance) ? std::min(maxDistance, kLongestRay) : kLongestRay;
  btVector3 from = ToBt(origin);
  btVector3 to = ToBt(origin + dir * length);
  ClosestRay cb(RayFilter{this, layerMask, QueryHitsTriggers(triggers), ignoreBody});
  dynamics->rayTest(from, to, cb);
  if (!cb.best.part) return false;
  const PhysicsObject* po = ObjectOf(cb.best.object);
  FillRaycastHit(hit, cb.best.part->collider, po ? po->body : nullptr,
                 FromBt(from.lerp(to, cb.best.fraction)), FromBt(cb.best.normal.normalized()),
                 cb.best.fraction * length);
  if (hitObject) *hitObject = cb.best.object;
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                                 QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> hits;
  Vector3 dir = direction.Normalized();
  if (dir.SqrMagnitude() == 0 || !(maxDistance > 0)) return hits;
  float length = std::isfinite(maxDistance) ? std::min(maxDistance, kLongestRay) : kLongestRay;
  btVector3 from = ToBt(origin);
  btVector3 to = ToBt(origin + dir * length);
  AllRay cb(RayFilter{this, layerMask, QueryHitsTriggers(triggers), nullptr});
  dynamics->rayTest(from, to, cb);
  std::stable_sort(cb.found.begin(), cb.found.end(), [](const Found& a, const Found& b) { return a.fraction < b.fraction; });
  for (const Found& f : cb.found) {
    RaycastHit hit;
    const PhysicsObject* po = ObjectOf(f.object);
    FillRaycastHit(hit, f.part->collider, po ? po->body : nullptr, FromBt(from.lerp(to, f.fraction)),
                   FromBt(f.normal.normalized()), f.fraction * length);
    hits.push_back(hit);
  }
  return hits;
}
