/*
 * Checks that remote tuning is asked only when switched on, and that its answers reach the advert
 * settings and the stored progress. Each round builds a new engine, storage and tuning service, so
 * the two switch positions cannot mix. A second test covers the rule of one manager at a time.
 */
#include "shop/GameTuneManager.h"

#include "core/stores/ProgressStore.h"
#include "platform/engine.h"
#include "platform/remote_settings/LocalRemoteSettings.h"
#include "platform/storage.h"
#include "shop/RewardWorking.h"

#include <gtest/gtest.h>

namespace {

TEST(GameTuneManagerTest, AsksOnlyWhenSwitchedOnAndAppliesTheAnswers) {
  for (bool ask : {false, true}) {
    SCOPED_TRACE(ask);
    EngineWorld world;
    ScopedDeviceStorage storage;
    auto tuning = std::make_shared<LocalRemoteTuning>(
        LocalRemoteTuningConfig{{{"ads", "low"}, {"monster", "monster_3"}}});
    RemoteTuning::Install(tuning);
    GameObject* services = GameObject::Create("Services");
    RewardWorking* reward = services->AddComponent<RewardWorking>();
    GameTuneManager* manager = services->AddComponent<GameTuneManager>();
    manager->askQuestions = ask;
    reward->timerInterAds = 30;
    Engine::StepFrames(3);

    // Five questions go out although only two have answers prepared here.
    EXPECT_EQ(tuning->Scripts().CountOf("Ask"), ask ? 5u : 0u);
    EXPECT_FLOAT_EQ(reward->timerInterAdsBase, ask ? 120 : 60);
    EXPECT_EQ(reward->canShowAdsMenu, !ask);
    EXPECT_EQ(ProgressStore::GetString("answerMonster", "monster_1"), ask ? "monster_3" : "monster_1");
    EXPECT_EQ(manager->answerAds, ask ? "low" : "");
    // Three frames take 0.05 s off the 30, giving 29.95, even where the base interval has just
    // become 120.
    EXPECT_NEAR(reward->timerInterAds, 30 - 3.0 / 60, 1e-3);  // the running interval is left alone
    RemoteTuning::Uninstall();
  }
}

TEST(GameTuneManagerTest, ALaterCopyDestroysItselfWhenItStarts) {
  EngineWorld world;
  GameTuneManager* first = GameObject::Create("First")->AddComponent<GameTuneManager>();
  Ref<GameObject> copy = GameObject::Create("Copy");
  copy->AddComponent<GameTuneManager>();
  Engine::StepFrames(2);
  EXPECT_EQ(GameTuneManager::instance.Get(), first);
  // The reference turns false once its object is destroyed, so it can be tested without touching
  // freed memory.
  EXPECT_FALSE(copy);
}

}  // namespace
