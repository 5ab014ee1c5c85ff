#include "garage/GarageLinks.h"
#include "shop/IAPManager.h"

#include "garage/UI_Upgrades.h"
#include "multiplayer/UIMP_ModesGame.h"

#include "online/ABController.h"
#include "online/ABTest.h"
#include "platform/log.h"

void GarageLinks::PlaySound(const std::string& name) { Log::Debug("GarageLinks: sound \"{}\"", name); }

void GarageLinks::SetupVolume() { Log::Debug("GarageLinks: no engine sound service; volumes unchanged"); }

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

std::string GarageLinks::PriceMaps() {
  return IAPManager::instance ? IAPManager::instance->GetPriceMaps() : PriceID("MAPS");
}

void GarageLinks::SetStarterOfferTest() {
  if (ABController::instance == nullptr || ABController::instance->GetAppliedTest(ABTest_Type::WindowOffer) == nullptr)
    return;
  Log::Debug("GarageLinks: no starter-offer controller for the window-offer test");
}

void GarageLinks::SocialCheckActive() { Log::Debug("GarageLinks: no social reward panels"); }

void GarageLinks::LeagueNewSetup() { Log::Debug("GarageLinks: no new-league popup to fill"); }

void GarageLinks::LeagueRewardSetup() { Log::Debug("GarageLinks: no league reward window to fill"); }

void GarageLinks::PrizeWheelWindow() { Log::Debug("GarageLinks: no daily prize wheel service"); }

bool GarageLinks::ModesWindowOpen() { return UIMP_ModesGame::instance && UIMP_ModesGame::instance->IsOpen(); }

void GarageLinks::ModesWindowBackToRoomChoice() {
  if (UIMP_ModesGame::instance) UIMP_ModesGame::instance->BackToRoomChoice();
}
