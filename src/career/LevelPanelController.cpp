/*
 * Runs one level's panel: it shows the record, opens the level for money or after a number of
 * adverts, and starts the scene. OnEnable restores the state from ProgressStore, where keys join a
 * prefix such as "open", "ads" or "record" to nameScene. Buy opens the level at once, while BuyADS
 * subscribes PriceDown to the advert service, and each counted advert lowers the price until zero
 * opens it. Play stores the garage's car before it loads the scene.
 */
#include "career/LevelPanelController.h"

#include "career/CareerLinks.h"
#include "core/stores/ProgressStore.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "shop/RewardWorking.h"

DUSTLINE_COMPONENT(LevelPanelController)
DUSTLINE_METHOD(LevelPanelController, Buy)
DUSTLINE_METHOD(LevelPanelController, BuyADS)
DUSTLINE_METHOD(LevelPanelController, Play)

namespace {
void Show(const Ref<GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}
}  // namespace

void LevelPanelController::Describe(FieldVisitor& f) {
  f("nameScene", nameScene);
  f("Ads", Ads);
  f("price", price);
  f("priceText", priceText);
  f("record", record);
  f("btnBuy", btnBuy);
  f("bntPlay", bntPlay);
}

int LevelPanelController::LoadScreenOf(const std::string& sceneName) {
  for (int i = 1; i <= 5; ++i)
    if (sceneName == "level_" + std::to_string(i)) return i;
  return 4;
}

void LevelPanelController::OnEnable() {
  // The designer's price is only the starting count for an advert panel; the stored remainder
  // replaces it, so 3 adverts with one watched come back as 2.
  if (Ads) price = ProgressStore::GetInt("ads" + nameScene, price);
  if (priceText) priceText->text = std::to_string(price);
  if (ProgressStore::GetBool("open" + nameScene, false) || price == 0) ShowOpen();
  ShowRecord();
  bool all = true;
  // Level 1 is not asked for. A panel shown open because its price is 0 writes no flag here, so
  // that alone does not count towards the full set.
  for (int i = 2; i <= 5; ++i) all = all && ProgressStore::GetBool("openlevel_" + std::to_string(i), false);
  if (all) {
    CareerLinks::HideBuyLevels();
    CareerLinks::ReportAllWorld();
  }
}

void LevelPanelController::OnDestroy() {
  // The subscription is keyed by this panel and the name "PriceDown", so removing it leaves other
  // panels' subscriptions in place.
  if (RewardWorking* ads = RewardWorking::instance) ads->AdsFinished.Remove(this, "PriceDown");
}

void LevelPanelController::ShowOpen() {
  Show(btnBuy, false);
  Show(bntPlay, true);
}

void LevelPanelController::ShowRecord() {
  if (record) record->text = std::to_string(ProgressStore::GetInt("record" + nameScene, 0)) + " m.";
}

void LevelPanelController::Buy() {
  CareerLinks::PlayClick();
  const int money = ProgressStore::GetInt("money", 0);
  // Having exactly the price is enough. Too little money leads to the coin shop and leaves the
  // store untouched.
  if (money < price) {
    CareerLinks::OpenCoinsShop();
    return;
  }
  CareerLinks::ReportOldLevelPurchase(price, nameScene);
  ProgressStore::SetInt("money", money - price);
  ProgressStore::SetBool("open" + nameScene, true);
  // The lower balance and the open flag are both set before this one save, so the payment and what
  // it bought go together.
  ProgressStore::Save();
  ShowOpen();
  ShowRecord();
  CareerLinks::SetHubMoney(money - price);
  if (nameScene == "level_2") CareerLinks::ReportDiscoverer();
  CareerLinks::PushSave();
}

void LevelPanelController::BuyADS() {
  RewardWorking* ads = RewardWorking::instance;
  if (!ads) {
    Log::Warning("LevelPanelController: no advert service; {} stays closed", nameScene);
    return;
  }
  ads->Placement = kPlacement;
  CareerLinks::PlayClick();
  // One subscription however often the button is pressed before an advert
  // ends; it counts only an advert of this placement, and a gone panel's is dropped.
  if (!ads->AdsFinished.Contains(this, "PriceDown")) {
    Ref<LevelPanelController> self(this);
    ads->AdsFinished.Add(this, "PriceDown", [self] {
      RewardWorking* service = RewardWorking::instance;
      if (self && service && service->Placement == kPlacement) self->PriceDown();
    });
  }
  ads->RewardedAds();
}

void LevelPanelController::PriceDown() {
  // Dropping the subscription here makes it good for one advert; the next press of the button
  // subscribes again.
  if (RewardWorking* ads = RewardWorking::instance) ads->AdsFinished.Remove(this, "PriceDown");
  price -= 1;
  if (priceText) priceText->text = std::to_string(price);
  ProgressStore::SetInt("ads" + nameScene, price);
  ProgressStore::Save();
  // The remaining count is already saved by now, so a player who leaves midway resumes from it.
  if (price > 0) return;
  ProgressStore::SetBool("open" + nameScene, true);
  ProgressStore::Save();
  CareerLinks::PushSave();
  ShowOpen();
  ShowRecord();
}

void LevelPanelController::Play() {
  if (nameScene == "level_2") CareerLinks::ReportDiscoverer();
  const std::string carName = CareerLinks::GarageCarSettingsName();
  // With no garage car the earlier stored choice stays; otherwise the name and its catalogue index
  // are written together so that they agree.
  if (!carName.empty()) {
    ProgressStore::SetString("curCarName", carName);
    ProgressStore::SetInt("currenCar", CareerLinks::CatalogueIndexOfSettingsName(carName));
  }
  ProgressStore::Save();
  CareerLinks::PlayClick();
  CareerLinks::ShowLevelLoading(LoadScreenOf(nameScene));
  if (!SceneManager::LoadScene(nameScene)) {
    // A loading screen over a hub that stays would hold the player forever.
    Log::Error("LevelPanelController: the level {} did not load", nameScene);
    CareerLinks::HideLevelLoading();
  }
}
