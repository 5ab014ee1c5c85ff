// The settings window's banner against a server on this machine: a PNG shows,
// a missing page, a too-large answer and a text answer keep the placeholder.

#include "garage/LoadImage.h"
#include "platform/engine.h"
#include "platform/image_download.h"
#include "platform/task_board/PngWriter.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <thread>

namespace {

// Serves a small PNG and several unusable answers from an HTTP server on its own thread, and
// points a fresh `LoadImage` at one path at a time. `Banner` runs the download to its end before
// the test looks at the sprite.
struct BannerTest : ::testing::Test {
  EngineWorld world;
  httplib::Server server;
  std::thread thread;
  int port = 0;

  void SetUp() override {
    ScreenImage picture{8, 4, std::vector<uint8_t>(8 * 4 * 4, 100)};
    const std::string png = *PngWriter::Encode(picture);
    server.Get("/banner.png", [png](const httplib::Request&, httplib::Response& res) { res.set_content(png, "image/png"); });
    // 3 << 20 is 3145728 bytes, sent as image/png so that the content type alone gives no reason
    // to refuse it.
    server.Get("/huge.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(3u << 20, 'x'), "image/png");
    });
    server.Get("/text", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
    // Binding before the thread starts makes the port known to `Banner` at once.
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
  }
  void TearDown() override {
    // Downloads finish before the engine and the server they depend on go away.
    ImageDownload::WaitIdle();
    Engine::Shutdown();
    while (!server.is_running() && thread.joinable()) std::this_thread::yield();
    // Stopping makes `listen_after_bind` return; without it the join would never end.
    server.stop();
    if (thread.joinable()) thread.join();
  }
  LoadImage* Banner(const std::string& path) {
    auto* banner = GameObject::Create("banner")->AddComponent<LoadImage>();
    banner->img = banner->gameObject->AddComponent<Image>();
    banner->img->sprite = "placeholder";
    banner->url = "http://127.0.0.1:" + std::to_string(port) + path;
    banner->Start();
    // Each round lets pending transfers end, then steps a frame so the banner can act on the
    // result.
    for (int i = 0; i < 5; ++i) {
      ImageDownload::WaitIdle();
      Engine::StepFrames(1);
    }
    return banner;
  }
};

TEST_F(BannerTest, APngShowsAnythingElseKeepsThePlaceholder) {
  LoadImage* good = Banner("/banner.png");
  EXPECT_TRUE(good->loaded);
  EXPECT_EQ(good->img->sprite, "banner");
  EXPECT_EQ(good->texture.width, 8);
  for (const char* bad : {"/missing.png", "/huge.png", "/text"}) {
    LoadImage* banner = Banner(bad);
    EXPECT_FALSE(banner->loaded) << bad;
    EXPECT_EQ(banner->img->sprite, "placeholder") << bad;
  }
}

}  // namespace
