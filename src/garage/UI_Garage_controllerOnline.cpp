// The hub's multiplayer entry, its internet and account buttons and the league popups.

#include "garage/UI_Garage_controller.h"

#include "core/AllData.h"
#include "core/CarData.h"
#include "core/CheckInternet.h"
#include "core/Localisation.h"
#include "core/PlayerInfo.h"
#include "core/stores/ProgressStore.h"
#include "garage/GarageLinks.h"
#include "multiplayer/LeagueController.h"
#include "multiplayer/MP_Controller.h"
#include "multiplayer/UIMP_MainMenu.h"
#include "online/LoginServicesController.h"
#include "online/PlayfabController.h"
#include "platform/backend.h"
#include "platform/device.h"
#include "platform/game_services.h"
#include "platform/log.h"
#include "rewards/AchievementSet.h"
#include "rewards/FuelTicketController.h"
#include "shop/UI_SingleShopController.h"

namespace {
// Runs the hub's multiplayer entry, account buttons and league popups by passing taps to services
// and switching windows on the outcome. Entry to the multiplayer menu goes through three checks in
// order: internet, filled profile lists, backend login. Inside multiplayer, Click_MP and
// ConsumFuel each charge one unit of fuel and push the save, while LoadMP puts the controller into
// its connecting state. Sign-in state is shared with LoginServicesController and
// PlayfabController: SignOut resets the flags that SignIn tests. Service singletons are
// null-checked before use.
const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// A missing checker counts as offline, so callers show the no-internet window in that case too.
bool IsInternet() { return CheckInternet::instance && CheckInternet::instance->internet(); }

void PushSave() {
  if (PlayfabController::instance) PlayfabController::instance->SaveDataToPlayfab();
}
}  // namespace

void UI_Garage_controller::Click_MP_MainMenu() {
  Log::Info("Click_MP_MainMenu");
  if (!IsInternet()) {
    SetShown(winNoInet, true);
    return;
  }
  const bool noAnimations = PlayerInfo::animations.empty(), noAvatars = PlayerInfo::avatars.empty(),
             noCrates = PlayerInfo::crates.empty(), noDrivers = PlayerInfo::drivers.empty(),
             noEmojis = PlayerInfo::emojis.empty();
  // One empty list is enough: with four filled and only emojis empty, the player is still logged
  // out and asked to sign in again. Multiplayer is entered only with all five filled.
  if (noAnimations || noAvatars || noCrates || noDrivers || noEmojis) {
    Log::Info("Logout: {}, {}, {}, {}, {}", TrueFalse(noAnimations), TrueFalse(noAvatars), TrueFalse(noCrates),
              TrueFalse(noDrivers), TrueFalse(noEmojis));
    if (LoginServicesController::instance) LoginServicesController::instance->logout();
    SetShown(btnSignOut, false);
    SetShown(winNeedLoginGPS, true);
    // Marks the login as one begun on the way into multiplayer; SignInCancel clears the mark.
    isNeedLoginForMP = true;
    return;
  }
  if (!Backend::Get().IsClientLoggedIn()) {
    const bool online = LoginServicesController::instance && LoginServicesController::instance->isOnline;
    PlayfabController* account = PlayfabController::instance;
    Log::Info("Need login: {} {} {}", TrueFalse(online), TrueFalse(account && account->isInit),
              TrueFalse(account && account->isLogin));
    SetShown(winNeedLoginGPS, true);
    return;
  }
  SetShown(winLogin, false);
  SetShown(winMain, false);
  SetShown(winHead, false);
  SetShown(winMPv2, true);
  GarageLinks::PlaySound("click");
  // Comes after the window is shown and tolerates both a missing window and a window without the
  // menu component; entry then continues without spawning a car.
  if (winMPv2) {
    if (UIMP_MainMenu* menu = winMPv2->GetComponentInChildren<UIMP_MainMenu>(true)) menu->SpawnCar_MP();
  }
  Click_MM_MP();
  PlayerInfo::LoadFuel();
  Log::Info("Click_MP_MainMenu OK!");
}

void UI_Garage_controller::Click_MM_MP() {
  if (AchievementSet::instance) AchievementSet::instance->UnlockMP();
}

void UI_Garage_controller::Click_MP() {
  if (!IsInternet()) {
    SetShown(winNoInet, true);
    return;
  }
  FuelTicketController* fuel = FuelTicketController::instance;
  // Without the fuel service, or with isOnMP off, the tap does nothing: no charge and no alert.
  if (fuel == nullptr || !fuel->isOnMP) return;
  if (fuel->fuel_MP < 1) {
    SetShown(alertFuel, true);
    return;
  }
  // The false argument takes fuel away; the advert rewards pass true to add it. A balance of 1
  // passes the check above and is spent here, while 0 stops at the alert.
  PlayerInfo::SetCurrency(Currency::Fuel, false, 1);
  PushSave();
}

bool UI_Garage_controller::ConsumFuel() {
  FuelTicketController* fuel = FuelTicketController::instance;
  // The balance is tested only when the service exists and isOnMP is on; otherwise the charge goes
  // ahead untested. True tells the caller that one unit was charged, false that nothing was taken.
  if (fuel == nullptr || !fuel->isOnMP || fuel->fuel_MP >= 1) {
    // Stops writes to the fuel labels before the balance changes.
    isCanFuelTimer = false;
    PlayerInfo::SetCurrency(Currency::Fuel, false, 1);
    PushSave();
    return true;
  }
  // Takes down the connecting notice that LoadMP puts up, so the fuel alert does not share the
  // screen with it.
  SetShown(alertConnect, false);
  SetShown(alertFuel, true);
  if (GarageLinks::ModesWindowOpen()) GarageLinks::ModesWindowBackToRoomChoice();
  return false;
}

void UI_Garage_controller::LoadMP() {
  // With the modes window open, neither the controller state nor the connecting notice is touched.
  if (GarageLinks::ModesWindowOpen()) return;
  if (MP_Controller::instance) MP_Controller::instance->state = MP_Controller::MP_State::Connect;
  SetShown(alertConnect, true);
}

void UI_Garage_controller::ViewDisconnect() {
  SetShown(alertConnect, false);
  SetShown(alertDisconnect, true);
  // The alert hides itself after three seconds. The call goes by name, so renaming
  // DisableAlertDisconnect means changing this string as well.
  Invoke("DisableAlertDisconnect", 3.0f);
}

void UI_Garage_controller::DisableAlertDisconnect() { SetShown(alertDisconnect, false); }

void UI_Garage_controller::DisableAlertFuel() { SetShown(alertFuel, false); }

void UI_Garage_controller::Click_NewCarSelect() {
  if (UI_SingleShopController* shop = UI_SingleShopController::instance; shop && shop->opened) shop->SetClose();
  // With no new car waiting, the current selection is kept and the notice just closes.
  if (PlayerInfo::newCar != nullptr && AllData::Instance != nullptr) {
    const int index = AllData::Instance->GetCarID(PlayerInfo::newCar->displayName);
    PlayerInfo::currentCar_MP = index;
    // The selection is stored under this exact spelling; changing the key would lose the car a
    // player has already chosen.
    ProgressStore::SetInt("currenCar_MP", index);
    ProgressStore::Save();
  }
  // Cleared only after the lookup has read the display name. A repeated call then finds no car and
  // leaves the selection alone.
  PlayerInfo::newCar = nullptr;
  SetShown(newCar, false);
}

void UI_Garage_controller::Click_CheckInternet() {
  Log::Info("Click_CheckInternet");
  SetShown(winNoInet_Wait, true);
  SetShown(winNoInet, false);
  if (CheckInternet::instance) {
    CheckInternet::instance->Check(true, false, false);
  } else {
    // Without the checker the game is offline.
    SetShown(winNoInet_Wait, false);
    SetShown(winNoInet, true);
  }
}

// --- leagues ---

void UI_Garage_controller::CheckNewLeague() {
  LeagueController* league = LeagueController::instance;
  if (league == nullptr) return;
  SetShown(newLeague, league->isWaitForViewNewLeague);
  if (league->isWaitForViewNewLeague) GarageLinks::LeagueNewSetup();
  // Consumes the request, so the popup is set up once. The next call passes false to SetShown and
  // hides newLeague; SetupCloseBtns makes such a call whenever the open league button is shown.
  league->isWaitForViewNewLeague = false;
}

void UI_Garage_controller::OpenLeagueReward() {
  SetShown(leagueReward, true);
  GarageLinks::LeagueRewardSetup();
}

// --- account ---

void UI_Garage_controller::SignIn() {
  LoginServicesController* login = LoginServicesController::instance;
  PlayfabController* account = PlayfabController::instance;
  // One sign of a missing session is enough: the login service offline, the account not
  // initialised, or the account marked for reconnection.
  if ((login && !login->isOnline) || (account && (!account->isInit || account->isNeedConnect))) {
    Log::Info("Loading window true");
    SetShown(waitCar, true);
    // Set before the login starts, so the request is already on record if the service answers at
    // once.
    isNeedLogin = true;
    if (login) login->InitNativeLogin();
    return;
  }
  Log::Info("UI_Garage_controller: already signed in");
}

void UI_Garage_controller::SignInCancel() {
  // Drops all three pending requests together, so an abandoned sign-in leaves no later step
  // waiting.
  isNeedLoginForMP = false;
  isNeedLogin = false;
  isNeedLoginForLeague = false;
  SetShown(winLoginError, false);
}

void UI_Garage_controller::SignOut() {
  if (LoginServicesController::instance && LoginServicesController::instance->isOnline)
    LoginServicesController::instance->logout();
  // Puts the account into the state SignIn looks for, isInit off and isNeedConnect on, so the next
  // sign-in tap starts a login. Credentials are forgotten only for an account that was
  // initialised.
  if (PlayfabController* account = PlayfabController::instance; account && account->isInit) {
    account->isInit = false;
    account->isLogin = false;
    account->isNeedConnect = true;
    Backend::Get().ForgetCredentials();
  }
}

void UI_Garage_controller::ShowUISave() {
  if (LoginServicesController::instance) LoginServicesController::instance->showUI();
}

void UI_Garage_controller::FBLogin() {
  if (LoginServicesController::instance) LoginServicesController::instance->InitFBLogin(true);
}

void UI_Garage_controller::LogOutFB() {
  if (LoginServicesController::instance) LoginServicesController::instance->LogOutFB();
}

void UI_Garage_controller::Achive() { GameServices::Get().ShowAchievementsUI(); }

void UI_Garage_controller::ShowLeaderBoard() {
  Log::Debug("UI_Garage_controller: no leaderboard of the achievement service to open");
}

void UI_Garage_controller::Lang() {
  if (Localisation::instance) Localisation::instance->ChoseLang();
}

void UI_Garage_controller::Click() { GarageLinks::PlaySound("click"); }

void UI_Garage_controller::Exit() { Device::Quit(); }
