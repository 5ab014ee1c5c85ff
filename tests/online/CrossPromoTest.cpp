// The promotion picture's address follows the remote setting "url_img" and is
// taken only in a form the game may load from; no picture is ever requested.

#include "online/CrossPromo.h"

#include "platform/engine.h"
#include "platform/main_thread.h"
#include "platform/remote_settings/LocalRemoteSettings.h"

#include <gtest/gtest.h>

namespace {

TEST(CrossPromoTest, TheAddressFollowsTheRemoteSettingOnlyInATakenForm) {
  EngineWorld world;
  const struct {
    const char* value;
    const char* url;
  } cases[] = {
      {"", ""},
      {"https://promo.example.com/p.png", "https://promo.example.com/p.png"},
      {"http://127.0.0.1:8080/p.png", "http://127.0.0.1:8080/p.png"},
      {"http://x", ""},
      {"ftp://promo.example.com/p.png", ""},
  };
  for (const auto& c : cases) {
    LocalRemoteSettingsConfig config;
    config.values = {{"url_img", c.value}};
    auto remote = std::make_shared<LocalRemoteSettings>(config);
    RemoteSettings::Install(remote);
    auto* promo = GameObject::Create("crossPromo")->AddComponent<CrossPromo>();
    promo->url = "https://default.example.com/promo.png";
    Engine::StepFrames(2);  // Start subscribes
    remote->ForceUpdate();
    Engine::StepFrames(3);
    EXPECT_EQ(promo->url, c.url) << c.value;
    promo->HandleRemoteSettings(true, true, true);
    Object::Destroy(promo->gameObject);
    Engine::StepFrames(1);
    RemoteSettings::Uninstall();
  }
  EXPECT_FALSE(CrossPromo::IsTakenAddress("https://a.example.com/" + std::string(3000, 'a')));
  EXPECT_EQ(MainThread::Pending(), 0u);  // nothing went out to fetch a picture
}

}  // namespace
