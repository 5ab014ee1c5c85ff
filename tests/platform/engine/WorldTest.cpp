// Poses, clocks, singletons, finding objects, numbers, and a determinism guard.

#include "Recorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using ::testing::ElementsAre;

namespace {

class WorldTest : public ::testing::Test {
 protected:
  EngineWorld world;
};

// Compares axis by axis with an absolute tolerance; comparisons of angles in degrees pass a wider
// one.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(WorldTest, ChildPoseFollowsItsParentAndReparentingKeepsTheWorldPose) {
  GameObject* parent = GameObject::Create("parent");
  parent->transform->SetPosition({10, 0, 0});
  parent->transform->SetEulerAngles({0, 90, 0});
  parent->transform->SetLocalScale({2, 2, 2});
  GameObject* child = GameObject::Create("child", parent->transform);
  child->transform->SetLocalPosition({0, 0, 1});
  // Local +z, turned 90 degrees about y, is world +x; scaled by 2.
  ExpectNear(child->transform->Position(), {12, 0, 0});
  ExpectNear(parent->transform->TransformPoint({0, 0, 1}), {12, 0, 0});
  ExpectNear(parent->transform->InverseTransformPoint({12, 0, 0}), {0, 0, 1});
  ExpectNear(parent->transform->Forward(), {1, 0, 0});
  ExpectNear(child->transform->EulerAngles(), {0, 90, 0}, 1e-3f);

  parent->transform->SetPosition({0, 5, 0});
  // Only the parent was moved. The child's world offset of (2, 0, 0) is unchanged, so it follows
  // to (2, 5, 0).
  ExpectNear(child->transform->Position(), {2, 5, 0});

  // With true, the world pose is kept and the local values are recomputed; the parent's scale of 2
  // becomes the child's own.
  child->transform->SetParent(nullptr, true);
  ExpectNear(child->transform->Position(), {2, 5, 0});
  ExpectNear(child->transform->LossyScale(), {2, 2, 2});
  // A parent inside the object's own branch is refused.
  LogCapture capture;
  // This first call is legal, because the child has been a root since the line that detached it.
  // Only the later move under the grandchild would close a loop, and it leaves the child a root.
  parent->transform->SetParent(child->transform);
  GameObject* grandchild = GameObject::Create("g", child->transform);
  child->transform->SetParent(grandchild->transform);
  EXPECT_EQ(child->transform->Parent(), nullptr);
  EXPECT_TRUE(capture.Contains("lies inside it", LogLevel::Error));
}

TEST_F(WorldTest, EulerAnglesAreReportedIn0To360) {
  GameObject* go = GameObject::Create("g");
  // Negative angles come back with a full turn added: -90 is read as 270 and -30 as 330.
  go->transform->SetEulerAngles({0, -90, -30});
  ExpectNear(go->transform->EulerAngles(), {0, 270, 330}, 1e-3f);
}

TEST_F(WorldTest, SiblingOrderAndPathLookUp) {
  GameObject* root = GameObject::Create("Root");
  GameObject* a = GameObject::Create("A", root->transform);
  GameObject* b = GameObject::Create("B", root->transform);
  GameObject::Create("C", b->transform);
  EXPECT_EQ(a->transform->GetSiblingIndex(), 0);
  // B moves up to index 0 when A goes to the end.
  a->transform->SetAsLastSibling();
  EXPECT_EQ(root->transform->GetChild(0), b->transform);
  EXPECT_EQ(a->transform->GetSiblingIndex(), 1);
  // A relative path and a bare name both reach the nested object; the leading slash below starts
  // the path at a root.
  EXPECT_EQ(GameObject::Find("Root/B/C"), GameObject::Find("C"));
  EXPECT_EQ(GameObject::Find("/Root/B/C")->name, "C");
  EXPECT_EQ(GameObject::Find("Root/X"), nullptr);
  b->tag = "checkPoint";
  a->tag = "checkPoint";
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("checkPoint").size(), 2u);
  a->SetActive(false);
  // Both objects carry the tag, but the single look-up passes over the inactive A.
  EXPECT_EQ(GameObject::FindWithTag("checkPoint"), b);
  // The search counts the root itself: Root, B and C, with A added only when inactive objects are
  // asked for.
  EXPECT_EQ(root->GetComponentsInChildren<Transform>().size(), 3u);
  EXPECT_EQ(root->GetComponentsInChildren<Transform>(true).size(), 4u);
}

TEST_F(WorldTest, SixtyFramesAreOneSecondWithFiftyPhysicsSteps) {
  // A frame is 1/60 s and a physics step 1/50 s, so the two counts meet only at whole multiples of
  // 0.1 s.
  Engine::StepFrames(60);
  EXPECT_EQ(Time::frameCount, 60);
  EXPECT_EQ(Time::fixedStepCount, 50);
  EXPECT_NEAR(Time::timeAsDouble, 1.0, 1e-9);
  EXPECT_NEAR(Time::fixedTimeAsDouble, 1.0, 1e-9);
  // Slow motion slows scaled time and physics, not the unscaled clock.
  Time::timeScale = 0.5f;
  Engine::RunSeconds(1);
  // One real second at half speed adds 0.5 s of scaled time, which is 25 steps on top of the 50.
  EXPECT_EQ(Time::fixedStepCount, 75);
  EXPECT_NEAR(Time::timeAsDouble, 1.5, 1e-6);
  EXPECT_NEAR(Time::unscaledTimeAsDouble, 2.0, 1e-6);
  EXPECT_FLOAT_EQ(Time::deltaTime, 0.5f / 60);
  // A paused world takes no steps.
  Time::timeScale = 0;
  Engine::RunSeconds(1);
  EXPECT_EQ(Time::fixedStepCount, 75);
}

class KeepFirstService : public Component {
 public:
  // The static outlives any one world, so it is a Ref, which reads as empty once its component is
  // gone.
  static inline Ref<KeepFirstService> instance;
  int id = 0;
  // The choice between copies is made in Awake, which has already run when AddComponent returns;
  // the test checks the result without stepping a frame.
  void Awake() override { Singleton::KeepFirst(instance, this); }
};

class KeepNewestService : public Component {
 public:
  static inline Ref<KeepNewestService> instance;
  void Awake() override { Singleton::KeepNewest(instance, this); }
};

TEST_F(WorldTest, PersistentSingletonsKeepTheFirstOrTheNewestCopy) {
  auto* first = GameObject::Create("first")->AddComponent<KeepFirstService>();
  auto* second = GameObject::Create("second")->AddComponent<KeepFirstService>();
  EXPECT_EQ(KeepFirstService::instance.Get(), first);
  // The losing copy counts as destroyed at once, before a frame has ended.
  EXPECT_TRUE(second->gameObject->IsDestroyed());

  auto* older = GameObject::Create("older")->AddComponent<KeepNewestService>();
  auto* newer = GameObject::Create("newer")->AddComponent<KeepNewestService>();
  EXPECT_EQ(KeepNewestService::instance.Get(), newer);
  EXPECT_TRUE(older->gameObject->IsDestroyed());

  // A plain load replaces the scene's objects, yet both chosen services survive it. The count of 2
  // also shows that the two rejected copies are gone.
  SceneManager::LoadSceneFromText(R"({"objects": []})", "other");
  EXPECT_TRUE(KeepFirstService::instance);
  EXPECT_TRUE(KeepNewestService::instance);
  EXPECT_EQ(Engine::ObjectCount(), 2u);
  Engine::Shutdown();
  EXPECT_FALSE(KeepFirstService::instance) << "a new world begins with no instance";
}

TEST_F(WorldTest, ScenesLoadByBuildIndexAndAdditively) {
  // The build list of the content folder names the scenes in order.
  ContentLoader::SetDataDirectory(std::string(DUSTLINE_TEST_FIXTURES) + "/engine/data");
  EXPECT_EQ(SceneManager::SceneCountInBuildSettings(), 2);
  EXPECT_EQ(SceneManager::BuildIndexOf("beta"), 1);
  EXPECT_TRUE(SceneManager::LoadScene(1));
  EXPECT_EQ(SceneManager::GetActiveScene().name, "beta");
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
  EXPECT_NE(GameObject::Find("B"), nullptr);
  LogCapture capture;
  // Two scenes are listed, so index 7 is out of range. A bad index and an unknown name both give
  // false.
  EXPECT_FALSE(SceneManager::LoadScene(7));
  EXPECT_FALSE(SceneManager::LoadScene("gamma"));
  ContentLoader::SetDataDirectory("");

  SceneManager::LoadSceneFromText(R"({"objects": [{"name": "base"}]})", "base");
  SceneManager::LoadSceneFromText(R"({"objects": [{"name": "extra"}]})", "extra", LoadSceneMode::Additive);
  EXPECT_EQ(SceneManager::SceneCount(), 2);
  // An additive load leaves the active scene as it was.
  EXPECT_EQ(SceneManager::GetActiveScene().name, "base");
  EXPECT_NE(GameObject::Find("base"), nullptr);
  EXPECT_EQ(GameObject::Find("extra")->GetScene().name, "extra");
  EXPECT_TRUE(SceneManager::UnloadScene("extra"));
  // Unloading takes the scene's objects with it at once, with no frame needed.
  EXPECT_EQ(GameObject::Find("extra"), nullptr);
  EXPECT_EQ(SceneManager::SceneCount(), 1);
}

TEST_F(WorldTest, RandomRangesAreHalfOpenForIntsClosedForFloatsAndRepeatWithTheSeed) {
  Random::InitState(42);
  std::vector<int> first;
  bool sawLow = false, sawHigh = false;
  // The seed is fixed, so whether 2000 draws meet both ends of the range comes out the same in
  // every run.
  for (int i = 0; i < 2000; ++i) {
    const int v = Random::Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    sawLow |= v == 0;
    sawHigh |= v == 2;
    if (i < 10) first.push_back(v);
    const float f = Random::Range(-1.5f, 2.5f);
    ASSERT_GE(f, -1.5f);
    ASSERT_LE(f, 2.5f);
  }
  EXPECT_TRUE(sawLow && sawHigh);
  EXPECT_EQ(Random::Range(5, 5), 5);
  Random::InitState(42);
  for (int v : first) {
    EXPECT_EQ(Random::Range(0, 3), v);
    // Ints and floats draw from one generator in turn. Without this discarded float the next int
    // would come from a different place in the sequence.
    Random::Range(-1.5f, 2.5f);
  }
}

TEST(RoundingAndParsing, HalvesGoToTheEvenNeighbour) {
  // Ties go to the even side, so 1.5 and 2.5 both give 2. A value too large for int is held at its
  // maximum, and NaN becomes 0.
  const std::pair<double, int> cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-2.5, -2}, {-3.5, -4}, {2.4999, 2},
                                          {2.5001, 3}, {1e12, std::numeric_limits<int>::max()}, {NAN, 0}};
  for (auto [in, out] : cases) EXPECT_EQ(Mathf::RoundToInt(in), out) << in;
}

TEST(RoundingAndParsing, ParseNeverThrowsAndTakesTheFallback) {
  // An expected -1 means the text was refused. Outer spaces and one sign are accepted, but the
  // whole text must be a number, and 2147483648 is one above the largest int.
  struct IntCase {
    const char* text;
    int expected;
  } ints[] = {{"42", 42}, {" -7 ", -7}, {"+3", 3}, {"", -1}, {"4x", -1}, {"2147483648", -1},
              {"3.5", -1}, {"--1", -1}, {"+-1", -1}};
  for (const IntCase& c : ints) EXPECT_EQ(Parse::Int(c.text, -1), c.expected) << c.text;
  EXPECT_EQ(Parse::Long("9000000000", 0), 9000000000);
  // Text that reads as NaN or infinity, or overflows as 1e999 does, takes the fallback just as
  // plain garbage does.
  struct FloatCase {
    const char* text;
    float expected;
  } floats[] = {{"1.25", 1.25f}, {"-0.5", -0.5f}, {"1e3", 1000.0f}, {"nan", -1}, {"inf", -1},
                {"1e999", -1}, {"1,5", -1}, {"abc", -1}};
  for (const FloatCase& c : floats) EXPECT_EQ(Parse::Float(c.text, -1), c.expected) << c.text;
  EXPECT_EQ(Parse::Double("-infinity", 7.0), 7.0);
  // The fallback is the opposite of the expected value, so a failed parse cannot pass by luck.
  for (auto [text, expected] : {std::pair{"True", true}, {"false", false}, {"TRUE", true}, {" False", false}})
    EXPECT_EQ(Parse::Bool(text, !expected), expected) << text;
  EXPECT_EQ(Parse::TryBool("yes"), std::nullopt);
}

// A scene that moves, spawns, tweens and draws random numbers; the same run
// twice must end in the very same state.
class Drifter : public Component {
 public:
  float speed = 1;
  int spawned = 0;
  void Describe(FieldVisitor& f) override { f("speed", speed); }
  // Every step takes two draws from the shared generator, so the order in which the drifters run
  // is part of the result.
  void FixedUpdate() override {
    // Moving in world space keeps the drift along x although the object keeps turning about z.
    transform->Translate(Vector3(speed * Time::deltaTime, Random::Range(-0.01f, 0.01f), 0), Space::World);
    transform->Rotate({0, 0, Random::Range(0.0f, 3.0f)});
  }
  void Update() override {
    // Spawns come at frames 20, 40, 60, 80 and 100, then stop.
    if (Time::frameCount % 20 == 0 && spawned < 5) {
      ++spawned;
      GameObject* g = GameObject::Create(fmt::format("spawn{}", spawned));
      g->transform->SetPosition(transform->Position());
      Tween::MoveTransform(fmt::format("m{}", spawned), g->transform, transform->Position() + Vector3(0, 5, 0), 0.7f)
          .SetEase(Ease::InOutSine);
      // Spawns 2 and 4 go after half a second, which leaves three for each drifter.
      if (spawned % 2 == 0) Object::Destroy(g, 0.5f);
    }
  }
};
// The scene text below creates this component by its type name.
DUSTLINE_COMPONENT(Drifter)

uint64_t RunDriftScene() {
  // The second run must not inherit objects or a frame count from the first, since spawning
  // depends on frameCount.
  Engine::Shutdown();
  Random::InitState(7);
  auto errors = SceneManager::LoadSceneFromText(R"({"objects": [
      {"name": "d1", "components": [{"type": "Drifter", "speed": 2}]},
      {"name": "d2", "position": [0, 3, 0], "components": [{"type": "Drifter", "speed": -1.5}],
       "children": [{"name": "tail", "position": [-1, 0, 0]}]}]})", "drift");
  EXPECT_TRUE(errors.empty());
  // 180 frames cover the last spawn at frame 100, its 0.7 s tween and both delayed destroys.
  Engine::RunSeconds(3);
  return Engine::StateHash();
}

TEST_F(WorldTest, FixedSceneEndsInTheSameStateEveryRun) {
  const uint64_t a = RunDriftScene();
  const uint64_t b = RunDriftScene();
  EXPECT_EQ(a, b);
  EXPECT_EQ(Engine::ObjectCount(), 3u + 6u);  // two drifters, a tail, six lasting spawns
  // The drifters keep moving and turning, so six more frames must change the hash.
  Random::InitState(8);
  Engine::RunSeconds(0.1);
  EXPECT_NE(Engine::StateHash(), a) << "the hash sees the poses";
}

}  // namespace
