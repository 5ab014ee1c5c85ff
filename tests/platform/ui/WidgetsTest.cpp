// Widgets answer taps only when the player could reach them, keep their values
// in range, and panels open and close with their motion.

#include "platform/ui.h"

#include <gtest/gtest.h>

namespace {

class WidgetsTest : public ::testing::Test {
 protected:
  EngineWorld world;
};

TEST_F(WidgetsTest, ButtonFiresOnlyWhenInteractableShownAndInsideOpenGroups) {
  GameObject* screen = GameObject::Create("screen");
  auto* group = screen->AddComponent<CanvasGroup>();
  // Being a child of the screen puts the button under both its CanvasGroup and its active state,
  // the two outer conditions tested below.
  auto* button = GameObject::Create("play", screen->transform)->AddComponent<Button>();
  int clicks = 0;
  button->onClick.Add("count", [&] { ++clicks; });

  struct Case {
    const char* what;
    bool interactable, groupInteractable, shown;
    bool fires;
  } cases[] = {
      {"all open", true, true, true, true},
      {"button off", false, true, true, false},
      {"group closed", true, false, true, false},
      {"screen hidden", true, true, false, false},
  };
  for (const Case& c : cases) {
    // All three switches are set on every pass, so no case inherits a state from the one before
    // and the cases can be reordered.
    button->interactable = c.interactable;
    group->interactable = c.groupInteractable;
    screen->SetActive(c.shown);
    clicks = 0;
    EXPECT_EQ(button->Click(), c.fires) << c.what;
    EXPECT_EQ(clicks, c.fires ? 1 : 0) << c.what;
  }
}

TEST_F(WidgetsTest, ValuesStayInRangeAndChangesAreAnnounced) {
  auto* slider = GameObject::Create("s")->AddComponent<Slider>();
  slider->minValue = 0;
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  std::vector<float> seen;
  slider->onValueChanged.Add("seen", [&](float v) { seen.push_back(v); });
  slider->SetValue(12);
  slider->SetValue(12);  // no change, no event
  slider->SetValue(2.5f);
  slider->SetValueWithoutNotify(7);
  // The first 12 is clamped to 10 and announced, 2.5 becomes the whole number 2, and the silent
  // change to 7 leaves no entry although the value itself moves, as the next check shows.
  EXPECT_EQ(seen, std::vector<float>({10, 2}));
  EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.7f);

  auto* dropdown = GameObject::Create("d")->AddComponent<Dropdown>();
  dropdown->options = {"en", "ru", "de"};
  // An index past the end is held at the last option, 2 of 0 to 2.
  dropdown->SetValue(9);
  EXPECT_EQ(dropdown->Value(), 2);

  auto* field = GameObject::Create("f")->AddComponent<InputField>();
  field->characterLimit = 3;
  field->SetText("\xD0\xB0\xD0\xB1");  // two 2-byte letters: the cut must not split the second
  // The limit counts bytes: three of the four would fit, but the third is half a letter, so two
  // are kept.
  EXPECT_EQ(field->text, "\xD0\xB0");
}

TEST_F(WidgetsTest, ToggleGroupKeepsOneOn) {
  auto* groupObject = GameObject::Create("g");
  auto* group = groupObject->AddComponent<ToggleGroup>();
  auto* a = GameObject::Create("a")->AddComponent<Toggle>();
  auto* b = GameObject::Create("b")->AddComponent<Toggle>();
  a->group = group;
  b->group = group;
  a->SetIsOn(true);
  // Switching one toggle on turns the other off through the shared group, without either knowing
  // the other.
  b->Click();
  EXPECT_FALSE(a->IsOn());
  EXPECT_TRUE(b->IsOn());
  b->SetIsOn(false);  // the only one on stays on
  EXPECT_TRUE(b->IsOn());
}

TEST_F(WidgetsTest, PanelOpensAndClosesWithItsMotionAndHidesWhenClosed) {
  GameObject* window = GameObject::Create("window");
  auto* group = window->AddComponent<CanvasGroup>();
  auto* panel = window->AddComponent<Panel>();
  window->SetActive(false);
  int opened = 0, closed = 0;
  panel->onOpened.Add("o", [&] { ++opened; });
  panel->onClosed.Add("c", [&] { ++closed; });

  panel->Open();
  EXPECT_TRUE(window->ActiveSelf());
  // Checked before any frame has run: Open itself sets the small starting scale, so the window is
  // not shown at full size first.
  EXPECT_LT(window->transform->LocalScale().x, 1.0f);
  Engine::RunSeconds(0.5);
  EXPECT_TRUE(panel->IsSettled());
  EXPECT_EQ(window->transform->LocalScale(), Vector3::One());
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
  EXPECT_EQ(opened, 1);

  // Closing half-way through opening: the open motion never completes.
  panel->Open();
  Engine::StepFrames(2);
  panel->Close();
  Engine::RunSeconds(0.5);
  // The window is deactivated at the end of the closing motion, so enough time must pass before
  // this check.
  EXPECT_FALSE(window->ActiveSelf());
  // Still 1 from the first opening; the interrupted one added nothing.
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(closed, 1);
}

}  // namespace
