#pragma once
// Every call the career makes into the other subsystems, in one place. Each one
// checks that the service it needs exists (most may be absent: in tests, in a
// headless job, or in a scene without a hub) and takes the stated fallback.

#include <functional>
#include <string>

class AreaInfo;
class LocationInfo;

class CareerLinks {
 public:
  // --- connectivity and the offline allowance ---
  static bool IsInternet();                 // reachability verdict; false without the checker
  static int AdRating();                    // offline-play allowance; its stored value without the service
  // Hands a Play press to the reachability check, which copies its verdict into
  // `setFlag` and calls `pressAgain`; false when there is no checker.
  static bool CheckInternetFromPlay(std::function<void(bool)> setFlag, std::function<void()> pressAgain);
  static bool IsDisableAds();               // the no-ads product is owned

  // --- fuel tickets ---
  static bool FuelTicketsInUse();           // single-player tickets gate location runs
  static int FuelSingle();
  static void SpendFuelTicket();

  // --- the car ---
  // Settings name of the car shown in the garage; without one the stored
  // "curCarName"; "" when neither exists.
  static std::string GarageCarSettingsName();
  static int CatalogueIndexOfSettingsName(const std::string& settingsName);  // last match; 0 for none
  static std::string GarageCarTemplateName();  // template name of the garage's current car
  static bool IsKnownCar(const std::string& templateName);  // true without a catalogue
  static std::string CarDisplayName(const std::string& templateName);

  // --- hub windows ---
  static void ShowNoInternetWindow();
  static void ShowLoadingWindow();
  static bool HasBonusService();
  static void ShowBonusWindow();
  static void RefreshHubGates();
  static void SetHubMoney(int money);
  static void OpenCoinsShop();
  // Rebuilds the locations window when it is shown and not building already.
  static void RefreshLocationsWindow();
  static void ShowLocationCarInfo(const std::string& carIcon);  // the hub's reward-car window
  static void ShowDailyLoadingWindow();                          // shown just before a location loads
  // The old-level panels: the loading window with picture `screen` (1..5), and
  // the buy-all-levels control.
  static void ShowLevelLoading(int screen);
  static void HideLevelLoading();
  static void HideBuyLevels();

  // --- texts ---
  static std::string Localised(const std::string& key);  // the key itself without localisation
  static void PlayClick();                                // the interface click sound

  // --- run screens, league, weather ---
  static void ShowEndOfLocationAd();
  static void MarkRatedRun(const std::string& sceneName);  // when leagues are reachable
  static void ApplyLocationWeather(int weather);
  static void LoadScene(const std::string& sceneName);

  // --- save and analytics ---
  static void PushSave();
  static void ReportLocation(const std::string& locationId, const std::string& status, int stars);
  static void ReportFirstFinish(const LocationInfo& info);
  static void ReportAreaPurchase(const AreaInfo& area);
  static void ReportLocationPurchase(const LocationInfo& location);
  static void ReportOldLevelPurchase(int price, const std::string& sceneName);
  static void ReportAllWorld();    // every old level open
  static void ReportDiscoverer();  // the second old level opened or played
};
