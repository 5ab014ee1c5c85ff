/*
 * Runs the garage hub's shared interface: its currency labels, the assembly button, the list of
 * windows and the overlay around adverts. Awake loads money, exp and record from the progress
 * store into members that mirror it; Start sets up what depends on other services and builds the
 * window list. From then on Tick redraws money each frame, the fuel labels when they are allowed
 * to move, and the assembly button about once a second. The static widget helpers accept
 * unassigned references, and the other garage windows use them as well.
 */
#include "garage/UI_Garage_controller.h"

#include "core/AllData.h"
#include "core/CarData.h"
#include "core/PlayerInfo.h"
#include "core/stores/ProgressStore.h"
#include "garage/CarTimeController.h"
#include "garage/GarageController.h"
#include "garage/GarageLinks.h"
#include "career/LocationInfo.h"
#include "career/LocationsController.h"
#include "online/LoginServicesController.h"
#include "online/PlayfabController.h"
#include "platform/backend.h"
#include "platform/game_services.h"
#include "rewards/AchievementSet.h"
#include "rewards/FuelTicketController.h"

#include <string>

namespace {
// Experience above which the Collector achievement is reported.
constexpr int kCollectorExp = 150000;
// The fuel labels stand still this long at start and after a spent ticket.
constexpr float kFuelPauseSeconds = 3.0f;
}  // namespace

UI_Garage_controller::UI_Garage_controller() {
  // Also registered here so a hub made in code (tools, tests) is found before any wake.
  instance = this;
  // Invoke looks methods up by these names, so the strings must match the ones passed to it: Start
  // schedules CheckCloseBtns and EndAds schedules PanelOff.
  RegisterMethod("CheckCloseBtns", [this] { CheckCloseBtns(); });
  RegisterMethod("DisableAlertDisconnect", [this] { DisableAlertDisconnect(); });
  RegisterMethod("PanelOff", [this] { PanelOff(); });
}

UI_Garage_controller::~UI_Garage_controller() {
  // Only the current hub clears the pointer. If a new hub has registered before the old one goes
  // away, the old one leaves it alone.
  if (instance.Get() == this) instance = nullptr;
}

void UI_Garage_controller::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

void UI_Garage_controller::Describe(FieldVisitor& f) {
  f("fuelLevel", fuelLevel); f("winchLevel", winchLevel); f("speedLevel", speedLevel); f("powerLevel", powerLevel);
  f("fuelProgress", fuelProgress); f("winchProgress", winchProgress); f("speedProgress", speedProgress);
  f("powerProgress", powerProgress);
  f("fuelPrice", fuelPrice); f("winchPrice", winchPrice); f("speedPrice", speedPrice); f("powerPrice", powerPrice);
  f("carName", carName); f("priceCar", priceCar); f("lockCar", lockCar); f("panelUpg", panelUpg);
  f("btnPlay", btnPlay); f("price", price); f("textPriceMaps", textPriceMaps);
  f("newCar", newCar); f("newCar_carName", newCar_carName); f("newCar_carIcon", newCar_carIcon);
  f("btnCarTime", btnCarTime); f("btnCarTime_CraftCar", btnCarTime_CraftCar); f("btnCarTime_GetCar", btnCarTime_GetCar);
  f("btnCarTime_WaitCraftCar", btnCarTime_WaitCraftCar); f("btnCarTime_WaitGetCar", btnCarTime_WaitGetCar);
  f("btnCarTime_Timer", btnCarTime_Timer);
  f("winBonus", winBonus); f("winNoInet", winNoInet); f("winNoInet_Wait", winNoInet_Wait);
  f("winNoInet_Warning", winNoInet_Warning); f("winUpgrade", winUpgrade); f("winUpgradeCar", winUpgradeCar);
  f("winColor", winColor); f("winMain", winMain); f("winCars", winCars); f("winCarTime", winCarTime);
  f("winLevels", winLevels); f("winLoad", winLoad); f("winLoadDailyMode", winLoadDailyMode); f("win_Areas", win_Areas);
  f("win_Areas2", win_Areas2); f("winShop", winShop); f("winShopGold", winShopGold); f("winShopMoney", winShopMoney);
  f("winRate", winRate); f("winMPv2", winMPv2); f("winHead", winHead); f("winNeedLoginGPS", winNeedLoginGPS);
  f("winDailyMode", winDailyMode); f("winDailyRewards", winDailyRewards); f("winRouletteDR", winRouletteDR);
  f("winLogin", winLogin); f("winLoginError", winLoginError); f("winNewVersion", winNewVersion);
  f("winMP_ModesGame", winMP_ModesGame); f("win_NewCar", win_NewCar); f("win_RepairCar", win_RepairCar);
  f("win_Stuff", win_Stuff); f("win_LocationCarInfo", win_LocationCarInfo); f("winLoginFB", winLoginFB);
  f("winLeague", winLeague); f("winAccessClose", winAccessClose);
  f("img_LocationCarInfo", img_LocationCarInfo); f("noMoney", noMoney); f("loadScreens", loadScreens);
  f("wins", wins);
  f("moneyText", moneyText); f("expText", expText); f("fuelText", fuelText); f("recordText", recordText);
  f("sumDistance", sumDistance); f("mp_gold", mp_gold); f("mp_money", mp_money); f("mp_fuel", mp_fuel);
  f("waitCar", waitCar);
  f("btnDisableAds", btnDisableAds); f("buyedAds", buyedAds); f("btnUnlockMaps", btnUnlockMaps);
  f("btnSignIn", btnSignIn); f("btnSignOut", btnSignOut); f("btnSignInGameCenter", btnSignInGameCenter);
  f("btnLoginGPS", btnLoginGPS); f("btnLoginGameCenter", btnLoginGameCenter); f("btnLogin", btnLogin);
  f("btnFBConnect", btnFBConnect); f("btnBuyLevels", btnBuyLevels); f("btnGetFreeUpgradeMoney", btnGetFreeUpgradeMoney);
  f("btnPlayMPOpen", btnPlayMPOpen); f("rewardedBlock", rewardedBlock); f("btnBeginOffer", btnBeginOffer);
  f("btn_delete", btn_delete); f("vk_subMoney", vk_subMoney); f("vk", vk); f("fb_rewardUI", fb_rewardUI);
  f("playerIdText", playerIdText);
  f("urlStorePage", urlStorePage); f("urlOurGames", urlOurGames); f("urlPrivacy", urlPrivacy);
  f("urlVk", urlVk); f("urlFb", urlFb); f("urlInst", urlInst); f("supportMail", supportMail);
  f("alertFuel", alertFuel); f("alertDisconnect", alertDisconnect); f("alertConnect", alertConnect);
  f("upgAnim", upgAnim);
  f("newLevel", newLevel); f("newLeague", newLeague); f("leagueReward", leagueReward); f("btnLeague", btnLeague);
  f("btnLeagueTutorial", btnLeagueTutorial);
  f("btnCarTimeTutorial", btnCarTimeTutorial); f("btnFreeStuffTutorial", btnFreeStuffTutorial);
  f("btnDMTutorial", btnDMTutorial); f("btnMPTutorial", btnMPTutorial); f("btnStuff", btnStuff);
  f("location_CarTime", location_CarTime); f("location_Task", location_Task); f("location_DailyMode", location_DailyMode);
  f("location_FreeStuff", location_FreeStuff); f("location_Leagues", location_Leagues); f("location_MP", location_MP);
  f("btnOpen_CarTime", btnOpen_CarTime); f("btnOpen_Task", btnOpen_Task); f("btnOpen_DailyMode", btnOpen_DailyMode);
  f("btnOpen_FreeStuff", btnOpen_FreeStuff); f("btnOpen_Leagues", btnOpen_Leagues); f("btnOpen_MP", btnOpen_MP);
  f("btnClose_CarTime", btnClose_CarTime); f("btnClose_Task", btnClose_Task);
  f("btnClose_DailyMode", btnClose_DailyMode); f("btnClose_FreeStuff", btnClose_FreeStuff);
  f("btnClose_Leagues", btnClose_Leagues); f("btnClose_MP", btnClose_MP);
  f("txt_WinCloseFunc", txt_WinCloseFunc);
  f("location_Leagues_Tutorial", location_Leagues_Tutorial); f("location_CarTime_Tutorial", location_CarTime_Tutorial);
  f("location_FreeStuff_Tutorial", location_FreeStuff_Tutorial); f("location_DM_Tutorial", location_DM_Tutorial);
  f("location_MP_Tutorial", location_MP_Tutorial);
}

// --- widget helpers ---

void UI_Garage_controller::SetText(const Ref<Text>& label, const std::string& value) {
  // A label the scene does not assign is skipped, so callers need no check of their own.
  if (label) label->text = value;
}

void UI_Garage_controller::SetShown(const Ref<GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

// An unassigned object counts as not shown.
bool UI_Garage_controller::IsShown(const Ref<GameObject>& object) { return object && object->ActiveSelf(); }

// --- lifecycle ---

void UI_Garage_controller::Awake() {
  // Taken again on waking, so the hub that woke last is the one found, whatever order the objects
  // were constructed in.
  instance = this;
  // The mirrors are filled before anything in the scene starts, so the first
  // currency change of the menu starts from the stored amounts.
  money = ProgressStore::GetInt("money", 0);
  exp = ProgressStore::GetInt("exp", 0);
  record = ProgressStore::GetInt("record", 0);
  // The limit itself does not count: 150000 reports nothing, 150001 does. The report is repeated
  // on each wake above it.
  if (exp > kCollectorExp && AchievementSet::instance) AchievementSet::instance->Collector();
  ProgressStore::Save();
  SetText(expText, std::to_string(exp));
  // Stays blank until UpdateFuelLabels first writes it, which needs both the loaded profile and
  // the end of the fuel pause.
  SetText(fuelText, "");
  SetText(recordText, std::to_string(record) + " m.");
  SetText(sumDistance, std::to_string(ProgressStore::GetInt("sumDist", 0)) + " m.");
  if (LoginServicesController::instance && LoginServicesController::instance->isOnline) SetShown(btnSignIn, false);
  // With adverts already bought, the purchase button gives way to the mark that says so.
  if (ProgressStore::GetBool("DisableAds", false)) {
    SetShown(btnDisableAds, false);
    SetShown(buyedAds, true);
  }
  SetShown(btnSignInGameCenter, false);
  SetShown(btnLoginGameCenter, false);
}

void UI_Garage_controller::Start() {
  // A session count of 0 or 1 leaves the reward panel as the scene has it; from 2 on it is shown,
  // unless the "zaz" flag is set.
  if (ProgressStore::GetInt("countUserSession", 0) > 1 && fb_rewardUI && !ProgressStore::GetBool("zaz", false))
    SetShown(fb_rewardUI, true);
  if (Backend::Get().IsClientLoggedIn()) SetShown(btnLogin, false);
  SetShown(btn_delete, false);
  UpdateMPText();
  // The pending car is only read here, not cleared, so a Start that finds it still set shows the
  // panel again.
  if (PlayerInfo::newCar != nullptr) {
    SetShown(newCar, true);
    SetText(newCar_carName, PlayerInfo::newCar->displayName);
    if (newCar_carIcon) newCar_carIcon->sprite = PlayerInfo::newCar->GetIcon();
  }
  GarageLinks::SocialCheckActive();
  if (GameServices::Get().IsAuthenticated()) SetShown(btnSignInGameCenter, false);
  BuildWindowList();
  // The close buttons depend on the locations' data. If it is not loaded yet, CheckCloseBtns gets
  // its turn a second later instead of holding up the rest of Start.
  if (LocationsController::instance && LocationsController::instance->isLoaded) {
    SetupCloseBtns();
  } else {
    Invoke("CheckCloseBtns", 1.0f);
  }
  if (IsShown(btnOpen_Leagues)) CheckNewLeague();
}

// Appends to whatever the designer already put in wins; a window listed twice is merely hidden
// twice. Windows not named here, such as winHead and winLeague, are left alone by
// DisableAllWindows unless the designer listed them. A new window that should close with the
// others has to be added here or in the designer's list.
void UI_Garage_controller::BuildWindowList() {
  for (Ref<GameObject>* w :
       {&winBonus, &winCars, &winCarTime, &winColor, &winDailyMode, &winDailyRewards, &winLevels, &winLoad,
        &winLoadDailyMode, &winLogin, &winLoginError, &winMain, &winMPv2, &winMP_ModesGame, &winNeedLoginGPS,
        &winNewVersion, &winNoInet, &winNoInet_Wait, &winNoInet_Warning, &winRate, &winShop, &winShopGold,
        &winShopMoney, &winUpgrade, &win_NewCar, &win_Areas, &win_Areas2, &win_RepairCar, &win_Stuff,
        &win_LocationCarInfo}) {
    // The reference is copied, so assigning a different object to the member later does not change
    // what the list hides.
    wins.push_back(*w);
  }
}

void UI_Garage_controller::Update() { Tick(Time::deltaTime); }

void UI_Garage_controller::Tick(float deltaTime) {
  // Clearing isCanFuelTimer starts a pause. The elapsed time is reset when the pause ends, so the
  // next one again lasts the full three seconds. Because this runs before the fuel check below,
  // the labels can move in the same frame the pause ends.
  if (!isCanFuelTimer) {
    timerCanFuelTimer += deltaTime;
    if (timerCanFuelTimer >= kFuelPauseSeconds) {
      isCanFuelTimer = true;
      timerCanFuelTimer = 0;
    }
  }
  timerCarTime += deltaTime;
  if (timerCarTime >= 1.0f) {
    // Set to zero rather than reduced by one: after a frame that brings the timer to 1.3 the extra
    // 0.3 is lost. The refresh may drift a little, but it never runs several times to catch up.
    timerCarTime = 0;
    UpdateCarTimeButton();
  }
  // Written every frame from the mirror, so code that changes money need not touch the label.
  SetText(moneyText, std::to_string(money));
  if (PlayfabController::instance && PlayfabController::instance->isLoaded && isCanFuelTimer) UpdateFuelLabels();
}

void UI_Garage_controller::UpdateCarTimeButton() {
  LocationsController* locations = LocationsController::instance;
  CarTimeController* carTime = CarTimeController::instance;
  if (locations == nullptr || carTime == nullptr) return;
  const auto progress = locations->GetLocationProgress(location_CarTime);
  // Until the assembly location is finished the button is left exactly as it was, neither shown
  // nor hidden here.
  if (progress == nullptr || !progress->isFinished) return;
  // An empty name means no car is left to assemble, which hides the whole button whatever the
  // state says.
  SetShown(btnCarTime, !carTime->GetCarForBuild().empty());
  const int state = carTime->state;
  SetShown(btnCarTime_CraftCar, state == 0);
  SetShown(btnCarTime_WaitCraftCar, state == 1);
  SetShown(btnCarTime_GetCar, state == 2);
  SetShown(btnCarTime_WaitGetCar, state == 3);
  // Only states 1 and 3 count down, so the timer text is built for those two and its label is
  // hidden in states 0 and 2.
  const bool timer = state == 1 || state == 3;
  if (btnCarTime_Timer) {
    btnCarTime_Timer->gameObject->SetActive(timer);
    if (timer) btnCarTime_Timer->text = carTime->GetTimerAsString();
  }
  // This refresh never opens the assembly window itself.
  carTime->isCanOpenWindow = false;
  // Comes after the drawing, which used the state read above. If CheckState moves the assembly on,
  // the button shows it at the next refresh, about a second later.
  if (carTime->isInit) carTime->CheckState();
}

void UI_Garage_controller::UpdateFuelLabels() {
  FuelTicketController* fuel = FuelTicketController::instance;
  if (fuel == nullptr) return;
  // Polling the timers is what refills the pools; a pool that is off reads "".
  const std::string single = fuel->HubLabel(Currency::FuelSingle);
  // Called every frame, so the text is assigned only when it differs. The label is requested
  // before the widget is checked, which keeps the pool polled even where no widget is assigned;
  // the second pool below works the same way.
  if (fuelText && fuelText->text != single) fuelText->text = single;
  const std::string mp = fuel->HubLabel(Currency::Fuel);
  if (mp_fuel && mp_fuel->text != mp) mp_fuel->text = mp;
}

// --- windows and money ---

void UI_Garage_controller::DisableAllWindows() {
  // Covers the designer's entries and those added by BuildWindowList; before Start has run, only
  // the former are there.
  for (const Ref<GameObject>& w : wins) SetShown(w, false);
}

void UI_Garage_controller::OpenWinUpgrade(const std::string& upgr) {
  GarageLinks::PlaySound("click");
  // Stored before any window is shown, so whatever runs on opening already finds the new choice.
  curUpg = upgr;
  // Colour has its own window, which takes the place of the cars window. Any other value opens the
  // shared upgrade window and leaves the cars window as it is.
  if (upgr == "color") {
    SetShown(winColor, true);
    SetShown(winCars, false);
    return;
  }
  SetShown(winUpgrade, true);
  if (upgAnim) upgAnim->Open();
}

bool UI_Garage_controller::Buy(int priceToPay) {
  // The stored amount decides, not the mirror, which may be out of date. The mirror is corrected
  // even when the purchase is then refused.
  money = ProgressStore::GetInt("money", 0);
  // The exact amount is enough: with 500 stored, a price of 500 goes through and 501 returns false
  // with nothing spent. Callers must check the result before handing anything over.
  if (money < priceToPay) return false;
  PlayerInfo::SetCurrency(Currency::MoneySingle, false, priceToPay);
  return true;
}

// Changes the mirror and the label only; nothing is written to the progress store, so the caller
// is responsible for the stored amount.
void UI_Garage_controller::SetMoneyMirror(int value) {
  money = value;
  SetText(moneyText, std::to_string(value));
}

// Like the money mirror, but Tick does not redraw expText, so without the write here the label
// would keep the old value.
void UI_Garage_controller::SetExpMirror(int value) {
  exp = value;
  SetText(expText, std::to_string(value));
}

// Tick does not poll these two amounts either; after a change of PlayerInfo's gold or money this
// has to be called for the labels to follow.
void UI_Garage_controller::UpdateMPText() {
  SetText(mp_gold, std::to_string(PlayerInfo::gold));
  SetText(mp_money, std::to_string(PlayerInfo::money));
}

void UI_Garage_controller::SpawnCar_Single() {
  if (GarageController::instance) GarageController::instance->ChangeCar3(0, false);
}

// --- adverts ---

void UI_Garage_controller::BeginAds() { SetShown(rewardedBlock, true); }

void UI_Garage_controller::EndAds() {
  // The overlay stays a moment so the tap that closed the advert lands on nothing.
  SetShown(rewardedBlock, true);
  // The overlay was switched on again above, so it covers these 0.2 seconds even if BeginAds was
  // not called first. PanelOff is found by the name registered in the constructor.
  Invoke("PanelOff", 0.2f);
}

void UI_Garage_controller::PanelOff() { SetShown(rewardedBlock, false); }

DUSTLINE_COMPONENT(UI_Garage_controller)
// What the hub's buttons call.
DUSTLINE_METHOD(UI_Garage_controller, DisableAllWindows)
DUSTLINE_METHOD(UI_Garage_controller, OpenWinUpgrade)
DUSTLINE_METHOD(UI_Garage_controller, SpawnCar_Single)
DUSTLINE_METHOD(UI_Garage_controller, Click_MP_MainMenu)
DUSTLINE_METHOD(UI_Garage_controller, Click_MP)
DUSTLINE_METHOD(UI_Garage_controller, LoadMP)
DUSTLINE_METHOD(UI_Garage_controller, DisableAlertFuel)
DUSTLINE_METHOD(UI_Garage_controller, Click_NewCarSelect)
DUSTLINE_METHOD(UI_Garage_controller, Click_CheckInternet)
DUSTLINE_METHOD(UI_Garage_controller, OpenLeagueReward)
DUSTLINE_METHOD(UI_Garage_controller, SignIn)
DUSTLINE_METHOD(UI_Garage_controller, SignInCancel)
DUSTLINE_METHOD(UI_Garage_controller, SignOut)
DUSTLINE_METHOD(UI_Garage_controller, ShowUISave)
DUSTLINE_METHOD(UI_Garage_controller, FBLogin)
DUSTLINE_METHOD(UI_Garage_controller, LogOutFB)
DUSTLINE_METHOD(UI_Garage_controller, Achive)
DUSTLINE_METHOD(UI_Garage_controller, ShowLeaderBoard)
DUSTLINE_METHOD(UI_Garage_controller, Lang)
DUSTLINE_METHOD(UI_Garage_controller, Click)
DUSTLINE_METHOD(UI_Garage_controller, Exit)
DUSTLINE_METHOD(UI_Garage_controller, Click_BtnClose)
