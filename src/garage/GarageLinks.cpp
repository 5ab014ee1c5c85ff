#include "garage/GarageLinks.h"

#include "garage/UI_Garage_controller.h"
#include "garage/UI_Upgrades.h"
#include "multiplayer/UI_LeagueNew.h"
#include "multiplayer/UI_LeagueReward.h"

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
  Log::Debug("GarageLinks: no store price for {}", productId);
  return "N/A";
}

std::string GarageLinks::PriceMaps() { return PriceID("MAPS"); }

void GarageLinks::SetStarterOfferTest() {
  if (ABController::instance == nullptr || ABController::instance->GetAppliedTest(ABTest_Type::WindowOffer) == nullptr)
    return;
  Log::Debug("GarageLinks: no starter-offer controller for the window-offer test");
}

void GarageLinks::SocialCheckActive() { Log::Debug("GarageLinks: no social reward panels"); }

void GarageLinks::LeagueNewSetup() {
  UI_Garage_controller* hub = UI_Garage_controller::instance;
  UI_LeagueNew* popup = hub && hub->newLeague ? hub->newLeague->GetComponentInChildren<UI_LeagueNew>(true) : nullptr;
  if (popup == nullptr) {
    Log::Debug("GarageLinks: no new-league popup to fill");
    return;
  }
  popup->Setup();
}

void GarageLinks::LeagueRewardSetup() {
  UI_Garage_controller* hub = UI_Garage_controller::instance;
  UI_LeagueReward* popup =
      hub && hub->leagueReward ? hub->leagueReward->GetComponentInChildren<UI_LeagueReward>(true) : nullptr;
  if (popup == nullptr) {
    Log::Debug("GarageLinks: no league reward window to fill");
    return;
  }
  popup->Setup();
}

void GarageLinks::PrizeWheelWindow() { Log::Debug("GarageLinks: no daily prize wheel service"); }

bool GarageLinks::ModesWindowOpen() { return false; }

void GarageLinks::ModesWindowBackToRoomChoice() { Log::Debug("GarageLinks: no multiplayer modes window"); }
