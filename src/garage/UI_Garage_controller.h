#pragma once
// The menu hub of the "menu" scene: the top bar with the single-player money,
// experience and fuel, the multiplayer labels, the hub's windows and the advert
// block panel. It holds the single-player money and experience as mirrors while
// it exists; every writer keeps them equal to the stored "money" and "exp".
// Registered in `instance` while the "menu" scene is loaded, absent elsewhere.

#include "platform/engine.h"
#include <map>
#include <string>

class UI_Garage_controller : public Component {
 public:
  static inline Ref<UI_Garage_controller> instance;

  UI_Garage_controller();
  ~UI_Garage_controller() override;
  UI_Garage_controller(const UI_Garage_controller&) = delete;
  UI_Garage_controller& operator=(const UI_Garage_controller&) = delete;

  // --- mirrors of the single-player currencies ---
  int exp = 0;
  int money = 0;

  // --- top bar texts as the player sees them ---
  std::string expText;
  std::string moneyText;
  std::string fuelText;    // single-player fuel: "9/10 +1 (29:59)"
  std::string mpFuelText;  // the multiplayer pool's label ("mp_fuel"), same form
  bool isCanFuelTimer = false;  // the fuel labels' 3 s pause is over
  float timerCanFuelTimer = 0;
  std::string mpGoldText;
  std::string mpMoneyText;

  // --- panels ---
  bool rewardedBlockShown = false;  // the advert block panel
  bool winNewCarShown = false;      // the new-car popup
  bool btnStuffShown = false;       // the free-stuff button
  std::string newCarName;           // template name of the car the popup shows

  // --- feature gates ---
  // One feature that opens when every location up to its gate location is finished.
  struct FeatureGate {
    std::string location;          // gate location id (scene data)
    std::string pointerLocation;   // "" for a feature without a one-time pointer
    std::string pointerFlag;       // progress-store flag set when the pointer is first shown
    bool openShown = false;
    bool closedShown = true;
    bool pointerShown = false;
  };
  // "CarTime", "Task", "DailyMode", "FreeStuff", "Leagues", "MP".
  std::map<std::string, FeatureGate> gates;
  bool btnPlayMPOpenShown = false;  // the multiplayer unlock offer
  bool winAccessCloseShown = false;
  std::string txt_WinCloseFunc;
  int checkNum = 0;
  float checkTimer = -1;  // seconds to the next CheckCloseBtns; below 0: none pending

  // Evaluates the six gates and the pointers; nothing without the locations service.
  void SetupCloseBtns();
  // Waits (up to four retries a second apart) for the locations, then SetupCloseBtns.
  void CheckCloseBtns();
  // The 1-based number of the gate's location; 0 for an unknown gate or without the service.
  int GetNumLocationForUnblock(const std::string& gateId) const;
  void Click_BtnClose(const std::string& gateId);
  // The fuel labels, each frame once the player data are loaded and outside the 3 s pauses.
  void UpdateFuelLabels(float deltaTime);
  // Once per frame: the fuel labels and the pending CheckCloseBtns retry.
  void Tick(float deltaTime);
  void Update() override;

  // Fills the mirrors from the store (the hub's wake-up).
  void LoadMirrors();
  // Writes PlayerInfo gold and money into the multiplayer labels.
  void UpdateMPText();

  // The multiplayer car just completed by blueprints, when the hub starts.
  bool winNewCarMPShown = false;
  std::string newCarMPName;
  std::string newCarMPIcon;
  void Start() override;
  // A player with more than 150000 experience has earned the collector achievement.
  void Awake() override;
  // Makes the popup's car the current multiplayer car and stores it.
  void Click_NewCarSelect();

  // Opens the new-car popup for a car template.
  void ShowNewCar(const std::string& templateName);

  // --- adverts ---
  void BeginAds();
  void EndAds();
};
