#include "PurchaseFixture.h"

#include "garage/UI_Garage_controller.h"
#include "online/PlayfabController.h"
#include "platform/device.h"
#include "platform/log.h"

#include <nlohmann/json.hpp>

namespace {

TEST_F(PurchaseTest, GrantsAtPurchaseAndAgainAtStart) {
  // Consumables add up once per purchase; a starter never lowers experience.
  Start();
  ProgressStore::SetInt("exp", 45000);
  Buy("SMALL");
  Buy("SMALL");
  EXPECT_EQ(Gold(), 200);
  EXPECT_EQ(ProgressStore::GetInt("pays", 0), 2);
  EXPECT_TRUE(ProgressStore::GetBool("DisableAds", false));
  Buy("START");
  EXPECT_EQ(Exp(), 45000);
  EXPECT_EQ(Gold(), 2200);
  EXPECT_EQ(Blueprints("1975"), 20);
  EXPECT_TRUE(ProgressStore::GetBool("DuneRunner", false) && ProgressStore::GetBool("HaulTruck", false));

  // A start with "starterPack" already set grants nothing again.
  Start();
  EXPECT_EQ(Gold(), 2200);
  EXPECT_EQ(Blueprints("1975"), 20);

  // Reinstall: the owned starter comes back once, the consumed gold does not.
  ProgressStore::DeleteAll();
  PlayerInfo::Reset();
  Start();
  EXPECT_EQ(Gold(), 2000);
  EXPECT_EQ(Blueprints("Accordion"), 20);
  EXPECT_EQ(Exp(), 40000);
  EXPECT_TRUE(ProgressStore::GetBool("starterPack", false));
  EXPECT_FALSE(ProgressStore::GetBool("DuneRunner", false)) << "the starter list opens through experience";
  Start();
  EXPECT_EQ(Gold(), 2000);
}

TEST_F(PurchaseTest, BothStartersOnAFreshInstallKeepTheRareCar) {
  Start();
  Buy("START");
  Buy("START2");
  Buy("SUVs");
  ProgressStore::DeleteAll();
  PlayerInfo::Reset();
  Start();
  EXPECT_TRUE(ProgressStore::GetBool("Sandking", false));
  EXPECT_EQ(Exp(), 60000);
  EXPECT_EQ(Gold(), 2000) << "the shared flag pays the gold once";
  EXPECT_TRUE(ProgressStore::GetBool("SUVsPack", false));
  EXPECT_FALSE(ProgressStore::GetBool("MiJCar", false)) << "a re-applied pack sets only its flag";
}

TEST_F(PurchaseTest, StartReapplyKeepsTheHubMirrorsTrue) {
  Start();
  Buy("CARS");
  ProgressStore::SetInt("exp", 0);  // a reinstall's experience
  auto* hub = GameObject::Create("Hub")->AddComponent<UI_Garage_controller>();
  hub->Awake();
  Start();
  EXPECT_EQ(hub->exp, 200000);
  PlayerInfo::SetCurrency(Currency::ExpSingle, true, 10);
  EXPECT_EQ(Exp(), 200010) << "the next change starts from the re-applied value";
}

TEST_F(PurchaseTest, UnknownProductStillEndsWithTheTail) {
  Start();
  StoreProduct unknown;
  unknown.definition.id = "NOPE";
  iap->CompletePurchase(unknown);
  EXPECT_TRUE(ProgressStore::GetBool("DisableAds", false));
  EXPECT_EQ(ProgressStore::GetInt("pays", 0), 1);
}

TEST_F(PurchaseTest, MonsterTruckStoreIdFollowsTheTuningAnswer) {
  IAPManager manager;
  manager.offers = {{"MONSTERTRUCK", "ignored", "", "BigRadioCar"}};
  for (auto [answer, storeId] : {std::pair{"monster_3", "offercar_monster_3"}, {"monster_2", "offercar_monster_2"},
                                 {"x", "offercar_monster_1"}}) {
    ProgressStore::SetString("answerMonster", answer);
    EXPECT_EQ(manager.Catalogue().back().storeId, storeId) << answer;
  }
  EXPECT_EQ(manager.Catalogue().size(), 23u);
}

TEST_F(PurchaseTest, OnlyAnUntouchedReceiptOfThisStoreGrants) {
  Start();
  // An edited receipt: the amount of a consumable delivered again under another product.
  std::string forged;
  store->Script("Validate").Never().Once();
  Buy("NORMAL");
  EXPECT_EQ(Gold(), 0) << "an unanswered check grants nothing yet";
  forged = store->Product("NORMAL")->receipt;
  ASSERT_FALSE(forged.empty());
  auto json = nlohmann::json::parse(forged);
  json["storeId"] = "qz_goldepic";
  StoreProduct epic = *store->Product("EPIC");
  epic.receipt = json.dump();
  LogCapture log;
  iap->ProcessPurchase(epic);
  Settle();
  EXPECT_EQ(Gold(), 0);
  EXPECT_TRUE(log.Contains("not granted", LogLevel::Error));

  // The pending NORMAL comes again at the next start and is granted once.
  Start();
  EXPECT_EQ(Gold(), 300);
  Start();
  EXPECT_EQ(Gold(), 300);
}

TEST_F(PurchaseTest, GrantedButUnconfirmedIsNotGrantedTwice) {
  Start();
  // The game stops between its save and the store's confirmation: the ledger
  // holds the transaction, the store still has it pending.
  store->Script("Validate").Fail({"offline"}).Once();
  Buy("MEDIUM");
  EXPECT_EQ(Gold(), 0);
  const std::string receipt = store->Product("MEDIUM")->receipt;
  const std::string tx = nlohmann::json::parse(receipt)["transactionId"];
  ProgressStore::SetBool("iap_tx_" + tx, true);
  Start();
  EXPECT_EQ(Gold(), 0) << "a transaction already in the ledger is confirmed without a grant";
  Start();
  EXPECT_EQ(ProgressStore::GetInt("pays", 0), 0);
}

TEST_F(PurchaseTest, DeliveriesWaitForTheBackendDataCheck) {
  PlayfabController playfab;
  playfab.isNeedConnect = true;
  Start();
  Buy("SMALL");
  // Next start: the purchase is delivered while the login is still running.
  Start();
  EXPECT_EQ(Gold(), 0);
  // The backend's save wins and holds no gold; only then is the purchase granted.
  ProgressStore::SetInt("MP_gold", 0);
  playfab.isLoaded = true;
  Settle();
  EXPECT_EQ(Gold(), 100);
  EXPECT_EQ(PlayerInfo::gold, 100);
}

TEST_F(PurchaseTest, RestoreRunsOnlyOnApplePlatforms) {
  Start();
  Buy("BIGOFFER");
  ProgressStore::DeleteAll();
  for (const char* platform : {"LinuxPlayer", "IPhonePlayer"}) {
    Device::SetPlatform(platform);
    LogCapture log;
    iap->RestorePurchases();
    Settle();
    const bool apple = std::string(platform) == "IPhonePlayer";
    EXPECT_EQ(log.Contains("RestorePurchases FAIL. Not supported on this platform. Current = LinuxPlayer"), !apple);
    EXPECT_EQ(log.Contains("RestorePurchases started ..."), apple);
    EXPECT_EQ(ProgressStore::GetBool("Raptor", false), apple) << platform;
    EXPECT_EQ(ProgressStore::GetBool("accessArea6", false), apple) << platform;
  }
  Device::Reset();
}

}  // namespace
