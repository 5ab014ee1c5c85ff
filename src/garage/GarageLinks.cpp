/*
 * Passes garage requests on to singletons that live elsewhere, keeping no state here. SetupVolume
 * and CanAdvertUpgrade go straight to a static method of their class. The other forwarders look up
 * the singleton at the moment of the call, so a window or service may appear or vanish between two
 * calls. Where it is absent, an action does nothing and a query returns a neutral value: false, ""
 * or "N/A". Callers therefore need no null checks, but an action also gives them no sign that it
 * was dropped.
 */
#include "garage/GarageLinks.h"
#include "shop/BeginOfferController.h"
#include "shop/IAPManager.h"
#include "shop/UI_SingleShopController.h"

#include "core/AudioController.h"
#include "core/SoundSettings.h"
#include "garage/SocialRewardController.h"
#include "garage/camMainMenu.h"
#include "garage/UI_CarSelect.h"
#include "garage/UI_Garage_controller.h"
#include "garage/UI_Upgrades.h"
#include "multiplayer/UIMP_ModesGame.h"
#include "multiplayer/UI_LeagueNew.h"
#include "multiplayer/UI_LeagueReward.h"

#include "online/ABController.h"
#include "online/ABTest.h"
#include "platform/log.h"
#include "rewards/RouletteDRController.h"

void GarageLinks::PlaySound(const std::string& name) {
  if (AudioController::instance) AudioController::instance->Play(name);
}

void GarageLinks::SetupVolume() { BGSoundControll::SetupVolume(); }

bool GarageLinks::CarouselExists() { return UI_CarSelect::instance != nullptr; }

// The activity test keeps a hidden carousel from starting its delayed information panel.
// CarouselInit and CarouselTryViewCarRepair have no such test and also work on a hidden carousel.
void GarageLinks::CarouselViewCarInfo() {
  UI_CarSelect* carousel = UI_CarSelect::instance;
  if (carousel != nullptr && carousel->gameObject->ActiveInHierarchy()) carousel->ViewCarInfo();
}

// An index of -1 means the garage's current car. UI_CarSelect::Spin itself drops the request while
// the carousel is inactive.
void GarageLinks::CarouselSpin(int index) {
  if (UI_CarSelect* carousel = UI_CarSelect::instance) carousel->Spin(index);
}

void GarageLinks::CarouselInit() {
  if (UI_CarSelect* carousel = UI_CarSelect::instance) carousel->Init();
}

void GarageLinks::CarouselTryViewCarRepair() {
  if (UI_CarSelect* carousel = UI_CarSelect::instance) carousel->TryViewCarRepair();
}

// Returns a copy of the name, so the caller's string stays valid if the carousel is destroyed
// later.
std::string GarageLinks::CarouselOfferCarName() {
  UI_CarSelect* carousel = UI_CarSelect::instance;
  return carousel != nullptr ? carousel->clickPlayOfferCarName : "";
}

void GarageLinks::OpenPackInfo(int packType) {
  if (UI_SingleShopController* shop = UI_SingleShopController::instance) {
    shop->OpenPackInfo(packType);
    return;
  }
  Log::Debug("GarageLinks: no shop window for the pack information of pack type {}", packType);
}

bool GarageLinks::CanAdvertUpgrade() { return UI_Upgrades::IsCanADUpgrade(); }

void GarageLinks::CameraHints(float distance, float height, float heightOffset) {
  if (camMainMenu::instance) camMainMenu::instance->SetHints(distance, height, heightOffset);
  else Log::Debug("GarageLinks: no menu camera for hints {} {} {}", distance, height, heightOffset);
}

std::string GarageLinks::PriceID(const std::string& productId) {
  if (IAPManager::instance) return IAPManager::instance->GetPriceID(productId);
  Log::Debug("GarageLinks: no store price for {}", productId);
  return "N/A";
}

std::string GarageLinks::PriceCar() { return IAPManager::instance ? IAPManager::instance->GetPrice() : "N/A"; }

// Without the store service this goes through PriceID, whose own check fails too, so the result is
// "N/A" plus a debug line. PriceCar returns the same text without logging.
std::string GarageLinks::PriceMaps() {
  return IAPManager::instance ? IAPManager::instance->GetPriceMaps() : PriceID("MAPS");
}

// The applied test is looked up before the offer controller, so the debug line appears only when a
// test is waiting and has nowhere to go. Having no test is a normal case and stays silent.
void GarageLinks::SetStarterOfferTest() {
  if (ABController::instance == nullptr) return;
  const ABTest* test = ABController::instance->GetAppliedTest(ABTest_Type::WindowOffer);
  if (test == nullptr) return;
  if (BeginOfferController::instance == nullptr) {
    Log::Debug("GarageLinks: no starter-offer controller for the window-offer test");
    return;
  }
  BeginOfferController::instance->SetABTest(test);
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

// The popup is reached through the hub's window object, so the hub and its newLeague field are
// both tested before the lookup. A gap at either step ends in the same null popup and the same
// debug line.
void GarageLinks::LeagueNewSetup() {
  UI_Garage_controller* hub = UI_Garage_controller::instance;
  UI_LeagueNew* popup = hub && hub->newLeague ? hub->newLeague->GetComponentInChildren<UI_LeagueNew>(true) : nullptr;
  if (popup == nullptr) {
    Log::Debug("GarageLinks: no new-league popup to fill");
    return;
  }
  popup->Setup();
}

// Same chain as LeagueNewSetup, through the hub's leagueReward object. It fills the popup but does
// not show the window.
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

// Both the wheel service and the hub must exist; otherwise the window stays as it is, and nothing
// is logged.
void GarageLinks::PrizeWheelWindow() {
  UI_Garage_controller* hub = UI_Garage_controller::instance;
  if (!RouletteDRController::instance || !hub) return;
  UI_Garage_controller::SetShown(hub->winRouletteDR, true);
}

// Existence is not enough: the panel's object must also be active, so a loaded but hidden window
// counts as closed.
bool GarageLinks::ModesWindowOpen() {
  UIMP_ModesGame* panel = UIMP_ModesGame::instance;
  return panel != nullptr && panel->gameObject != nullptr && panel->gameObject->ActiveInHierarchy();
}

void GarageLinks::ModesWindowBackToRoomChoice() {
  UIMP_ModesGame* panel = UIMP_ModesGame::instance;
  if (panel == nullptr) {
    Log::Debug("GarageLinks: no multiplayer modes window");
    return;
  }
  // The two parts are checked separately, so a panel that lacks one of them still switches the
  // other.
  if (panel->go_Connecting) panel->go_Connecting->SetActive(false);
  if (panel->go_SelectRoom) panel->go_SelectRoom->SetActive(true);
}
