/*
 * Shows one upgrade of the current car, with its level, price, present value and next value, and
 * sells the next level for coins or a rewarded advert. The hub's curUpg decides which of fuel,
 * winch, speed or power is meant, and the garage controller supplies the levels. Both ways of
 * buying write the new level to the progress store, have the garage controller refresh its levels
 * and then redraw through GetCurProgress. Update decides frame by frame whether the advert button
 * is offered.
 */
#include "garage/WinUpgradeController.h"

#include "core/CarSettings.h"
#include "core/Currency.h"
#include "core/Localisation.h"
#include "core/stores/ProgressStore.h"
#include "garage/GarageController.h"
#include "garage/GarageLinks.h"
#include "garage/UI_Garage_controller.h"
#include "garage/UI_Upgrades.h"
#include "online/AnalyticEvents.h"
#include "online/PlayfabController.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "shop/RewardWorking.h"
#include "shop/UI_SingleShopController.h"

#include <fmt/format.h>

#include <cmath>

namespace {
// Highest level that can be reached; at 20 both the coin button and the advert button disappear.
constexpr int kMaxLevel = 20;

std::string Localised(const std::string& key) {
  return Localisation::instance ? Localisation::instance->GetText(key) : key;
}

// Without a hub the name is empty, which IsUpgrade rejects, so nothing is shown or sold.
std::string ChosenUpgrade() {
  return UI_Garage_controller::instance ? UI_Garage_controller::instance->curUpg : std::string();
}

// These names are also the prefixes of the stored level keys, as in "fuel" plus the car's name, so
// renaming one would lose saved levels.
bool IsUpgrade(const std::string& u) { return u == "fuel" || u == "winch" || u == "speed" || u == "power"; }
}  // namespace

WinUpgradeController::WinUpgradeController() { instance = this; }

WinUpgradeController::~WinUpgradeController() {
  if (instance.Get() == this) instance = nullptr;
}

void WinUpgradeController::OnDestroy() {
  // The advert callback captures this object and must be gone before it is.
  if (advertSubscribed && RewardWorking::instance) RewardWorking::instance->AdsFinished.RemoveAll(this);
}

void WinUpgradeController::Describe(FieldVisitor& f) {
  f("adsButton", adsButton); f("level", level); f("price", price);
  f("aboutSpeed", aboutSpeed); f("aboutPower", aboutPower); f("aboutWinch", aboutWinch); f("aboutFuel", aboutFuel);
  f("panelSpeed", panelSpeed); f("panelFuel", panelFuel); f("panelPower", panelPower); f("panelWinch", panelWinch);
  f("curSpeed", curSpeed); f("upgSpeed", upgSpeed); f("curPower", curPower); f("upgPower", upgPower);
  f("curFuel", curFuel); f("upgFuel", upgFuel); f("curWinch", curWinch); f("upgWinch", upgWinch);
  f("imgUpgrade", imgUpgrade); f("speedSpr", speedSpr); f("winchSpr", winchSpr); f("fuelSpr", fuelSpr);
  f("powerSpr", powerSpr); f("name", name); f("btnBuy", btnBuy);
}

std::string WinUpgradeController::WinchPowerText(float power) { return FloatText(power) + " H"; }

void WinUpgradeController::ShowWinchPower(float power) { txt_WinchPower = WinchPowerText(power); }

// Adds 5 percent of the base per level and drops the fraction: 45 at level 1 is 47.25 and gives
// 47. The rounding step comes first, so 60 at level 1 gives 63 and not 62.
int WinUpgradeController::WholeUpgraded(double base, int lvl) {
  // In double, then to four decimals: 60 × 1.05 is 62.99999... in binary.
  const double value = base * (1.0 + 0.05 * lvl);
  return static_cast<int>(std::trunc(std::round(value * 10000.0) / 10000.0));
}

// Seven significant digits, without trailing zeros, hide float noise: 0.1f reads "0.1" and 120
// reads "120".
std::string WinUpgradeController::FloatText(float value) { return fmt::format("{:.7g}", value); }

// Returns -1 for an unknown name or when there is no garage controller; callers treat a negative
// level as nothing to show or sell.
int WinUpgradeController::LevelOf(const std::string& u) {
  GarageController* garage = GarageController::instance;
  if (garage == nullptr) return -1;
  if (u == "fuel") return garage->fuelLevel;
  if (u == "winch") return garage->winchLevel;
  if (u == "speed") return garage->speedLevel;
  if (u == "power") return garage->powerLevel;
  return -1;
}

void WinUpgradeController::OnEnable() { GetCurProgress(); }

// Redraws the whole page. It hides every description and panel first, so the page of a previously
// chosen upgrade does not stay visible beside the new one.
void WinUpgradeController::GetCurProgress() {
  CarSettings* car = CarSettings::instance;
  if (car) car->GetUpgrade();
  for (const Ref<GameObject>* panel : {&aboutSpeed, &aboutPower, &aboutWinch, &aboutFuel, &panelSpeed, &panelFuel,
                                       &panelPower, &panelWinch})
    UI_Garage_controller::SetShown(*panel, false);
  const std::string u = ChosenUpgrade();
  UI_Garage_controller::SetText(name, Localised(u));
  const int lvl = LevelOf(u);
  if (!IsUpgrade(u) || lvl < 0) return;
  const int basePrice = GarageController::instance ? GarageController::instance->basePrice : 1000;
  struct Page {
    const char* id;
    const std::string* sprite;
    Ref<GameObject>* about;
    Ref<GameObject>* panel;
    Ref<Text>* current;
    Ref<Text>* next;
    const char* unit;
  };
  // Ties each name to its sprite, widgets and unit. A new upgrade needs a row here, a name in
  // IsUpgrade, a level in LevelOf and a branch for its value below, where fuel is the final else.
  const Page pages[] = {{"speed", &speedSpr, &aboutSpeed, &panelSpeed, &curSpeed, &upgSpeed, " km/h"},
                        {"power", &powerSpr, &aboutPower, &panelPower, &curPower, &upgPower, " W"},
                        {"winch", &winchSpr, &aboutWinch, &panelWinch, &curWinch, &upgWinch, " H"},
                        {"fuel", &fuelSpr, &aboutFuel, &panelFuel, &curFuel, &upgFuel, " L"}};
  for (const Page& page : pages) {
    if (u != page.id) continue;
    if (imgUpgrade) imgUpgrade->sprite = *page.sprite;
    UI_Garage_controller::SetText(level, fmt::format("{} {}/{}", Localised("level"), lvl, kMaxLevel));
    // The price grows with the level: with a base of 1000, going from level 2 to 3 costs 3000.
    // BuyUpgrade repeats this formula, so the two must change together.
    UI_Garage_controller::SetText(price, std::to_string(basePrice * (lvl + 1)));
    UI_Garage_controller::SetShown(*page.about, true);
    UI_Garage_controller::SetShown(*page.panel, true);
    // Without car settings the base stays 0, so the present value is blank and the next one reads
    // 0.
    double base = 0;
    std::string current;
    if (car) {
      VehicleController* v = car->vehicle;
      if (u == "speed") {
        base = car->baseSpeed;
        // The live vehicle's figure is preferred; without a vehicle the value is worked out from
        // the base and the level.
        current = FloatText(v ? v->maxspeed : static_cast<float>(CarSettings::Upgraded(car->baseSpeed, lvl))) + page.unit;
      } else if (u == "power") {
        base = car->basePower;
        current = FloatText(v ? v->engineTorque : static_cast<float>(CarSettings::Upgraded(car->basePower, lvl))) + page.unit;
      } else if (u == "winch") {
        base = car->baseWinch;
        current = WinchPowerText(CarSettings::Upgraded(car->baseWinch, lvl));
      } else {
        base = car->baseFuel;
        current = " " + std::to_string(WholeUpgraded(car->baseFuel, lvl)) + page.unit;
      }
    }
    UI_Garage_controller::SetText(*page.current, current);
    // Worked out from the base, not from the value shown beside it: base 100 at level 2 gives 115
    // as the next value.
    UI_Garage_controller::SetText(*page.next, " " + std::to_string(WholeUpgraded(base, lvl + 1)) + page.unit);
  }
  UI_Garage_controller::SetShown(btnBuy, lvl < kMaxLevel);
}

// One running count for all upgrades and cars, raised by coin and advert upgrades alike.
void WinUpgradeController::PlusUpgradeTask() {
  ProgressStore::SetInt("upgradeTaskprogress", ProgressStore::GetInt("upgradeTaskprogress", 0) + 1);
  ProgressStore::Save();
}

void WinUpgradeController::BuyUpgrade() {
  GarageLinks::PlaySound("click");
  const std::string u = ChosenUpgrade();
  const int lvl = LevelOf(u);
  UI_Garage_controller* hub = UI_Garage_controller::instance;
  CarSettings* car = CarSettings::instance;
  // A level of 0 or more also proves that the garage controller exists, because LevelOf gives -1
  // without one; the next line relies on that.
  if (IsUpgrade(u) && lvl >= 0 && lvl < kMaxLevel && hub && car) {
    const int cost = GarageController::instance->basePrice * (lvl + 1);
    // Buy both checks and takes the coins, so the level is stored only after it succeeds; a
    // refusal leads to the coin shop.
    if (hub->Buy(cost)) {
      if (AnalyticEvents::instance) AnalyticEvents::instance->Coins(cost, "", "upgrade_" + u);
      ProgressStore::SetInt(u + car->name, lvl + 1);
      PlusUpgradeTask();
    } else if (UI_SingleShopController* shop = UI_SingleShopController::instance) {
      shop->OpenMainWindow();
      shop->OpenWindow("coins");
    }
  }
  ProgressStore::Save();
  // The page takes its level from the garage controller and not from the store, so the controller
  // is refreshed before the redraw.
  if (GarageController::instance) GarageController::instance->GetUpgrade();
  GetCurProgress();
}

void WinUpgradeController::BuyUpgradeAds() {
  RewardWorking* ads = RewardWorking::instance;
  if (ads == nullptr) return;
  // The placement carries the upgrade's name, for example "rew_pve_upgrade_fuel".
  ads->Placement = "rew_pve_upgrade_" + ChosenUpgrade();
  GarageLinks::PlaySound("click");
  // One subscription however often the button is tapped before the advert pays.
  ads->AdsFinished.Remove(this, "UpgradeAds");
  ads->AdsFinished.Add(this, "UpgradeAds", [this] { UpgradeAds(); });
  advertSubscribed = true;
  ads->RewardedAds();
}

// Runs when the advert pays and raises the level by one without touching coins. Unsubscribing
// comes first, because adverts started by other windows fire the same event and would grant
// another level.
void WinUpgradeController::UpgradeAds() {
  if (RewardWorking::instance) RewardWorking::instance->AdsFinished.Remove(this, "UpgradeAds");
  advertSubscribed = false;
  const std::string u = ChosenUpgrade();
  const int lvl = LevelOf(u);
  if (IsUpgrade(u) && lvl >= 0 && lvl < kMaxLevel && CarSettings::instance) {
    ProgressStore::SetInt(u + CarSettings::instance->name, lvl + 1);
    ProgressStore::Save();
  }
  PlusUpgradeTask();
  if (GarageController::instance) GarageController::instance->GetUpgrade();
  GetCurProgress();
}

// Polled because advert readiness and the chosen upgrade can change while the window is open. The
// button needs a ready advert, the limiter's consent and a level from 0 to 19.
void WinUpgradeController::Update() {
  const int lvl = LevelOf(ChosenUpgrade());
  const bool ready = RewardWorking::instance && RewardWorking::instance->GetReadyAds();
  UI_Garage_controller::SetShown(adsButton, ready && UI_Upgrades::IsCanADUpgrade() && lvl >= 0 && lvl < kMaxLevel);
}

DUSTLINE_COMPONENT(WinUpgradeController)
DUSTLINE_METHOD(WinUpgradeController, BuyUpgrade)
DUSTLINE_METHOD(WinUpgradeController, BuyUpgradeAds)
