// The Bullet world under the components: bodies fall and rest, layers and triggers
// filter ray casts and pairs, locks hold, and the same steps give the same poses.

#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// Distinct fake collider addresses: the world only stores and compares them.
Collider* FakeCollider(int n) { return reinterpret_cast<Collider*>(static_cast<uintptr_t>(0x1000 + 16 * n)); }
// Bodies start at a separate base: collider addresses would reach 0x9000 only at n = 2048. These
// pointers must never be dereferenced.
Rigidbody* FakeBody(int n) { return reinterpret_cast<Rigidbody*>(static_cast<uintptr_t>(0x9000 + 16 * n)); }

struct WorldFixture : ::testing::Test {
  void TearDown() override {
    // The bodies were built on the current world, so they go before it is reset.
    bodies.clear();
    PhysicsWorld::Reset();
  }
  PhysicsBody& Add(PhysicsBody::Kind kind, bool moving, Vector3 pos, Vector3 halfSize, int layer = 0,
                   bool trigger = false) {
    // Numbers start at 1 and stay unique while bodies are only added; clearing the list restarts
    // them together with a new world.
    int n = static_cast<int>(bodies.size()) + 1;
    auto& world = PhysicsWorld::Current();
    bodies.push_back(std::make_unique<PhysicsBody>(world, kind, moving ? FakeBody(n) : nullptr, layer, trigger));
    // The reference stays valid as the vector grows, because the vector moves only the owning
    // pointers and not the bodies.
    PhysicsBody& b = *bodies.back();
    b.AddShape(std::make_unique<btBoxShape>(btVector3(halfSize.x, halfSize.y, halfSize.z)), btTransform::getIdentity(),
               PhysicsObject::Part{FakeCollider(n), world.NextId(), layer}, nullptr);
    // The pose is set first, so the body enters the world in its place and not at the origin.
    b.SetPose(pos, Quaternion::Identity());
    b.SetInWorld(true);
    return b;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) PhysicsWorld::Current().Step(0.02f);
  }
  std::vector<std::unique_ptr<PhysicsBody>> bodies;
};

TEST_F(WorldFixture, BoxFallsAndRestsOnGround) {
  // The ground's top face lies at y = 0, so a box of half size 0.5 rests with its centre at 0.5.
  Add(PhysicsBody::Kind::Static, false, {0, -0.5f, 0}, {50, 0.5f, 50});
  PhysicsBody& box = Add(PhysicsBody::Kind::Dynamic, true, {0, 5, 0}, {0.5f, 0.5f, 0.5f});
  // Four simulated seconds; the fall of 4.5 m takes about one, and the rest lets the box settle.
  Steps(200);
  EXPECT_NEAR(box.Position().y, 0.5f, 0.05f);
  EXPECT_LT(box.Velocity().Magnitude(), 0.05f);
  EXPECT_EQ(PhysicsWorld::Current().Pairs().size(), 1u);
}

TEST_F(WorldFixture, IgnoredLayersPassThrough) {
  PhysicsWorld::Current().IgnoreLayerCollision(0, 8, true);
  Add(PhysicsBody::Kind::Static, false, {0, -0.5f, 0}, {50, 0.5f, 50});
  PhysicsBody& box = Add(PhysicsBody::Kind::Dynamic, true, {0, 3, 0}, {0.5f, 0.5f, 0.5f}, 8);
  // Two seconds of free fall cover nearly 20 m, so the box ends far below -2, whereas ground that
  // held it would stop it at 0.5.
  Steps(100);
  EXPECT_LT(box.Position().y, -2.0f);
  EXPECT_TRUE(PhysicsWorld::Current().Pairs().empty());
}

TEST_F(WorldFixture, RaySkipsMaskedLayersAndTriggersWhenAsked) {
  Add(PhysicsBody::Kind::Static, false, {0, 9, 0}, {1, 0.5f, 1}, 0, true);  // trigger, nearest
  Add(PhysicsBody::Kind::Static, false, {0, 6, 0}, {1, 0.5f, 1}, 11);       // masked layer
  Add(PhysicsBody::Kind::Static, false, {0, 3, 0}, {1, 0.5f, 1}, 0);        // the answer
  auto& world = PhysicsWorld::Current();
  struct Case {
    int mask;
    QueryTriggerInteraction triggers;
    float expectY;
  } cases[] = {
      {PhysicsLayers::AllLayers, QueryTriggerInteraction::Collide, 9.5f},
      {PhysicsLayers::AllLayers, QueryTriggerInteraction::Ignore, 6.5f},
      {~(1 << 11), QueryTriggerInteraction::Ignore, 3.5f},
      {~(1 << 11), QueryTriggerInteraction::Collide, 9.5f},
  };
  // The ray comes from above and meets the top face, half a unit over the centre: the box at 9
  // gives y = 9.5 and a distance of 10.5.
  for (const auto& c : cases) {
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 20, 0}, {0, -1, 0}, hit, 100, c.mask, c.triggers));
    EXPECT_NEAR(hit.point.y, c.expectY, 1e-3f) << "mask " << c.mask;
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    EXPECT_NEAR(hit.distance, 20 - c.expectY, 1e-3f);
  }
  RaycastHit hit;
  // A length of 5 ends at y = 15, above the highest box.
  EXPECT_FALSE(world.Raycast({0, 20, 0}, {0, -1, 0}, hit, 5, PhysicsLayers::AllLayers, QueryTriggerInteraction::Collide));
  EXPECT_EQ(world.RaycastAll({0, 20, 0}, {0, -1, 0}, 100, PhysicsLayers::AllLayers, QueryTriggerInteraction::Collide).size(), 3u);
}

TEST_F(WorldFixture, LockedAxesStayHeld) {
  Add(PhysicsBody::Kind::Static, false, {0, -0.5f, 0}, {50, 0.5f, 50});
  PhysicsBody& box = Add(PhysicsBody::Kind::Dynamic, true, {0, 2, 1}, {0.5f, 0.5f, 0.5f});
  // Rotation about z stays free, as do x and y movement; the calls below push on the locked axes
  // as well.
  box.SetConstraints(FreezePositionZ | FreezeRotationX | FreezeRotationY);
  box.SetVelocity({3, 0, 4});
  box.SetAngularVelocity({2, 2, 2});
  // The point lies 0.5 off the centre in both x and y, so a push along z also turns the box about
  // x and y, both locked.
  box.AddForceAtPosition({0, 0, 500}, {0.5f, 2.5f, 1}, ForceMode::Impulse);
  Steps(100);
  EXPECT_FLOAT_EQ(box.Position().z, 1.0f);
  // Turning about z leaves the forward axis where it is, so any x or y part would show a turn
  // about a locked axis.
  Vector3 fwd = box.Rotation() * Vector3::Forward();
  EXPECT_NEAR(fwd.x, 0.0f, 1e-5f);
  EXPECT_NEAR(fwd.y, 0.0f, 1e-5f);
}

TEST_F(WorldFixture, TriggerPairComesAndGoes) {
  Add(PhysicsBody::Kind::Static, false, {5, 0, 0}, {1, 1, 1}, 0, true);
  PhysicsBody& box = Add(PhysicsBody::Kind::Dynamic, true, {0, 0, 0}, {0.25f, 0.25f, 0.25f});
  // Without gravity the box stays level and passes through the zone.
  box.SetUseGravity(false);
  box.SetVelocity({5, 0, 0});
  int entered = 0, left = 0;
  size_t before = 0;
  // The box spans 0.25 to each side and the zone runs from x = 4 to 6. At speed 5 the overlap
  // lasts from about 0.75 s to 1.25 s, well inside the 3 s stepped here.
  for (int i = 0; i < 150; ++i) {
    Steps(1);
    size_t now = PhysicsWorld::Current().Pairs().size();
    // The pair list is the state after each step, so a rise in its size is an entry and a fall is
    // an exit.
    if (now > before) ++entered;
    if (now < before) ++left;
    before = now;
    if (now) {
      EXPECT_TRUE(PhysicsWorld::Current().Pairs()[0].trigger);
    }
  }
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(left, 1);
  EXPECT_GT(box.Position().x, 7.0f);  // a trigger does not stop anything
}

TEST_F(WorldFixture, RestingPropsKeepThePairPoolBounded) {
  // Five simulated minutes of 300 settled props: every step hands the resting pairs on,
  // and the pool of emptied pairs must not grow with the steps.
  Add(PhysicsBody::Kind::Static, false, {0, -0.5f, 0}, {60, 0.5f, 60});
  // Thirty columns 3 apart and ten rows 5 apart keep the unit boxes from touching each other, so
  // each makes one pair, with the ground.
  for (int i = 0; i < 300; ++i)
    Add(PhysicsBody::Kind::Dynamic, true, {-45.0f + 3.0f * (i % 30), 0.55f, -25.0f + 5.0f * (i / 30)}, {0.5f, 0.5f, 0.5f});
  auto& world = PhysicsWorld::Current();
  Steps(5 * 60 * 50);
  ASSERT_EQ(world.Pairs().size(), 300u);
  EXPECT_TRUE(std::all_of(world.Pairs().begin(), world.Pairs().end(), [](const ContactPair& p) { return p.resting; }));
  // The bound is the number of live pairs, so growth of even one spare per step would far exceed
  // it after 15000 steps.
  EXPECT_LE(world.SparePairCount(), world.Pairs().size());
  EXPECT_LE(world.PreviousPairs().size(), world.Pairs().size());
}

TEST(PhysicMaterialCombine, ModesMeetByTheStrongerOne) {
  using M = PhysicMaterialCombine;
  // The cases put the modes in rising order as Average, Minimum, Multiply, Maximum. The stronger
  // one decides for both values: Multiply against Minimum gives 0.5 * 0.8 = 0.4.
  struct Case {
    float a;
    M modeA;
    float b;
    M modeB;
    float expect;
  } cases[] = {
      {0.6f, M::Average, 0.6f, M::Average, 0.6f},  {0.2f, M::Average, 0.8f, M::Average, 0.5f},
      {0.2f, M::Minimum, 0.8f, M::Average, 0.2f},  {0.2f, M::Average, 0.8f, M::Maximum, 0.8f},
      {0.5f, M::Multiply, 0.8f, M::Minimum, 0.4f}, {0.5f, M::Multiply, 0.8f, M::Maximum, 0.8f},
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(CombinePhysicValues(c.a, c.modeA, c.b, c.modeB), c.expect) << c.a << " with " << c.b;
    EXPECT_FLOAT_EQ(CombinePhysicValues(c.b, c.modeB, c.a, c.modeA), c.expect) << "either way round";
  }
}

TEST_F(WorldFixture, DefaultCrateRestsOnTwentyDegreesAndSlidesOnThirtyFive) {
  // The default surfaces (0.6 each) average to 0.6: tan 20 deg = 0.36 holds, tan 35 deg = 0.70 does not.
  for (float degrees : {20.0f, 35.0f}) {
    const Quaternion tilt = Quaternion::Euler(0, 0, degrees);
    PhysicsBody& slope = Add(PhysicsBody::Kind::Static, false, {0, 0, 0}, {20, 0.5f, 5});
    // Add places every body upright, so the tilt is applied afterwards, to the slope and to the
    // crate.
    slope.SetPose({0, 0, 0}, tilt);
    const Vector3 up = tilt * Vector3::Up();
    // Along the slope's normal, 0.5 of slope and 0.5 of crate add up to 1.0, so the crate starts
    // in contact without a gap.
    PhysicsBody& crate = Add(PhysicsBody::Kind::Dynamic, true, up * 1.0f, {0.5f, 0.5f, 0.5f});
    crate.SetPose(up * 1.0f, tilt);
    // One second for settling is left out of the measured distance.
    Steps(50);
    const Vector3 settled = crate.Position();
    Steps(150);
    const float slid = Vector3::Distance(settled, crate.Position());
    // At 35 degrees the pull left over after friction is about 0.8 m/s2, which carries the crate
    // several metres in the measured three seconds.
    if (degrees < 30) EXPECT_LT(slid, 0.02f) << "crate crept down " << degrees << " degrees";
    else EXPECT_GT(slid, 1.0f) << "crate held on " << degrees << " degrees";
    // Both slopes stand at the origin, so the first must be gone before the second is added.
    bodies.clear();
    PhysicsWorld::Reset();
  }
}

TEST_F(WorldFixture, SameStepsGiveSamePosesToTheBit) {
  auto run = [&]() {
    Add(PhysicsBody::Kind::Static, false, {0, -0.5f, 0}, {50, 0.5f, 50});
    std::vector<PhysicsBody*> boxes;
    for (int i = 0; i < 12; ++i) {
      // The boxes are stacked 1.1 apart with small sideways offsets and spins, so they tumble
      // against each other, and a difference in contact order would show in the poses.
      boxes.push_back(&Add(PhysicsBody::Kind::Dynamic, true, {0.3f * (i % 3), 1.0f + 1.1f * i, 0.2f * (i % 2)},
                           {0.5f, 0.5f, 0.5f}));
      boxes.back()->SetAngularVelocity({0.1f * i, 0.2f, 0.3f});
    }
    Steps(300);
    std::vector<float> poses;
    for (auto* b : boxes) {
      Vector3 p = b->Position();
      Quaternion q = b->Rotation();
      // Seven floats for each of 12 boxes, copied out before the bodies are freed.
      poses.insert(poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    bodies.clear();
    PhysicsWorld::Reset();
    return poses;
  };
  auto a = run();
  auto b = run();
  ASSERT_EQ(a.size(), b.size());
  // Comparing bytes is stricter than comparing floats: 0.0 and -0.0 would count as different.
  EXPECT_EQ(0, std::memcmp(a.data(), b.data(), a.size() * sizeof(float)));
}

}  // namespace
