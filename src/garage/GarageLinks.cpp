#include "garage/GarageLinks.h"

#include "core/AudioController.h"
#include "core/SoundSettings.h"
#include "garage/SocialRewardController.h"
#include "garage/UI_Garage_controller.h"
#include "garage/UI_Upgrades.h"

#include "online/ABController.h"
#include "online/ABTest.h"
#include "platform/log.h"
#include "rewards/RouletteDRController.h"
#include "shop/IAPManager.h"

void GarageLinks::PlaySound(const std::string& name) {
  if (AudioController::instance) AudioController::instance->Play(name);
}

void GarageLinks::SetupVolume() { BGSoundControll::SetupVolume(); }

bool GarageLinks::CarouselExists() { return false; }

void GarageLinks::CarouselViewCarInfo() { Log::Debug("GarageLinks: no carousel; car information not refreshed"); }

void GarageLinks::CarouselSpin(int index) { Log::Debug("GarageLinks: no carousel to scroll to {}", index); }

void GarageLinks::CarouselInit() { Log::Debug("GarageLinks: no carousel to rebuild"); }

void GarageLinks::CarouselTryViewCarRepair() { Log::Debug("GarageLinks: no carousel repair badge"); }

std::string GarageLinks::CarouselOfferCarName() { return ""; }

bool GarageLinks::CanAdvertUpgrade() { return UI_Upgrades::IsCanADUpgrade(); }

void GarageLinks::CameraHints(float distance, float height, float heightOffset) {
  Log::Debug("GarageLinks: no menu camera for hints {} {} {}", distance, height, heightOffset);
}

std::string GarageLinks::PriceID(const std::string& productId) {
  if (IAPManager::instance) return IAPManager::instance->GetPriceID(productId);
  Log::Debug("GarageLinks: no store price for {}", productId);
  return "N/A";
}

std::string GarageLinks::PriceCar() { return IAPManager::instance ? IAPManager::instance->GetPrice() : "N/A"; }

std::string GarageLinks::PriceMaps() {
  return IAPManager::instance ? IAPManager::instance->GetPriceMaps() : PriceID("MAPS");
}

void GarageLinks::SetStarterOfferTest() {
  if (ABController::instance == nullptr || ABController::instance->GetAppliedTest(ABTest_Type::WindowOffer) == nullptr)
    return;
  Log::Debug("GarageLinks: no starter-offer controller for the window-offer test");
}

void GarageLinks::SocialCheckActive() {
  if (SocialRewardController::instance) SocialRewardController::instance->CheckActive();
}

void GarageLinks::Purchase(const std::string& productId) {
  if (IAPManager::instance) {
    IAPManager::instance->OnPurchaseClicked(productId, false);
    return;
  }
  Log::Debug("GarageLinks: no purchases service; {} not bought", productId);
}

void GarageLinks::RestorePurchases() {
  if (IAPManager::instance) {
    IAPManager::instance->RestorePurchases();
    return;
  }
  Log::Debug("GarageLinks: no purchases service; nothing restored");
}

void GarageLinks::LeagueNewSetup() { Log::Debug("GarageLinks: no new-league popup to fill"); }

void GarageLinks::LeagueRewardSetup() { Log::Debug("GarageLinks: no league reward window to fill"); }

void GarageLinks::PrizeWheelWindow() {
  UI_Garage_controller* hub = UI_Garage_controller::instance;
  if (!RouletteDRController::instance || !hub) return;
  UI_Garage_controller::SetShown(hub->winRouletteDR, true);
}

bool GarageLinks::ModesWindowOpen() { return false; }

void GarageLinks::ModesWindowBackToRoomChoice() { Log::Debug("GarageLinks: no multiplayer modes window"); }
