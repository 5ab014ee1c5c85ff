#pragma once
// The menu hub of the "menu" scene: the screen the game returns to after every
// run and race. It holds the hub's windows and closes them all on request, shows
// the top bar (single-player money, experience, record, distance, multiplayer
// gold and money, both fuel pools with their timers), the assembly button, the
// multiplayer entry, the account buttons and the feature gates, and it keeps the
// mirrors of the single-player money and experience that every money change in
// the menu goes through. Registered in `instance` from its wake, before anything
// else in the scene starts; absent outside the "menu" scene.

#include "platform/engine.h"
#include "platform/ui.h"

#include <string>
#include <vector>

class UI_Garage_controller : public Component {
 public:
  static inline Ref<UI_Garage_controller> instance;

  UI_Garage_controller();
  ~UI_Garage_controller() override;
  UI_Garage_controller(const UI_Garage_controller&) = delete;
  UI_Garage_controller& operator=(const UI_Garage_controller&) = delete;
  void Describe(FieldVisitor& f) override;

  // --- upgrade panel (filled by the showroom) ---
  Ref<Text> fuelLevel, winchLevel, speedLevel, powerLevel;
  Ref<Image> fuelProgress, winchProgress, speedProgress, powerProgress;
  Ref<Text> fuelPrice, winchPrice, speedPrice, powerPrice;
  Ref<Text> carName, priceCar, price, textPriceMaps;
  Ref<GameObject> lockCar, panelUpg, btnPlay;

  // --- multiplayer new-car notice ---
  Ref<GameObject> newCar;
  Ref<Text> newCar_carName;
  Ref<Image> newCar_carIcon;

  // --- timed car assembly button ---
  Ref<GameObject> btnCarTime, btnCarTime_CraftCar, btnCarTime_GetCar, btnCarTime_WaitCraftCar, btnCarTime_WaitGetCar;
  Ref<Text> btnCarTime_Timer;

  // --- windows ---
  Ref<GameObject> winBonus, winNoInet, winNoInet_Wait, winNoInet_Warning, winUpgrade, winUpgradeCar, winColor, winMain,
      winCars, winCarTime, winLevels, winLoad, winLoadDailyMode, win_Areas, win_Areas2, winShop, winShopGold,
      winShopMoney, winRate, winMPv2, winHead, winNeedLoginGPS, winDailyMode, winDailyRewards, winRouletteDR,
      winLogin, winLoginError, winNewVersion, winMP_ModesGame, win_NewCar, win_RepairCar, win_Stuff,
      win_LocationCarInfo, winLoginFB, winLeague, winAccessClose;
  Ref<Image> img_LocationCarInfo;
  Ref<GameObject> noMoney, loadScreens;
  // Every window DisableAllWindows hides: the scene's own first, then the 30 of the hub.
  std::vector<Ref<GameObject>> wins;

  // --- top bar ---
  Ref<Text> moneyText, expText, fuelText, recordText, sumDistance;
  Ref<Text> mp_gold, mp_money, mp_fuel;

  // --- mirrors: the single-player money, experience and old-level record as last
  // read or written by the menu; 0 until the hub wakes ---
  int money = 0;
  int exp = 0;
  int record = 0;

  Ref<GameObject> waitCar;  // loading overlay while the player data load

  // --- account and links ---
  Ref<GameObject> btnDisableAds, buyedAds, btnUnlockMaps, btnSignIn, btnSignOut, btnSignInGameCenter, btnLoginGPS,
      btnLoginGameCenter, btnLogin, btnFBConnect, btnBuyLevels, btnGetFreeUpgradeMoney, btnPlayMPOpen, rewardedBlock,
      btnBeginOffer, btn_delete, vk_subMoney, vk, fb_rewardUI;
  Ref<Text> playerIdText;  // the player's backend id

  // --- pending logins: a sign-in started from multiplayer, the sign-in button or the league ---
  bool isNeedLoginForMP = false;
  bool isNeedLogin = false;
  bool isNeedLoginForLeague = false;

  // --- multiplayer ---
  Ref<GameObject> alertFuel, alertDisconnect, alertConnect;

  // --- timers ---
  float timerCarTime = 0;         // the 1 s assembly-button refresh
  bool isCanFuelTimer = false;    // the fuel labels may be written
  float timerCanFuelTimer = 0;    // the 3 s fuel-label pause

  // --- upgrade window ---
  std::string curUpg;  // "fuel", "winch", "speed", "power" or "color"
  Ref<Panel> upgAnim;

  // --- leagues ---
  Ref<GameObject> newLevel, newLeague, leagueReward, btnLeague, btnLeagueTutorial;

  // --- feature gates ---
  Ref<GameObject> btnCarTimeTutorial, btnFreeStuffTutorial, btnDMTutorial, btnMPTutorial, btnStuff;
  int checkNum = 0;
  std::string location_CarTime, location_Task, location_DailyMode, location_FreeStuff, location_Leagues, location_MP;
  Ref<GameObject> btnOpen_CarTime, btnOpen_Task, btnOpen_DailyMode, btnOpen_FreeStuff, btnOpen_Leagues, btnOpen_MP;
  Ref<GameObject> btnClose_CarTime, btnClose_Task, btnClose_DailyMode, btnClose_FreeStuff, btnClose_Leagues,
      btnClose_MP;
  Ref<Text> txt_WinCloseFunc;
  std::string location_Leagues_Tutorial, location_CarTime_Tutorial, location_FreeStuff_Tutorial,
      location_DM_Tutorial, location_MP_Tutorial;

  // --- lifecycle ---
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  // The frame steps with an explicit frame time (fuel pause, assembly button, labels).
  void Tick(float deltaTime);

  // --- windows ---
  void DisableAllWindows();
  void OpenWinUpgrade(const std::string& upgr);
  // The menu's one single-player spending check; pushing the save is the caller's.
  bool Buy(int priceToPay);
  // Sets a mirror and its top-bar label together.
  void SetMoneyMirror(int value);
  void SetExpMirror(int value);
  void UpdateMPText();
  void SpawnCar_Single();

  // --- multiplayer ---
  void Click_MP_MainMenu();
  void Click_MM_MP();
  void Click_MP();
  bool ConsumFuel();
  void LoadMP();
  void ViewDisconnect();
  void DisableAlertDisconnect();
  void DisableAlertFuel();
  void Click_NewCarSelect();
  void Click_CheckInternet();

  // --- leagues ---
  void CheckNewLeague();
  void OpenLeagueReward();

  // --- account ---
  void SignIn();
  void SignInCancel();
  void SignOut();
  void ShowUISave();
  void FBLogin();
  void LogOutFB();
  void Achive();
  void ShowLeaderBoard();
  void Lang();
  void Click();
  void Exit();

  // --- feature gates ---
  // The six gates, evaluated from the location progress; nothing without the locations service.
  void SetupCloseBtns();
  // Waits (four retries a second apart) for the location progress, then SetupCloseBtns.
  void CheckCloseBtns();
  // The 1-based position of the gate's location; list length + 1 for a location not in the list.
  int GetNumLocationForUnblock(const std::string& gateId) const;
  void Click_BtnClose(const std::string& gateId);

  // --- adverts ---
  void BeginAds();
  void EndAds();  // the overlay goes 0.2 s later ("PanelOff")
  void PanelOff();

  // --- hub rewards, links and store buttons (UI_Garage_controllerRewards.cpp) ---
  // Addresses opened by the links and social pages, and the support mail.
  std::string urlStorePage, urlOurGames, urlPrivacy, urlVk, urlFb, urlInst, supportMail;
  void FreeMoney();
  void FreeMoneyWinNoMoney();
  void GetFreeMoney();
  void GetFreeMoneyUpg();
  void Get4k();
  void CheckGreeMoney();
  void Click_AD_Fuel();
  void ADReward();
  void Click_AD_FuelSingle();
  void ADRewardSingle();
  void Click_ShowAdsArea();
  void adint();
  void OpenSocial(const std::string& id);
  void Rate();
  void NoRate();
  void Privacy();
  void OurGames();
  void WriteLetter();
  // Percent-escapes all but the unreserved characters, then "+" becomes "%20".
  static std::string MyEscapeURL(const std::string& text);
  // The mail WriteLetter opens, for a given device model, system and player id.
  std::string LetterAddress(const std::string& model, const std::string& os, const std::string& playerId) const;
  void Buy();  // the off-road car pack "CARS"
  void BuyUnlockMaps();
  void BuyDisableAds();
  void Restore();
  void SetPrice();

  // --- helpers for the hub's widgets (absent widgets are skipped) ---
  static void SetText(const Ref<Text>& label, const std::string& value);
  static void SetShown(const Ref<GameObject>& object, bool shown);
  static bool IsShown(const Ref<GameObject>& object);

 private:
  struct Gate {
    const char* id;
    std::string UI_Garage_controller::*location;
    Ref<GameObject> UI_Garage_controller::*open;
    Ref<GameObject> UI_Garage_controller::*closed;
    std::string UI_Garage_controller::*pointerLocation;  // nullptr: no pointer of the hub's own
    const char* pointerFlag;
    Ref<GameObject> UI_Garage_controller::*pointer;
  };
  static const std::vector<Gate>& Gates();
  static const Gate* FindGate(const std::string& id);
  void BuildWindowList();
  void UpdateFuelLabels();
  void UpdateCarTimeButton();
};
