// The new-version window in the shipped hub: the notice's picture from a test
// server, the text by language, and the text alone when the picture cannot be had.

#include "online/UI_NewVersion.h"

#include "core/stores/SettingsStore.h"
#include "online/PlayfabController.h"
#include "platform/engine.h"
#include "platform/image_download.h"
#include "platform/storage.h"
#include "platform/task_board/PngWriter.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

namespace {

// Opens the new-version window of the menu scene with its picture served over HTTP from a thread
// of this test, and checks what the player then sees. SetUp starts the server, fills in the notice
// and loads the scene; Show then sets an address, reopens the window and plays frames until its
// content `go` is active. Downloads run beside the frame loop, so waiting for them and stepping
// frames alternate.
struct NewVersionTest : ::testing::Test {
  ScopedDeviceStorage storage;
  EngineWorld world;
  httplib::Server server;
  std::thread thread;
  int port = 0;
  PlayfabController* account = nullptr;
  GameObject* window = nullptr;
  UI_NewVersion* notice = nullptr;

  void SetUp() override {
    ScreenImage picture{64, 32, std::vector<uint8_t>(64 * 32 * 4, 200)};
    const std::string png = *PngWriter::Encode(picture);
    // The picture is captured by value, because the handler runs on the server's thread after
    // SetUp has returned.
    server.Get("/notice.png", [png](const httplib::Request&, httplib::Response& res) {
      res.set_content(png, "image/png");
    });
    server.Get("/huge.png", [](const httplib::Request&, httplib::Response& res) {
      // 3 << 20 is 3,145,728 bytes of the letter x, sent as a PNG without being one.
      res.set_content(std::string(3u << 20, 'x'), "image/png");
    });
    // Bound before the thread starts, so the free port is known when addresses are built.
    // Listening blocks, which is why it gets its own thread.
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    account = GameObject::Create("Playfab")->AddComponent<PlayfabController>();
    account->newVersion_DescENG = "Version 1.1 is out";
    account->newVersion_DescRU = "Вышла версия 1.1";
    ASSERT_TRUE(SceneManager::LoadScene("menu"));
    Engine::StepFrames(1);
    Transform* found = GameObject::Find("Hub")->transform->Find("winNewVersion");
    ASSERT_NE(found, nullptr);
    window = found->gameObject;
    notice = window->GetComponent<UI_NewVersion>();
    ASSERT_NE(notice, nullptr);
  }
  void TearDown() override {
    // Downloads end first, while the server can still answer them.
    ImageDownload::WaitIdle();
    Engine::Shutdown();
    while (!server.is_running() && thread.joinable()) std::this_thread::yield();
    // stop works on a running server only, hence the wait above: without it a very short test
    // could stop too early and then hang in join.
    server.stop();
    if (thread.joinable()) thread.join();
  }
  // Shows the window for the picture at `path` and plays frames until it is set up.
  void Show(const std::string& address) {
    account->newVersion_ImageURL = address;
    // Off and on again, so the window sets itself up anew even if it was already open.
    window->SetActive(false);
    window->SetActive(true);
    // Relies on a reopened window hiding `go` until it is ready. After 200 rounds it gives up
    // without failing, so callers check `go` themselves.
    for (int i = 0; i < 200 && !notice->go->ActiveSelf(); ++i) {
      ImageDownload::WaitIdle();
      Engine::StepFrames(1);
    }
  }
  std::string Local(const std::string& path) { return "http://127.0.0.1:" + std::to_string(port) + path; }
};

TEST_F(NewVersionTest, ThePictureAndTheTextOfTheNoticeAreShown) {
  Show(Local("/notice.png"));
  ASSERT_TRUE(notice->go->ActiveSelf());
  EXPECT_EQ(notice->texture.width, 64);
  EXPECT_EQ(notice->texture.height, 32);
  EXPECT_EQ(notice->pivot, Vector2(0, 0));
  EXPECT_EQ(notice->txt->text, "Version 1.1 is out");
  // A second showing fetches the picture again; Russian shows the Russian text.
  SettingsStore::SetString("lang", "ru");
  // Emptied, so that a width of 64 below can only come from the second download.
  notice->texture = {};
  Show(Local("/notice.png"));
  EXPECT_EQ(notice->downloads, 2);
  EXPECT_EQ(notice->texture.width, 64);
  EXPECT_EQ(notice->txt->text, "Вышла версия 1.1");
  GameObject::Find("Hub")->transform->Find("winNewVersion/go/btnUpdate")->gameObject->GetComponent<Button>()->Click();
  ASSERT_FALSE(Device::Requests().empty());
  EXPECT_EQ(Device::Requests().back().argument, "https://example.com/dustline/android");
}

TEST_F(NewVersionTest, WithoutAPictureTheNoticeShowsItsTextAlone) {
  SettingsStore::SetString("lang", "de");
  // Taken before the first showing, as the text to expect when the notice has none for the
  // language.
  const std::string own = notice->txt->text;
  // Three ways to have no picture: an answer that is not a usable image, a plain http address
  // outside this machine, and no address at all. The local http address is accepted, as the test
  // above shows.
  for (const std::string& address : {Local("/huge.png"), std::string("http://example.com/notice.png"), std::string("")}) {
    notice->texture = {};
    Show(address);
    EXPECT_TRUE(notice->go->ActiveSelf()) << address;
    EXPECT_EQ(notice->texture.width, 0) << address;
    EXPECT_EQ(notice->txt->text, own) << address;  // German: the window's own text
  }
  EXPECT_FALSE(ImageDownload::IsAllowedAddress("http://example.com/x.png"));
  EXPECT_TRUE(ImageDownload::IsAllowedAddress("https://example.com/x.png"));
  EXPECT_FALSE(ImageDownload::DecodePng("not a png"));
}

}  // namespace

namespace {

// A login answered during start-up, before the hub exists: the notice waits and
// opens once, with the first hub.
TEST(NewVersionPendingTest, ANoticeAskedForBeforeTheHubOpensOnceWithIt) {
  // Declared before the world, so it is destroyed after it and the store is still there while the
  // world closes.
  ScopedDeviceStorage storage;
  EngineWorld world;
  auto* account = GameObject::Create("Playfab")->AddComponent<PlayfabController>();
  Engine::StepFrames(1);
  account->newVersionShown = true;
  account->ShowNewVersionWindow();  // no hub yet
  EXPECT_FALSE(account->newVersionOpened);
  // Looks the window up at each call, because loading the scene again brings a new hub and an old
  // pointer would not be valid.
  auto window = [] {
    GameObject* hub = GameObject::Find("Hub");
    Transform* t = hub ? hub->transform->Find("winNewVersion") : nullptr;
    return t ? t->gameObject : nullptr;
  };
  // The first hub opens the waiting notice; the second must leave it closed, which shows that the
  // request was used up.
  for (int start = 0; start < 2; ++start) {
    ASSERT_TRUE(SceneManager::LoadScene("menu"));
    Engine::StepFrames(2);
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(window()->ActiveSelf(), start == 0) << start;
  }
  // Opening the window may have started a download, which should end before the world goes away.
  ImageDownload::WaitIdle();
}

}  // namespace
