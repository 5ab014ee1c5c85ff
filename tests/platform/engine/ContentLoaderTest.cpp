// Content files: scenes and templates build the objects and fields they
// describe, references resolve by path, and bad content is reported with the
// file and the object while the rest still loads.

#include "Recorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::HasSubstr;

enum class ProbeMode { Slow = 0, Fast = 1 };
// The number in each pair has to match the enumerator's value, so a new mode needs an entry here
// too.
DUSTLINE_ENUM_NAMES(ProbeMode, {0, "Slow"}, {1, "Fast"})

struct ProbeStage {
  std::string label;
  float at = 0;
  // A nested struct needs no base class, only this method. The strings are the keys used in
  // content files, and a key that is not passed here is reported as an unknown field, as with
  // 'extra' in the bad scene.
  void Describe(FieldVisitor& f) {
    f("label", label);
    f("at", at);
  }
};

// Carries one field of each kind the tests read from content: numbers, text, an enum, vectors, a
// colour, a rotation, references and lists. Its defaults differ from the values expected from the
// scene file, so a field the loader skipped is noticed.
class LoaderProbe : public Component {
 public:
  int count = 0;
  float speed = 1;
  // Expected to hold 9 000 000 000, which does not fit in 32 bits, so reading it through an int
  // would show.
  int64_t big = 0;
  std::string title;
  ProbeMode mode = ProbeMode::Slow;
  Vector3 offset;
  Color tint;
  Quaternion turn;
  Ref<Transform> respawn;
  Ref<LoaderProbe> selfProbe;
  std::vector<ProbeStage> stages;
  std::vector<Vector2> points;
  std::vector<bool> flags;
  bool respawnSeenInAwake = false;
  // Stores whether the reference was already set at this moment. A check made after loading could
  // not tell whether it was set before or after Awake.
  void Awake() override { respawnSeenInAwake = static_cast<bool>(respawn); }
  // respawnSeenInAwake is left out on purpose of the described fields: it is a result of the run,
  // not content.
  void Describe(FieldVisitor& f) override {
    f("count", count);
    f("speed", speed);
    f("big", big);
    f("title", title);
    f("mode", mode);
    f("offset", offset);
    f("tint", tint);
    f("turn", turn);
    f("respawn", respawn);
    f("selfProbe", selfProbe);
    f("stages", stages);
    f("points", points);
    f("flags", flags);
  }
};
DUSTLINE_COMPONENT(LoaderProbe)

namespace {

std::string Fixture(const char* name) { return std::string(DUSTLINE_TEST_FIXTURES) + "/engine/" + name; }

class ContentLoaderTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture object for each test, so each test gets its own world.
  EngineWorld world;
};

TEST_F(ContentLoaderTest, SceneFileBuildsObjectsFieldsAndReferences) {
  auto errors = SceneManager::LoadSceneFromFile(Fixture("loader_scene.json"));
  // The text after << is evaluated only when the assertion fails, that is when the list has an
  // entry, so front() is not called on an empty list.
  ASSERT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(SceneManager::GetActiveScene().name, "loader_scene");

  GameObject* respawn = GameObject::Find("Level/Respawn");
  ASSERT_NE(respawn, nullptr);
  EXPECT_EQ(respawn->tag, "Respawn");
  EXPECT_EQ(respawn->transform->Position(), Vector3(5, 1, 0));
  // Compared with a tolerance because the angle is worked out from a stored rotation and picks up
  // rounding.
  EXPECT_NEAR(respawn->transform->EulerAngles().y, 90.0f, 1e-3f);
  // Hidden objects are not found by name, but are by path below a transform.
  EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
  Transform* hidden = GameObject::Find("Level")->transform->Find("Hidden");
  ASSERT_NE(hidden, nullptr);
  EXPECT_EQ(hidden->gameObject->layer, LayerMask::NameToLayer("Water"));

  auto* p = Object::FindObjectOfType<LoaderProbe>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->count, 3);
  EXPECT_FLOAT_EQ(p->speed, 2.5f);
  EXPECT_EQ(p->big, 9000000000);
  EXPECT_EQ(p->title, "run");
  EXPECT_EQ(p->mode, ProbeMode::Fast);
  EXPECT_EQ(p->offset, Vector3(1, 2, 3));
  // An alpha of 128 on a scale of 0 to 255 is about 0.502 as a float.
  EXPECT_NEAR(p->tint.a, 128.0f / 255.0f, 1e-6f);
  EXPECT_NEAR(p->turn.EulerAngles().y, 90.0f, 1e-3f);
  EXPECT_EQ(p->respawn.Get(), respawn->transform);
  // The field's type decides what a reference ends up as: a Transform for respawn, the LoaderProbe
  // component itself here.
  EXPECT_EQ(p->selfProbe.Get(), p);
  EXPECT_TRUE(p->respawnSeenInAwake) << "references are resolved before Awake";
  ASSERT_EQ(p->stages.size(), 2u);
  EXPECT_EQ(p->stages[1].label, "b");
  EXPECT_FLOAT_EQ(p->stages[1].at, 2.5f);
  EXPECT_EQ(p->points.back(), Vector2(10, 2));
  EXPECT_EQ(p->flags, std::vector<bool>({true, false, true}));
}

TEST_F(ContentLoaderTest, BadContentIsReportedWithFileAndObjectAndTheRestLoads) {
  LogCapture capture;
  auto errors = SceneManager::LoadSceneFromFile(Fixture("bad_scene.json"));
  // Joining the errors into one text lets each expected message be found whatever order they are
  // reported in.
  const std::string all = fmt::format("{}", fmt::join(errors, "\n"));
  const std::string file = Fixture("bad_scene.json");
  for (const char* expected : {"Level/Broken: unknown component 'NoSuchComponent'",
                               "Level/Broken: LoaderProbe: unknown field 'cuont'",
                               "Level/Broken: LoaderProbe: field 'speed': expected a number",
                               "Level/Broken: LoaderProbe: field 'respawn': no object 'Level/Nowhere' in the file",
                               "Level/Broken: LoaderProbe: field 'stages[0]': unknown field 'extra'"}) {
    EXPECT_THAT(all, HasSubstr(file + ": " + expected));
  }
  // Five messages are looked for above and exactly five errors are allowed, so nothing is reported
  // twice and no follow-up error is added.
  EXPECT_EQ(errors.size(), 5u) << all;
  // The same problem must reach the log as an error, not only the returned list.
  EXPECT_TRUE(capture.Contains("unknown component 'NoSuchComponent'", LogLevel::Error));
  // Everything else is there, the broken object included.
  EXPECT_EQ(Object::FindObjectsOfType<LoaderProbe>().size(), 2u);
  EXPECT_NE(GameObject::Find("Level/Broken"), nullptr);
  EXPECT_EQ(GameObject::Find("Good")->GetComponent<LoaderProbe>()->count, 7);
}

TEST_F(ContentLoaderTest, UnreadableFilesFailWithoutLoadingAnything) {
  LogCapture capture;
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"{not json", "not valid JSON"},
      {"[1, 2]", "a scene file is an object"},
      {R"({"objects": 3})", "'objects' must be a list"},
  };
  for (const Case& c : cases) {
    auto errors = SceneManager::LoadSceneFromText(c.text, "broken");
    ASSERT_EQ(errors.size(), 1u) << c.text;
    EXPECT_THAT(errors[0], HasSubstr(c.message));
  }
  auto missing = SceneManager::LoadSceneFromFile(Fixture("no_such_scene.json"));
  ASSERT_EQ(missing.size(), 1u);
  EXPECT_THAT(missing[0], HasSubstr("cannot be read"));
  // LoadScene takes a scene name and answers with a bool instead of a list of errors. A name that
  // climbs out through ".." has to give false.
  EXPECT_FALSE(SceneManager::LoadScene("../../etc/passwd"));
}

TEST_F(ContentLoaderTest, TemplatesInstantiateByNameWithTheirOwnRelativeReferences) {
  // References are read from the template's root: "Wheel" is its child and "." is the root itself,
  // whatever name or place the instance gets.
  ContentLoader::DefineTemplate("Probe", R"({"name": "Probe", "tag": "Player",
      "components": [{"type": "LoaderProbe", "respawn": {"ref": "Wheel"}, "selfProbe": {"ref": "."}}],
      "children": [{"name": "Wheel", "position": [1, 0, 0]}]})");
  GameObject* a = Object::Instantiate("Probe", Vector3(10, 0, 0), Quaternion::Identity());
  GameObject* b = Object::Instantiate("Probe");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->name, "Probe(Clone)");
  auto* pa = a->GetComponent<LoaderProbe>();
  EXPECT_EQ(pa->respawn.Get(), a->transform->Find("Wheel"));
  EXPECT_EQ(pa->selfProbe.Get(), pa);
  // The root stands at x = 10 and the wheel at 1 relative to it, so its world position is 11.
  EXPECT_EQ(pa->respawn->Position(), Vector3(11, 0, 0));
  // Each instance points to its own wheel. A reference resolved once for the template would make
  // the two equal.
  EXPECT_NE(b->GetComponent<LoaderProbe>()->respawn.Get(), pa->respawn.Get());

  // Capturing starts only here, so the message found below comes from the failed call and not from
  // the setup.
  LogCapture capture;
  EXPECT_EQ(Object::Instantiate("NoSuchTemplate"), nullptr);
  EXPECT_TRUE(capture.Contains("NoSuchTemplate", LogLevel::Error));
}

TEST_F(ContentLoaderTest, SceneCanPlaceATemplateAndOverrideItsPose) {
  ContentLoader::DefineTemplate("Crate", R"({"name": "Crate", "components": [{"type": "LoaderProbe", "count": 4}]})");
  // The first entry replaces the template's name and position. The second keeps the name, without
  // the "(Clone)" that Instantiate adds, and brings a component the template does not have.
  auto errors = SceneManager::LoadSceneFromText(R"({"objects": [
      {"template": "Crate", "name": "Crate1", "position": [3, 0, 0]},
      {"template": "Crate", "position": [6, 0, 0], "components": [{"type": "Recorder"}]}]})", "crates");
  ASSERT_TRUE(errors.empty()) << errors.front();
  GameObject* c1 = GameObject::Find("Crate1");
  ASSERT_NE(c1, nullptr);
  EXPECT_EQ(c1->transform->Position(), Vector3(3, 0, 0));
  EXPECT_EQ(c1->GetComponent<LoaderProbe>()->count, 4);
  GameObject* c2 = GameObject::Find("Crate");
  ASSERT_NE(c2, nullptr);
  EXPECT_NE(c2->GetComponent<Recorder>(), nullptr);
}

TEST_F(ContentLoaderTest, CloneCopiesDesignerFieldsAndMovesInnerReferencesToTheCopy) {
  ContentLoader::DefineTemplate("Probe", R"({"name": "Probe",
      "components": [{"type": "LoaderProbe", "count": 2, "respawn": {"ref": "Wheel"}}],
      "children": [{"name": "Wheel"}]})");
  GameObject* outside = GameObject::Create("Outside");
  GameObject* original = Object::Instantiate("Probe");
  auto* p = original->GetComponent<LoaderProbe>();
  // The template says 2. Changing the live object to 5 shows that the copy is taken from the
  // object as it is now and not built from the template again.
  p->count = 5;
  p->selfProbe = p;
  p->stages.push_back({"s", 1});
  // Passing a component copies the whole object it sits on, children included, and returns the
  // matching component of the copy.
  auto* copy = Object::Instantiate(p, Vector3(0, 3, 0), Quaternion::Identity());
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, p);
  EXPECT_EQ(copy->count, 5);
  ASSERT_EQ(copy->stages.size(), 1u);
  // The original pointed to itself, so the copy must point to itself too. Copying the pointer as
  // it stands would tie the copy to the original.
  EXPECT_EQ(copy->selfProbe.Get(), copy);
  EXPECT_EQ(copy->respawn.Get(), copy->transform->Find("Wheel"));
  // The original was already an instance named "Probe(Clone)", and each copy adds the suffix
  // again.
  EXPECT_EQ(copy->gameObject->name, "Probe(Clone)(Clone)");
  EXPECT_EQ(copy->transform->Position(), Vector3(0, 3, 0));
  // A reference to something outside the copied branch stays on it.
  p->respawn = outside->transform;
  auto* copy2 = Object::Instantiate(p);
  EXPECT_EQ(copy2->respawn.Get(), outside->transform);
}

}  // namespace

namespace {
// The types appear here only as strings in the scene text, so the test passes only if each of them
// registered itself under its name when the program was linked and started.
TEST(ContentLoaderLinkTest, PlatformComponentsAreKnownByNameWithoutBeingNamedInCode) {
  EngineWorld world;
  auto errors = SceneManager::LoadSceneFromText(R"({"objects": [{"name": "cam", "components": [
      {"type": "Camera", "fieldOfView": 50}, {"type": "AudioSource", "clip": "engine"},
      {"type": "Panel"}, {"type": "Text", "text": "hi"}, {"type": "Renderer"}]}]})", "linked");
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
  // Six, not five: one component is there without being listed in the text, which fits the
  // object's own Transform.
  EXPECT_EQ(GameObject::Find("cam")->Components().size(), 6u);
}
}  // namespace
