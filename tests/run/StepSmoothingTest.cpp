// The frame smoother on the cars: every car carries it, the physics never feels
// it (a whole drive is the same step for step with it on or off), game code in
// the step reads the physics pose whatever the order of components, a move by
// game code stands once the smoother is told, and a race copy of the other
// player's car keeps it off.

#include "app/RunJob.h"
#include "core/CarsList.h"
#include "core/stores/ProgressStore.h"
#include "multiplayer/MP_Car.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/rooms.h"
#include "run/StepInterpolation.h"
#include "run/VehicleRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Exact bits of a body pose, so "the same" means the same.
struct Pose {
  float v[7];
  bool operator==(const Pose& o) const { return std::memcmp(v, o.v, sizeof v) == 0; }
};

// Records the body's physics pose at the start of every step.
class PoseProbe : public Component {
 public:
  std::vector<Pose> poses;
  void FixedUpdate() override {
    const Rigidbody* body = gameObject->GetComponent<Rigidbody>();
    const Vector3 p = body->Position();
    const Quaternion q = body->Rotation();
    poses.push_back(Pose{{p.x, p.y, p.z, q.x, q.y, q.z, q.w}});
  }
};
DUSTLINE_COMPONENT(PoseProbe)

std::vector<Pose> DriveFirstLevel(bool smoothed) {
  EngineWorld world;
  ProgressStore::DeleteAll();
  EXPECT_TRUE(SceneManager::LoadScene("level_1"));
  Engine::StepFrames(1);  // the run controller spawns the car; the car starts next frame
  Engine::StepFrames(1);  // started: its body effects have put the smoother on
  VehicleRules* car = VehicleRules::instance;
  if (car == nullptr) {
    ADD_FAILURE() << "no car on level_1";
    return {};
  }
  StepInterpolation* smoother = car->gameObject->GetComponent<StepInterpolation>();
  EXPECT_NE(smoother, nullptr);
  if (smoother && !smoothed) smoother->SetEnabled(false);
  auto* probe = car->gameObject->AddComponent<PoseProbe>();
  Engine::SetInputHook(RunJob::DriveStep);
  Engine::RunSeconds(10);
  Engine::SetInputHook({});
  EXPECT_GT(car->transform->Position().x, 50) << "the car did not drive";
  std::vector<Pose> poses = probe->poses;
  ProgressStore::DeleteAll();
  return poses;
}

TEST(StepSmoothing, AFullThrottleDriveIsTheSameStepForStepWithAndWithoutIt) {
  const std::vector<Pose> plain = DriveFirstLevel(false);
  const std::vector<Pose> smoothed = DriveFirstLevel(true);
  ASSERT_EQ(plain.size(), smoothed.size());
  ASSERT_GT(plain.size(), 450u);
  for (size_t i = 0; i < plain.size(); ++i) {
    ASSERT_TRUE(plain[i] == smoothed[i]) << "step " << i << ": pose (" << plain[i].v[0] << ", " << plain[i].v[1] << ", "
                                         << plain[i].v[3] << ", " << plain[i].v[6] << ") against (" << smoothed[i].v[0]
                                         << ", " << smoothed[i].v[1] << ", " << smoothed[i].v[3] << ", "
                                         << smoothed[i].v[6] << ")";
  }
}

TEST(StepSmoothing, EveryCarTemplateCarriesItOnItsRoot) {
  EngineWorld world;
  ASSERT_TRUE(SceneManager::LoadScene("level_1"));
  ASSERT_NE(CarsList::instance, nullptr);
  std::vector<std::string> names = CarsList::instance->carNames;
  ASSERT_GE(names.size(), 8u);
  names.push_back("TestCar");
  for (const std::string& name : names) {
    GameObject* car = Object::Instantiate(std::string_view(name), Vector3{0, 50, 0}, Quaternion::Identity());
    ASSERT_NE(car, nullptr) << name;
    const StepInterpolation* smoother = car->GetComponent<StepInterpolation>();
    EXPECT_TRUE(smoother != nullptr && smoother->Enabled()) << name;
    Object::DestroyImmediate(car);
  }
}

// Reads the transform in its own FixedUpdate, placed ahead of the smoother.
class StepReader : public Component {
 public:
  float worst = 0;
  void FixedUpdate() override {
    const Rigidbody* body = gameObject->GetComponent<Rigidbody>();
    worst = std::max(worst, Vector3::Distance(transform->Position(), body->Position()));
  }
};
DUSTLINE_COMPONENT(StepReader)

struct MovingBody {
  GameObject* go = GameObject::Create("Body");
  Rigidbody* body = nullptr;
  explicit MovingBody(bool readerFirst, StepReader** reader = nullptr) {
    go->AddComponent<SphereCollider>();
    body = go->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetInterpolation(RigidbodyInterpolation::Interpolate);
    body->SetVelocity(Vector3{6, 0, 0});
    if (readerFirst && reader) *reader = go->AddComponent<StepReader>();
    go->AddComponent<StepInterpolation>();
  }
};

TEST(StepSmoothing, AStepReaderAheadOfItInComponentOrderSeesThePhysicsPose) {
  EngineWorld world;
  StepReader* reader = nullptr;
  MovingBody moving(true, &reader);
  Engine::StepFrames(120);  // 60 frames against 50 steps: most steps follow a drawn frame
  EXPECT_GT(moving.body->Position().x, 10);
  EXPECT_LT(reader->worst, 1e-5f);
}

TEST(StepSmoothing, AMoveByGameCodeStandsOnceTheSmootherIsTold) {
  EngineWorld world;
  MovingBody told(false), untold(false);
  untold.go->transform->SetPosition(Vector3{0, 0, 10});  // apart, so they never touch
  Engine::StepFrames(10);
  for (MovingBody* m : {&told, &untold}) m->go->transform->SetPosition(Vector3{100, 0, m->go->transform->Position().z});
  told.go->GetComponent<StepInterpolation>()->Teleported();
  Engine::StepFrames(10);
  EXPECT_GT(told.body->Position().x, 100);
  // Not told, the next step puts the object back where the last step left it.
  EXPECT_LT(untold.body->Position().x, 10);
}

TEST(StepSmoothing, ARaceCopyOfTheOtherPlayersCarKeepsItOff) {
  EngineWorld world;
  for (const bool mine : {true, false}) {
    GameObject* car = GameObject::Create(mine ? "MyCar" : "TheirCar");
    auto* smoother = car->AddComponent<StepInterpolation>();
    auto* mp = car->AddComponent<MP_Car>();
    mp->BindView(std::make_shared<NetworkView>(mine ? 1 : 2, mine ? 1 : 2, mine, "MiJCar", Vector3{}, Quaternion::Identity()));
    Engine::StepFrames(1);
    EXPECT_EQ(smoother->Enabled(), mine);
  }
}

}  // namespace
