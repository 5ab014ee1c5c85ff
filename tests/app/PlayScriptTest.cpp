// A play script reads its lines without trusting them, taps only what a finger
// could reach, names what it could not find, waits in the game's own frame loop
// and prints the screens as a person reads them. The whole game's roads are the
// play scripts under tests/play/.

#include "app/App.h"
#include "app/PlayScript.h"
#include "app/ScreenReadout.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/ui.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The NUL case passes its length, 7, to std::string, since a plain literal would end at the NUL
// and leave the harmless line "tap a". The long case is 4 bytes of "tap " plus 5000, hence the
// 5004 in its message.
TEST(PlayScriptReadingTest, LinesThatAreNoStepsAreNamedByLine) {
  struct Case {
    std::string line;
    const char* why;
  } cases[] = {
      {"jump high", "unknown step 'jump'"},
      {"tap", "'tap' is written tap PATH"},
      {"screen now", "'screen' is written screen"},
      {"wait 1 2", "'wait' is written wait SECONDS"},
      {std::string("tap a\0b", 7), "a NUL byte in the line"},
      {"tap \xC3\x28", "the line is not UTF-8 text"},
      {"tap \xED\xA0\x80", "the line is not UTF-8 text"},  // a surrogate
      {"tap " + std::string(5000, 'x'), "a line of 5004 bytes (at most 4096)"},
  };
  for (const Case& c : cases) {
    std::string error;
    // Each bad line is put after a comment, a blank line and a good step, so the expected number 4
    // proves that lines which give no step are still counted.
    auto steps = PlayScript::Parse("# a comment\n\nscreen\n" + c.line + "\n", error);
    EXPECT_FALSE(steps.has_value()) << c.line.substr(0, 20);
    EXPECT_EQ(error, std::string("line 4: ") + c.why);
  }
  // A 10 MB line: too big a script for a file, cut short and refused from a terminal.
  std::string error;
  EXPECT_FALSE(PlayScript::Parse("tap " + std::string(10 * 1024 * 1024, 'x'), error));
  EXPECT_EQ(error, "a script of 10485764 bytes (at most 4194304)");
  std::istringstream typed("tap " + std::string(10 * 1024 * 1024, 'x') + "\nscreen\n");
  std::string line;
  bool tooLong = false;
  // ReadLine keeps no more than kMaxLineBytes + 1 bytes of an overlong line but still reads on to
  // its end; otherwise the next call would return more of the x's instead of "screen".
  ASSERT_TRUE(PlayScript::ReadLine(typed, line, tooLong));
  EXPECT_TRUE(tooLong);
  EXPECT_LE(line.size(), PlayScript::kMaxLineBytes + 1);
  ASSERT_TRUE(PlayScript::ReadLine(typed, line, tooLong));
  EXPECT_EQ(line, "screen");
  EXPECT_FALSE(tooLong);

  // A # starts a comment only at the head of a line, so "Hello # world" stays whole. The path ends
  // at the first blank, extra blanks before the text and at the end of the line are dropped, as is
  // the carriage return, while the blank inside "Rider One" is kept.
  auto steps = PlayScript::Parse("  # comment\nexpect menu/Hub/Title Hello # world\r\ntype Nick  Rider One \n", error);
  ASSERT_TRUE(steps.has_value()) << error;
  ASSERT_EQ(steps->size(), 2u);
  EXPECT_EQ((*steps)[0].line, 2);
  EXPECT_EQ((*steps)[0].args, (std::vector<std::string>{"menu/Hub/Title", "Hello # world"}));
  EXPECT_EQ((*steps)[1].args, (std::vector<std::string>{"Nick", "Rider One"}));
}

TEST(PlayScriptReadingTest, AnUnknownStepExitsTwoBeforeStartUp) {
  const std::string dir = ::testing::TempDir() + "dustline-play-bad";
  std::filesystem::remove_all(dir);
  const std::string script = ::testing::TempDir() + "dustline-bad.play";
  // The unnamed stream is closed at the end of this statement, so the text is on disk before
  // App::Main opens the script.
  std::ofstream(script) << "screen\nfly to the moon\n";
  std::vector<const char*> argv = {"dustline", "--data", dir.c_str(), "--play", script.c_str()};
  std::ostringstream out, err;
  EXPECT_EQ(App::Main(static_cast<int>(argv.size()), argv.data(), out, err), App::kExitUsage);
  EXPECT_EQ(err.str(), "dustline: play script " + script + ": line 2: unknown step 'fly'\n");
  EXPECT_TRUE(out.str().empty());
  EXPECT_FALSE(std::filesystem::exists(dir + "/" + App::kStorageFile));
  Device::Reset();
}

// Loads a small shop scene for each test and runs play scripts against it. The scene holds one
// object for each answer a step can get: shown, hidden, switched off, locked by its group, without
// text, and two buttons both named Buy so that the short name is ambiguous.
class PlayScriptTest : public ::testing::Test {
 protected:
  // Declared first so that the engine world is built before the script and destroyed after it.
  EngineWorld world;
  PlayScript script{nullptr};
  std::ostringstream out, err;

  void SetUp() override {
    auto errors = SceneManager::LoadSceneFromText(R"({"name": "shop", "objects": [
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Window", "children": [
          {"name": "Title", "components": [{"type": "Text", "text": "Shop"}]},
          {"name": "Empty", "components": [{"type": "Text"}]},
          {"name": "Decor", "components": [{"type": "Image", "sprite": "frame"}]},
          {"name": "Fuel", "components": [{"type": "Image", "imageType": "Filled", "fillAmount": 0.25}]},
          {"name": "Music", "components": [{"type": "Toggle", "isOn": true}]},
          {"name": "Buy", "components": [{"type": "Button", "onClick": [
            {"target": {"ref": "Canvas/Window/Done"}, "method": "SetActive", "arg": true}]}],
           "children": [{"name": "Label", "components": [{"type": "Text", "text": "Buy"}]}]},
          {"name": "Sold", "components": [{"type": "Button", "interactable": false}]},
          {"name": "Done", "active": false, "components": [{"type": "Text", "text": "Thank you"}]},
          {"name": "Locked", "components": [{"type": "CanvasGroup", "interactable": false}], "children": [
            {"name": "Buy", "components": [{"type": "Button"}]}]}]},
        {"name": "Later", "active": false, "children": [{"name": "Go", "components": [{"type": "Button"}]}]}]}]})",
                                                  "shop");
    ASSERT_TRUE(errors.empty()) << errors.front();
  }
  // Returns only the failures of this call, because err is emptied before the run; an empty string
  // means that every step passed. What the steps print gathers in out and is not cleared.
  std::string Play(const std::string& text) {
    std::string error;
    auto steps = PlayScript::Parse(text, error);
    EXPECT_TRUE(steps.has_value()) << error;
    err.str("");
    script.RunAll(*steps, out, err);
    return err.str();
  }
};

// Empty, which has no text, and Decor, a plain image, are left out along with the inactive Done
// and Later. A filled image reads as a percentage, 0.25 as 25%. Locked/Buy is interactable in
// itself and shows [off] only because of the CanvasGroup above it.
TEST_F(PlayScriptTest, TheReadOutShowsWhatThePlayerSees) {
  EXPECT_EQ(ScreenReadout::Read(),
            "Canvas\n"
            "  Window\n"
            "    Title: Shop\n"
            "    Fuel: 25%\n"
            "    Music: on [tap]\n"
            "    Buy [tap]\n"
            "      Label: Buy\n"
            "    Sold [off]\n"
            "    Locked\n"
            "      Buy [off]\n");
}

TEST_F(PlayScriptTest, TapsGoThroughTheButtonsOwnRules) {
  // One name and 69 more make a path of 70 names, over the limit of 64.
  std::string deep = "a";
  for (int i = 0; i < 69; ++i) deep += "/a";
  struct Case {
    std::string script;
    std::string failure;  // "" for none
  } cases[] = {
      {"tap Canvas/Window/Buy\nexpect Done Thank you\nexpect-active shop/Canvas/Window/Done", ""},
      {"screen\ntap Sold", "line 2: tap Sold: 'shop/Canvas/Window/Sold' is not interactable\n"},
      {"tap Later/Go", "line 1: tap Later/Go: 'shop/Canvas/Later/Go' is hidden ('shop/Canvas/Later' is)\n"},
      {"tap Locked/Buy", "line 1: tap Locked/Buy: 'shop/Canvas/Window/Locked/Buy' sits in a group that takes no touches\n"},
      {"tap Title", "line 1: tap Title: 'shop/Canvas/Window/Title' is no button or toggle\n"},
      {"tap Buy", "line 1: tap Buy: 'Buy' names 2 objects: shop/Canvas/Window/Buy, shop/Canvas/Window/Locked/Buy\n"},
      {"tap Window/Bye",
       "line 1: tap Window/Bye: no object 'Window/Bye' (closest: shop/Canvas/Window/Title, shop/Canvas/Window/Empty, "
       "shop/Canvas/Window/Decor, shop/Canvas/Window/Fuel, shop/Canvas/Window/Music, shop/Canvas/Window/Buy, "
       "shop/Canvas/Window/Sold, shop/Canvas/Window/Done and 1 more)\n"},
      {"expect Title Sale", "line 1: expect Title Sale: 'shop/Canvas/Window/Title' holds \"Shop\"\n"},
      {"expect Empty \"\"\nexpect-hidden Later\nexpect-active Later", "line 3: expect-active Later: 'shop/Canvas/Later' is hidden\n"},
      {"until Later 2", "line 1: until Later 2: 'shop/Canvas/Later' still hidden after 2 s\n"},
      {"wait -1", "line 1: wait -1: '-1' is not a number of seconds from 0 to 86400\n"},
      {"tap " + deep, "line 1: tap " + deep + ": a path of 70 names (at most 64)\n"},
      {"ad finish", "line 1: ad finish: the advert stand-in is not installed\n"},
  };
  for (const Case& c : cases) {
    // Loads the scene afresh for each row, since a row may change it: the first one taps Buy,
    // which switches Done on.
    SetUp();
    EXPECT_EQ(Play(c.script), c.failure) << c.script;
  }
}

TEST_F(PlayScriptTest, WaitingRunsTheGamesFrameLoop) {
  GameObject* later = GameObject::Find("Canvas")->transform->Find("Later")->gameObject;
  struct Shower : Component {
    Ref<GameObject> target;
    void Show() { target->SetActive(true); }
  };
  auto* shower = GameObject::Find("Canvas")->AddComponent<Shower>();
  shower->target = later;
  // Invoke is given the method as text, so the name has to be registered before the call is put
  // off.
  shower->RegisterMethod("Show", [shower] { shower->Show(); });
  shower->Invoke("Show", 1.5f);
  const int frames = Time::frameCount;
  // The 5 s are only a limit: until ends as soon as Later/Go shows, which happens when its parent
  // Later is switched on. Waiting out the full time would take 300 frames and fail the count
  // below.
  EXPECT_EQ(Play("until Later/Go 5\nexpect-active Later/Go"), "");
  // The delayed call ran in the frame loop: 1.5 s is 90 frames at 60 a second.
  EXPECT_NEAR(Time::frameCount - frames, 90, 1);
}

TEST_F(PlayScriptTest, AtATerminalEveryStepIsFollowedByTheScreensAndMistakesDoNotEndThePlay) {
  // Three mistakes, a good tap, then quit with a step behind it that must not run. Here the
  // ambiguous tap is reported and the play goes on to the next line.
  std::istringstream typed("tap Buy\nfly\nexpect Title Sale\ntap Canvas/Window/Buy\nquit\nscreen\n");
  EXPECT_FALSE(script.RunInteractive(typed, out, err));
  EXPECT_EQ(err.str(),
            "line 1: tap Buy: 'Buy' names 2 objects: shop/Canvas/Window/Buy, shop/Canvas/Window/Locked/Buy\n"
            "line 2: unknown step 'fly' (type help for the steps)\n"
            "line 3: expect Title Sale: 'shop/Canvas/Window/Title' holds \"Shop\"\n");
  const std::string screens = out.str();
  // The first read-out, one after each of the three steps that ran, and none after quit.
  size_t count = 0;
  // Counts the root line of each read-out. The unknown step fly prints no screens, while the two
  // steps that ran and failed do.
  for (size_t at = screens.find("Canvas\n"); at != std::string::npos; at = screens.find("Canvas\n", at + 1)) ++count;
  EXPECT_EQ(count, 4u) << screens;
  EXPECT_NE(screens.find("    Done: Thank you\n"), std::string::npos);
  EXPECT_TRUE(script.QuitAsked());
}

}  // namespace
