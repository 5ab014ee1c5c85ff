// The issue report form in the shipped hub: what the player types, the
// screenshots of its slots and the card that reaches the task board.

#include "online/UIManager.h"

#include "online/PlayfabController.h"
#include "platform/engine.h"
#include "platform/storage.h"
#include "platform/task_board/LocalTaskBoard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace {

// Opens the report window of the menu scene, works it by object path as a player would, and reads
// back the cards that the local task board writes into a temporary folder. Sending goes on after
// the tap: Settle has to run before Cards is read or the form's state after sending is checked.
// The folder carries a random number, so runs side by side do not read each other's cards.
struct ReportFormTest : ::testing::Test {
  ScopedDeviceStorage storage;
  EngineWorld world;
  std::filesystem::path outbox =
      std::filesystem::temp_directory_path() / ("dustline-report-" + std::to_string(std::random_device{}()));
  std::shared_ptr<LocalTaskBoard> board;
  UIManager* form = nullptr;
  PlayfabController* account = nullptr;

  void SetUp() override {
    LocalTaskBoardConfig config;
    config.outbox = outbox.string();
    config.reportTypes = {"Bug", "Idea"};
    config.lists = {{"Bug", "Bugs"}};
    board = std::make_shared<LocalTaskBoard>(config);
    TaskBoard::Install(board);
    account = GameObject::Create("Playfab")->AddComponent<PlayfabController>();
    account->playFabId = "P";
    // The board and the account are in place before the scene loads, so the form finds them when
    // it starts. A failed ASSERT in SetUp also keeps the test body from running with a null form.
    ASSERT_TRUE(SceneManager::LoadScene("menu"));
    GameObject* hub = GameObject::Find("Hub");
    ASSERT_NE(hub, nullptr);
    Transform* found = hub->transform->Find("winReport");
    ASSERT_NE(found, nullptr);
    GameObject* window = found->gameObject;
    window->SetActive(true);
    Engine::StepFrames(2);
    form = window->GetComponent<UIManager>();
    ASSERT_NE(form, nullptr);
  }
  void TearDown() override {
    Engine::Shutdown();
    TaskBoard::Uninstall();
    std::filesystem::remove_all(outbox);
  }
  // An object of the form, shown or hidden.
  GameObject* Object(const std::string& path) {
    Transform* t = form->transform->Find(path);
    return t ? t->gameObject : nullptr;
  }
  template <typename T>
  T* Get(const std::string& path) {
    GameObject* o = Object(path);
    return o ? o->GetComponent<T>() : nullptr;
  }
  // Gives back the result of the click, which is false for a button that is not interactable. The
  // path must name an existing button.
  bool Tap(const std::string& path) { return Get<Button>(path)->Click(); }
  void Type(const std::string& path, const std::string& text) { Get<InputField>(path)->SetText(text); }
  // Frames until the board has answered every card sent so far.
  void Settle() {
    // Waiting lets the board finish its work, and the frame lets the form take the answer and go
    // on. The two alternate because one answer can lead to more work.
    for (int i = 0; i < 20; ++i) {
      board->WaitIdle();
      Engine::StepFrames(1);
    }
  }
  std::vector<nlohmann::json> Cards() {
    std::vector<nlohmann::json> cards;
    // The folder may not exist when nothing was sent; that means no cards and is no error.
    if (!std::filesystem::exists(outbox)) return cards;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(outbox)) {
      if (entry.path().filename() != "card.json") continue;
      std::ifstream in(entry.path());
      // Parsing without exceptions turns a broken file into a discarded value that still counts as
      // a card, so a wrong number of cards is not hidden.
      cards.push_back(nlohmann::json::parse(in, nullptr, false));
    }
    return cards;
  }
};

TEST_F(ReportFormTest, ACardCarriesTheTitleTheSectionsAndTheSlotsInOrder) {
  EXPECT_EQ(Get<Dropdown>("form/reportType")->options, (std::vector<std::string>{"Bug", "Idea"}));
  // Three screenshots, the middle one removed: two images go, in slot order.
  for (int i = 0; i < 4; ++i) {  // the fourth finds no free slot
    ASSERT_TRUE(Tap("form/btnScreenshot"));
    Engine::StepFrames(2);
  }
  EXPECT_TRUE(Object("form")->ActiveSelf());  // shown again after each capture
  size_t captures = 0;
  // The fourth tap also returns true, so only the number of capture requests shows that it took no
  // picture.
  for (const DeviceRequest& r : Device::Requests()) captures += r.kind == DeviceRequest::Kind::CaptureScreen ? 1 : 0;
  EXPECT_EQ(captures, 3u);
  ASSERT_TRUE(Tap("form/slot_1/btnRemove"));
  // Removing the middle picture empties its own slot and leaves the third where it is; the slots
  // do not close up.
  EXPECT_EQ(Get<Image>("form/slot_1")->color, UIManager::EmptySlotColor());
  EXPECT_EQ(Get<Image>("form/slot_2")->color, Color::White());

  Type("form/inputTitle", "word");
  Type("form/inputMail", "me@example.com");
  ASSERT_TRUE(Tap("form/btnSend"));
  EXPECT_FALSE(Tap("form/btnSend"));  // not interactable while the card is on its way
  Settle();
  const auto cards = Cards();
  ASSERT_EQ(cards.size(), 1u);
  // The player id "P" from SetUp, a blank, and the typed title.
  EXPECT_EQ(cards[0]["title"], "P word");
  // rfind from position 0 is a test for the start of the text. What follows "Device: " depends on
  // the machine, so it is not compared.
  const std::string description = cards[0]["description"];
  EXPECT_EQ(description.rfind(" \n\n--- \n\n E-mail: me@example.com \n\nVersion: 1.0 \n\n Device: ", 0), 0u)
      << description;
  EXPECT_NE(description.find(" \n\nA/B: null \n\nA/B Applied: null"), std::string::npos) << description;
  // Three captured, one removed.
  EXPECT_EQ(cards[0]["images"].size(), 2u);
  EXPECT_TRUE(Object("msgSent")->ActiveSelf());
  // The title is emptied, the e-mail kept for the next report.
  EXPECT_EQ(Get<InputField>("form/inputTitle")->text, "");
  EXPECT_EQ(Get<InputField>("form/inputMail")->text, "me@example.com");
  EXPECT_TRUE(Get<Button>("form/btnSend")->interactable);
}

TEST_F(ReportFormTest, AnEmptyFormSendsNothingAndALoggedOutPlayerIsAskedToSignIn) {
  Type("form/inputMail", "kept@example.com");
  ASSERT_TRUE(Tap("form/btnSend"));
  Settle();
  EXPECT_TRUE(Cards().empty());
  EXPECT_TRUE(Object("msgFill")->ActiveSelf());
  EXPECT_EQ(Get<InputField>("form/inputMail")->text, "kept@example.com");

  // An empty player id is what the form takes as logged out.
  account->playFabId = "";
  form->CheckLogin();
  EXPECT_TRUE(Object("window_needLogin")->ActiveSelf());
  EXPECT_EQ(form->BuildCard().title.rfind(" ", 0), 0u);  // sent anyway, the title starts with a blank
}

TEST(ReportFormTextTest, EscapingAndImageSizes) {
  // A blank becomes %20 and a real plus %2B, so the two can be told apart after decoding.
  EXPECT_EQ(UIManager::MyEscapeURL("a b+c"), "a%20b%2Bc");
  // 4096 is halved to 2048, and the height with it from 1000 to 500, which keeps the proportions.
  // The buffer must shrink too, at four bytes a pixel.
  ScreenImage wide{4096, 1000, std::vector<uint8_t>(size_t(4096) * 1000 * 4, 7)};
  const ScreenImage fitted = UIManager::FitImage(wide);
  EXPECT_EQ(fitted.width, 2048);
  EXPECT_EQ(fitted.height, 500);
  EXPECT_EQ(fitted.rgba.size(), size_t(2048) * 500 * 4);
  ScreenImage small{1280, 720, std::vector<uint8_t>(size_t(1280) * 720 * 4, 1)};
  // A picture already within the limit keeps its size and is not enlarged.
  EXPECT_EQ(UIManager::FitImage(small).width, 1280);
}

}  // namespace
