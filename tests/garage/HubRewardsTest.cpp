// The hub's small actions on the shipped menu scene: advert money and fuel,
// the advert overlay, the social pages, the rating window and the support mail.

#include "core/stores/ProgressStore.h"
#include "garage/SocialRewardController.h"
#include "garage/UI_Garage_controller.h"
#include "online/PlayfabController.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/storage.h"
#include "platform/ui.h"
#include "rewards/FuelTicketController.h"
#include "shop/RewardWorking.h"

#include <gtest/gtest.h>

namespace {

class HubRewards : public ::testing::Test {
 protected:
  void SetUp() override {
    playfab.isNeedConnect = true;  // offline: every push raises the save version
    ASSERT_TRUE(SceneManager::LoadScene("menu"));
    Engine::StepFrames(2);
    hub = UI_Garage_controller::instance.Get();
    ads = GameObject::Create("Ads")->AddComponent<RewardWorking>();
    Device::ClearRequests();
  }
  void TearDown() override { Device::Reset(); }
  // The advert service pays the last requested advert.
  void Paid() { ads->AdsFinished.Raise(); }
  static int Pushes() { return ProgressStore::GetInt("SaveVersion", 0); }
  static std::string LastAddress() { return Device::Requests().empty() ? "" : Device::Requests().back().argument; }

  EngineWorld world;
  ScopedDeviceStorage storage;
  PlayfabController playfab;
  UI_Garage_controller* hub = nullptr;
  RewardWorking* ads = nullptr;
};

// One advert pays once, however often its button was tapped before it ended;
// the money goes to the store and the top bar, the fuel adverts add 3.
TEST_F(HubRewards, AnAdvertPaysOnceForADoubleTap) {
  hub->FreeMoney();
  hub->FreeMoney();
  EXPECT_EQ(ads->Placement, "rew_coins_shop");
  Paid();
  EXPECT_EQ(ProgressStore::GetInt("money", 0), 2000);
  EXPECT_EQ(hub->money, 2000);
  EXPECT_EQ(Pushes(), 1);
  Paid();  // a later advert of someone else pays nothing here
  EXPECT_EQ(ProgressStore::GetInt("money", 0), 2000);

  auto* fuel = GameObject::Create("Fuel")->AddComponent<FuelTicketController>();
  const int mpFuel = fuel->fuel_MP;
  hub->Click_AD_Fuel();
  hub->Click_AD_Fuel();
  Paid();
  EXPECT_EQ(fuel->fuel_MP, mpFuel + 3);
  // The single-player fuel advert keeps the previous placement.
  hub->Click_AD_FuelSingle();
  EXPECT_EQ(ads->Placement, "fuel_pvp_gained");
}

// The upgrade window's advert money adds to the stored amount, not to a stale
// copy, and pushes nothing; the button follows the advert below 4000 only.
TEST_F(HubRewards, UpgradeAdvertMoneyAddsToTheStoredAmount) {
  ProgressStore::SetInt("money", 5000);
  hub->money = 100;  // stale
  hub->GetFreeMoneyUpg();
  Paid();
  EXPECT_EQ(ProgressStore::GetInt("money", 0), 7000);
  EXPECT_EQ(hub->money, 7000);
  EXPECT_EQ(Pushes(), 0);

  GameObject* button = GameObject::Create("btnGetFreeUpgradeMoney");
  hub->btnGetFreeUpgradeMoney = Ref<GameObject>(button);
  button->SetActive(false);
  hub->money = 4000;
  hub->CheckGreeMoney();
  EXPECT_FALSE(button->ActiveSelf());
  hub->money = 3999;
  hub->CheckGreeMoney();
  EXPECT_TRUE(button->ActiveSelf());  // an advert is ready
}

// The overlay over the hub stays 0.2 s after an advert ends.
TEST_F(HubRewards, TheAdvertOverlayGoesAMomentAfterTheAdvert) {
  GameObject* block = GameObject::Create("rewardedBlock");
  hub->rewardedBlock = Ref<GameObject>(block);
  hub->BeginAds();
  hub->EndAds();
  EXPECT_TRUE(block->ActiveSelf());
  Engine::RunSeconds(0.25);
  EXPECT_FALSE(block->ActiveSelf());
}

// A social page pays 2000 once; with all three paid the social button and
// window go. The pages and the store page are the requests made.
TEST_F(HubRewards, EachSocialPagePaysOnce) {
  SocialRewardController* social = SocialRewardController::instance;
  ASSERT_NE(social, nullptr);
  hub->OpenSocial("vk");
  hub->OpenSocial("vk");
  EXPECT_EQ(ProgressStore::GetInt("money", 0), 2000);
  EXPECT_EQ(LastAddress(), hub->urlVk);
  EXPECT_FALSE(social->vkPanel->ActiveSelf());
  EXPECT_TRUE(hub->vk->ActiveSelf());
  hub->OpenSocial("fb");
  hub->OpenSocial("inst");
  EXPECT_EQ(ProgressStore::GetInt("money", 0), 6000);
  EXPECT_FALSE(hub->vk->ActiveSelf());
  EXPECT_FALSE(social->win_Social->ActiveSelf());
  EXPECT_EQ(Pushes(), 4);

  hub->NoRate();
  EXPECT_TRUE(ProgressStore::GetBool("RateWindows", false));
  hub->Rate();
  EXPECT_EQ(LastAddress(), hub->urlStorePage);
}

// The support mail: subject and body escaped, spaces as %20 and line breaks as %0A.
TEST_F(HubRewards, TheSupportMailIsOneExactAddress) {
  EXPECT_EQ(UI_Garage_controller::MyEscapeURL("a b+c/é~"), "a%20b%2Bc%2F%C3%A9~");
  const std::string address = hub->LetterAddress("Pixel 7", "Android 14", "ABC123");
  EXPECT_EQ(address, "mailto:" + hub->supportMail +
                         "?subject=Feedback&body=%0A%0A%0A%0A________%0A%0APlease%20Do%20Not%20Modify%20This%0A%0A"
                         "Model%3A%20Pixel%207%0A%0AOS%3A%20Android%2014%0A%0APlayer%20%3A%20ABC123%0A%0A________");
}

}  // namespace
