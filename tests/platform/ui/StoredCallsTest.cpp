// Controls carry their calls in content: a tap or a change reaches the named
// method of the target with its one argument, copies call into the copy, and
// content that names what is not there fails to load with a message naming
// the file, the object and the call.

#include "platform/ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records what content called on it.
class CallProbe : public Component {
 public:
  // Holds one text per call in the order of arrival, so a single comparison checks the method, the
  // argument and the order.
  std::vector<std::string> calls;
  void Ping() { calls.push_back("Ping"); }
  void Open(const std::string& window) { calls.push_back("Open:" + window); }
  void SetCount(int n) { calls.push_back("SetCount:" + std::to_string(n)); }
  void SetLevel(float v) { calls.push_back("SetLevel:" + UIText(v)); }
  void SetFlag(bool on) { calls.push_back(std::string("SetFlag:") + (on ? "on" : "off")); }
  void Pick(GameObject* go) { calls.push_back("Pick:" + (go ? go->name : std::string("none"))); }
  // Hundredths cut to a whole number keep float formatting out of the expected texts: 2 gives
  // "200" and 0.25 gives "25".
  static std::string UIText(float v) { return std::to_string(static_cast<int>(v * 100)); }
};
// Content names the component and its methods as text, so both are registered here; a method left
// out could not be called from a template.
DUSTLINE_COMPONENT(CallProbe)
DUSTLINE_METHOD(CallProbe, Ping)
DUSTLINE_METHOD(CallProbe, Open)
DUSTLINE_METHOD(CallProbe, SetCount)
DUSTLINE_METHOD(CallProbe, SetLevel)
DUSTLINE_METHOD(CallProbe, SetFlag)
DUSTLINE_METHOD(CallProbe, Pick)

class StoredCallsTest : public ::testing::Test {
 protected:
  EngineWorld world;
  // Splices the controls into a fixed screen beside a Probe and a Window, so every test can refer
  // to those two by name. The text must be one or more JSON objects separated by commas. Each call
  // defines "Screen" again, and load errors are gathered only if a list is passed.
  GameObject* Make(const std::string& controls, std::vector<std::string>* errors = nullptr) {
    ContentLoader::DefineTemplate("Screen", R"({"name": "Screen", "children": [
      {"name": "Probe", "components": [{"type": "CallProbe"}]},
      {"name": "Window", "active": false},
      {"name": "Controls", "children": [)" + controls + "]}]}");
    return ContentLoader::InstantiateTemplate("Screen", nullptr, nullptr, nullptr, errors);
  }
  // Searches below the given root, so the same helper finds the original's probe or a copy's.
  static CallProbe* ProbeOf(GameObject* root) {
    return root->transform->Find("Probe")->gameObject->GetComponent<CallProbe>();
  }
  template <class T>
  static T* Control(GameObject* root, const char* name) {
    return root->transform->Find(std::string("Controls/") + name)->gameObject->GetComponent<T>();
  }
};

TEST_F(StoredCallsTest, EveryControlReachesItsMethodsWithTheirArguments) {
  std::vector<std::string> errors;
  // A call with "arg" gets that stored value; one without it gets the value the control's event
  // carries, if the method takes one. SetLevel takes a float and is given the whole number 2,
  // which is widened and recorded as "SetLevel:200".
  GameObject* root = Make(R"(
    {"name": "Play", "components": [{"type": "Button", "onClick": [
      {"target": {"ref": "Probe"}, "method": "Open", "arg": "fuel"},
      {"target": {"ref": "Probe"}, "method": "SetCount", "arg": 3},
      {"target": {"ref": "Probe"}, "method": "SetLevel", "arg": 2},
      {"target": {"ref": "Probe"}, "method": "Pick", "arg": {"ref": "Window"}},
      {"target": {"ref": "Probe"}, "method": "Ping"},
      {"target": {"ref": "Window"}, "method": "SetActive", "arg": true}]}]},
    {"name": "Music", "components": [{"type": "Toggle", "onValueChanged": [
      {"target": {"ref": "Probe"}, "method": "SetFlag"},
      {"target": {"ref": "Probe"}, "method": "Ping"}]}]},
    {"name": "Volume", "components": [{"type": "Slider", "onValueChanged": [
      {"target": {"ref": "Probe"}, "method": "SetLevel"},
      {"target": {"ref": "Probe"}, "method": "SetCount", "arg": 7}]}]},
    {"name": "Language", "components": [{"type": "Dropdown", "options": ["en", "de", "fr"], "onValueChanged": [
      {"target": {"ref": "Probe"}, "method": "SetCount"}]}]},
    {"name": "Nick", "components": [{"type": "InputField", "onEndEdit": [
      {"target": {"ref": "Probe"}, "method": "Open"}]}]})",
                          &errors);
  ASSERT_NE(root, nullptr);
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
  CallProbe* probe = ProbeOf(root);

  // Stored calls come before the code's own listeners, in their file order.
  auto* play = Control<Button>(root, "Play");
  play->onClick.Add("code", [&] { probe->calls.push_back("code listener"); });
  ASSERT_TRUE(play->Click());
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Open:fuel", "SetCount:3", "SetLevel:200", "Pick:Window", "Ping",
                                                    "code listener"}));
  // The window was created inactive, so being active now proves that the stored SetActive call
  // reached the object itself and not one of its components.
  EXPECT_TRUE(root->transform->Find("Window")->gameObject->ActiveSelf());

  probe->calls.clear();
  Control<Toggle>(root, "Music")->Click();
  // One change feeds both kinds of call: SetLevel receives the slider's 0.25, while SetCount
  // receives its stored 7 and not the slider's value.
  Control<Slider>(root, "Volume")->SetValue(0.25f);
  // The event carries the index of the option, so choosing "fr" records 2.
  Control<Dropdown>(root, "Language")->SetValue(2);
  auto* nick = Control<InputField>(root, "Nick");
  nick->SetText("Rider");
  // SetText alone does not trigger onEndEdit; the single "Open:Rider" comes from this call.
  nick->EndEdit();
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"SetFlag:on", "Ping", "SetLevel:25", "SetCount:7", "SetCount:2",
                                                    "Open:Rider"}));

  // A control the player cannot reach calls nothing.
  probe->calls.clear();
  play->interactable = false;
  EXPECT_FALSE(play->Click());
  EXPECT_TRUE(probe->calls.empty());
}

TEST_F(StoredCallsTest, ACopyCallsIntoTheCopy) {
  GameObject* root = Make(R"({"name": "Play", "components": [{"type": "Button", "onClick": [
      {"target": {"ref": "Probe"}, "method": "Pick", "arg": {"ref": "Window"}}]}]})");
  ASSERT_NE(root, nullptr);
  GameObject* copy = Object::Instantiate(root);
  ASSERT_TRUE(Control<Button>(copy, "Play")->Click());
  EXPECT_TRUE(ProbeOf(root)->calls.empty());
  ASSERT_EQ(ProbeOf(copy)->calls.size(), 1u);
  // The argument names the copy's own window (same name), and the original's stays untouched.
  EXPECT_EQ(ProbeOf(copy)->calls[0], "Pick:Window");
  // Both windows have the same name, so the recorded text cannot tell them apart. With the
  // original's window gone at once, a copy still pointing at it could no longer record
  // "Pick:Window".
  Object::DestroyImmediate(root->transform->Find("Window")->gameObject);
  ASSERT_TRUE(Control<Button>(copy, "Play")->Click());
  EXPECT_EQ(ProbeOf(copy)->calls.back(), "Pick:Window");
}

TEST_F(StoredCallsTest, CallsThatCannotWorkAreLoadErrorsNamingFileObjectAndCall) {
  // Each case breaks one rule. A fraction for a whole-number parameter is refused, not cut,
  // although a whole number for a float is accepted. A toggle's call without "arg" is checked
  // against the true/false its event carries, so Open is refused. Ping may ignore an event's
  // value, but a stored argument for it is an error.
  struct Case {
    const char* control;
    const char* expected;  // in the one error
  } cases[] = {
      {R"({"type": "Button", "onClick": [{"target": {"ref": "Nowhere"}, "method": "Ping"}]})", "no object 'Nowhere'"},
      {R"({"type": "Button", "onClick": [{"target": {"ref": "Probe"}, "method": "Fly"}]})",
       "onClick[0] Probe.Fly(): 'Probe' has no method 'Fly' (it has SetActive, Open, Pick, Ping, SetCount, SetFlag, SetLevel)"},
      {R"({"type": "Button", "onClick": [{"target": {"ref": "Probe"}, "method": "SetCount", "arg": "three"}]})",
       "'SetCount' takes a whole number, the call gives a text"},
      {R"({"type": "Button", "onClick": [{"target": {"ref": "Probe"}, "method": "SetCount", "arg": 2.5}]})",
       "'SetCount' takes a whole number, the call gives a number"},
      {R"({"type": "Button", "onClick": [{"target": {"ref": "Probe"}, "method": "Ping", "arg": 1}]})",
       "'Ping' takes no argument, the call gives a whole number"},
      {R"({"type": "Button", "onClick": [{"target": {"ref": "Probe"}, "method": "Open"}]})",
       "'Open' takes a text, the call gives nothing"},
      {R"({"type": "Toggle", "onValueChanged": [{"target": {"ref": "Probe"}, "method": "Open"}]})",
       "'Open' takes a text, the call gives true/false"},
      {R"({"type": "Button", "onClick": [{"target": {"ref": "Probe"}, "method": "Ping", "arg": [1, 2]}]})",
       "an argument is a text, a number, true/false or {\"ref\": \"path\"}, found [1,2]"},
      {R"({"type": "Button", "onClick": [{"target": {"ref": "Probe"}, "method": "Ping", "args": 1}]})",
       "unknown field 'args'"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> errors;
    // The case's component is wrapped in an object named Play, which is why each message must
    // contain the path Screen/Controls/Play.
    Make(std::string(R"({"name": "Play", "components": [)") + c.control + "]}", &errors);
    // One error, or two for a target that is not there (the reference, then the call without it).
    ASSERT_EQ(errors.size(), std::string(c.expected).rfind("no object", 0) == 0 ? 2u : 1u) << c.control;
    for (const std::string& e : errors)
      EXPECT_NE(e.find("template 'Screen': Screen/Controls/Play: "), std::string::npos) << e;
    // With two errors the reference comes first, so the expected text is looked for in the first
    // entry.
    EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
  }
}

}  // namespace
