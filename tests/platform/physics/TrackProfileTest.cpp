// Level ground as a line: the segment lookup finds each nearby segment once, crates
// come to rest on flats, slopes and crests (and fall asleep there), nothing beside the
// ground's depth touches it, rays meet the line where it is, and a resting crate is
// quiet until it is moved away, when its exit still comes.

#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/TrackProfileShape.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

// A profile with uneven spacing: short steps, one long flat, a vertical wall and a crest.
std::vector<Vector2> UnevenProfile() {
  std::vector<Vector2> p;
  for (int i = 0; i <= 40; ++i) p.push_back({0.25f * i, 0.3f * std::sin(0.5f * i)});
  p.push_back({60, 0});
  p.push_back({60, -3});  // a wall down
  p.push_back({62, -3});
  p.push_back({62, -3});  // repeated point: dropped
  p.push_back({70, 1});
  p.push_back({78, -3});
  return p;
}

TEST(TrackProfileShape, EachSegmentNearARangeIsFoundOnce) {
  TrackProfileShape shape(UnevenProfile(), 10, 5);
  ASSERT_TRUE(shape.Valid());
  const auto& segments = shape.Segments();
  for (float lo = -3; lo < 82; lo += 0.7f) {
    for (float width : {0.0f, 0.1f, 1.3f, 9.0f, 40.0f}) {
      const float hi = lo + width;
      std::multiset<uint32_t> found;
      shape.ForEachSegment(lo, hi, [&](uint32_t s) { found.insert(s); });
      std::multiset<uint32_t> expected;
      for (uint32_t s = 0; s < segments.size(); ++s)
        if (segments[s].maxX >= lo && segments[s].minX <= hi) expected.insert(s);
      EXPECT_EQ(found, expected) << "range " << lo << ".." << hi;
    }
  }
}

TEST(TrackProfileShape, TooFewDistinctPointsMakeNoGround) {
  EXPECT_FALSE(TrackProfileShape({{1, 1}, {1, 1}}, 5, 5).Valid());
  EXPECT_FALSE(TrackProfileShape({}, 5, 5).Valid());
}

struct GroundFixture : ::testing::Test {
  EngineWorld world;
  GameObject* Ground(std::vector<Vector2> points, float depth = 10) {
    GameObject* go = GameObject::Create("Ground");
    auto* track = go->AddComponent<TrackProfileCollider>();
    track->points = std::move(points);
    track->depth = depth;
    return go;
  }
  GameObject* Crate(const std::string& name, Vector3 at, float size = 0.8f) {
    GameObject* go = GameObject::Create(name);
    go->transform->SetPosition(at);
    go->AddComponent<BoxCollider>()->size = {size, size, size};
    go->AddComponent<Rigidbody>()->SetMass(30);
    return go;
  }
};

// Height of the line at x, for profiles made of straight pieces.
float HeightAt(const std::vector<Vector2>& p, float x) {
  for (size_t i = 0; i + 1 < p.size(); ++i)
    if (x >= p[i].x && x <= p[i + 1].x) return p[i].y + (p[i + 1].y - p[i].y) * (x - p[i].x) / (p[i + 1].x - p[i].x);
  return 0;
}

struct RestCase {
  const char* name;
  float x;
};
// A failing case names itself, not its bytes.
void PrintTo(const RestCase& c, std::ostream* os) { *os << c.name; }

class CrateRests : public GroundFixture, public ::testing::WithParamInterface<RestCase> {};

TEST_P(CrateRests, OnTheLineAndFallsAsleep) {
  // Flat, then a 15 degree climb (within the default grip) to a crest, then a gentle drop.
  const float rise = std::tan(15.0f * Mathf::Deg2Rad) * 10;
  std::vector<Vector2> line{{-20, 0}, {0, 0}, {10, rise}, {30, rise - 2}};
  Ground(line);
  // Set down just above the line, turned to lie along it.
  const float x = GetParam().x;
  const float slope = std::atan2(HeightAt(line, x + 0.01f) - HeightAt(line, x - 0.01f), 0.02f);
  const Vector3 up{-std::sin(slope), std::cos(slope), 0};
  GameObject* crate = Crate("Crate", Vector3{x, HeightAt(line, x), 0} + up * 0.45f);
  crate->transform->SetRotation(Quaternion::Euler(0, 0, slope * Mathf::Rad2Deg));
  auto* body = crate->GetComponent<Rigidbody>();
  Engine::RunSeconds(6);
  EXPECT_TRUE(body->IsSleeping()) << "velocity " << body->Velocity().Magnitude();
  // The crate's lowest corner sits on the line, not in it nor above it.
  float lowest = 1e9f, gap = 1e9f;
  for (int i = 0; i < 8; ++i) {
    Vector3 corner{(i & 1) ? 0.4f : -0.4f, (i & 2) ? 0.4f : -0.4f, (i & 4) ? 0.4f : -0.4f};
    Vector3 p = body->Position() + body->Rotation() * corner;
    lowest = std::min(lowest, p.y);
    gap = std::min(gap, p.y - HeightAt(line, p.x));
  }
  EXPECT_NEAR(gap, 0.0f, 0.03f) << "lowest corner at " << lowest;
  EXPECT_LT(std::fabs(body->Position().x - x), 0.5f);  // it did not slide away
}

INSTANTIATE_TEST_SUITE_P(Ground, CrateRests,
                         ::testing::Values(RestCase{"Flat", -10}, RestCase{"Slope", 5}, RestCase{"Crest", 10.1f},
                                           RestCase{"Drop", 20}),
                         [](const auto& info) { return std::string(info.param.name); });

// Distance from (x, y) to the nearest point of a line of straight pieces.
float DistanceToLine(const std::vector<Vector2>& p, Vector2 c) {
  float best = 1e9f;
  for (size_t i = 0; i + 1 < p.size(); ++i) {
    const Vector2 d = p[i + 1] - p[i];
    const float t = std::clamp(((c.x - p[i].x) * d.x + (c.y - p[i].y) * d.y) / (d.x * d.x + d.y * d.y), 0.0f, 1.0f);
    best = std::min(best, (c - (p[i] + d * t)).Magnitude());
  }
  return best;
}

struct RoundCase {
  const char* name;
  bool capsule;  // else a ball
  std::vector<Vector2> line;
  Vector3 start;
  const char* material;
};
void PrintTo(const RoundCase& c, std::ostream* os) { *os << c.name; }

class RoundBodyRests : public GroundFixture, public ::testing::WithParamInterface<RoundCase> {};

// Balls and capsules meet level ground through the triangles near them; a ball once
// found no contact there at all and fell through a flat two-point line.
TEST_P(RoundBodyRests, OnTheLineAndTouchesIt) {
  const RoundCase& c = GetParam();
  Ground(c.line, 30);
  GameObject* go = GameObject::Create(c.name);
  go->transform->SetPosition(c.start);
  constexpr float r = 0.5f;
  if (c.capsule) {
    auto* capsule = go->AddComponent<CapsuleCollider>();
    capsule->radius = r;
    capsule->height = 2.5f;
    capsule->direction = 0;  // lying along the line
  } else {
    go->AddComponent<SphereCollider>()->radius = r;
  }
  if (*c.material) go->GetComponent<Collider>()->SetMaterial(c.material);
  auto* body = go->AddComponent<Rigidbody>();
  body->SetMass(20);
  Engine::RunSeconds(3);
  const Vector3 p = body->Position();
  ASSERT_GT(p.y, HeightAt(c.line, p.x)) << "fell through, at " << p.y;
  EXPECT_NEAR(DistanceToLine(c.line, {p.x, p.y}), r, 0.03f) << "at x " << p.x << " y " << p.y;
  EXPECT_EQ(PhysicsWorld::Current().Pairs().size(), 1u);  // its contact is reported too
}

INSTANTIATE_TEST_SUITE_P(
    Ground, RoundBodyRests,
    ::testing::Values(RoundCase{"BallOnALongFlat", false, {{-60, 0}, {340, 0}}, {12, 1.1f, 0}, ""},
                      RoundCase{"BouncyBallDropped", false, {{-60, 0}, {340, 0}}, {12, 4, 0}, "Rubber"},
                      RoundCase{"BallRollingDownhill", false, {{-20, 4}, {20, -3}, {60, -3}}, {-10, 3.5f, 0}, ""},
                      RoundCase{"BallOverManyShortPieces", false, UnevenProfile(), {3, 1, 0}, ""},
                      RoundCase{"CapsuleOnAFlat", true, {{-20, 0}, {20, 0}}, {0, 1, 0}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GroundFixture, NothingBesideTheDepthTouchesIt) {
  Ground({{-20, 0}, {20, 0}}, 4);
  auto* inside = Crate("Inside", {0, 1, 1.5f})->GetComponent<Rigidbody>();
  auto* beside = Crate("Beside", {0, 1, 2.5f})->GetComponent<Rigidbody>();
  Engine::RunSeconds(2);
  EXPECT_NEAR(inside->Position().y, 0.4f, 0.03f);
  EXPECT_LT(beside->Position().y, -5.0f);
}

TEST_F(GroundFixture, RaysMeetTheLineWhereItIs) {
  std::vector<Vector2> line;
  for (int i = 0; i <= 2000; ++i) line.push_back({1.0f * i, 0.5f * std::sin(0.3f * i)});
  Ground(line);
  for (float x : {0.5f, 123.25f, 1500.75f, 1999.5f}) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({x, 5, 0}, {0, -1, 0}, hit, 20)) << x;
    EXPECT_NEAR(hit.point.y, HeightAt(line, x), 1e-3f) << x;
    const int i = static_cast<int>(x);
    Vector2 d = line[i + 1] - line[i];
    Vector3 n = Vector3{-d.y, d.x, 0}.Normalized();
    EXPECT_NEAR(Vector3::Dot(hit.normal, n), 1.0f, 1e-4f) << x;
  }
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast({100, 5, 6}, {0, -1, 0}, hit, 20));    // beside the depth
  EXPECT_FALSE(Physics::Raycast({2100, 5, 0}, {0, -1, 0}, hit, 20));   // past the end
  EXPECT_TRUE(Physics::Raycast({100, -0.2f, 0}, {1, 0.001f, 0}, hit, 5));  // along it, from inside
}

// Hears collision stays too.
class StayCounter : public Component {
 public:
  int stays = 0, exits = 0;
  void OnCollisionStay(const Collision&) override { ++stays; }
  void OnCollisionExit(const Collision&) override { ++exits; }
};

TEST_F(GroundFixture, ARestingCrateIsQuietUntilMovedAndItsExitStillComes) {
  Ground({{-20, 0}, {20, 0}});
  GameObject* crate = Crate("Crate", {0, 0.5f, 0});
  auto* counter = crate->AddComponent<StayCounter>();
  auto* body = crate->GetComponent<Rigidbody>();
  Engine::RunSeconds(5);
  ASSERT_TRUE(body->IsSleeping());
  ASSERT_GT(counter->stays, 0);  // heard while it settled
  const int settled = counter->stays;
  Engine::RunSeconds(1);
  EXPECT_EQ(counter->stays, settled);
  EXPECT_EQ(PhysicsWorld::Current().Pairs().size(), 1u);  // still touching all the same
  body->SetVelocity({0, 6, 0});
  Engine::RunSeconds(0.3);
  EXPECT_EQ(counter->exits, 1);
}

}  // namespace
