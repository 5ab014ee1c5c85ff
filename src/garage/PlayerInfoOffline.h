#pragma once
// The snapshot of the single-player cars available to the player, and the car
// that became available since: the garage announces it once in the new-car popup.
// Static; the snapshot and the pending car survive scene loads, so a car found at
// the end of a run is announced when the menu is back.

#include <functional>
#include <string>
#include <vector>

class PlayerInfoOffline {
 public:
  PlayerInfoOffline() = delete;

  // One catalogue car as the snapshot sees it.
  struct CatalogueCar {
    std::string templateName;
    int price = 0;  // experience needed
    bool bySpecialRoad = false;  // a timed or offer car: experience never makes it available
  };

  // --- where the catalogue comes from: these when set (tests, tools), else the
  // car catalogue service and the player's car settings ---
  // The single-player cars in catalogue order.
  static std::function<std::vector<CatalogueCar>()> catalogue;
  // Template names of the catalogue's opened cars.
  static std::function<std::vector<std::string>()> openedCars;
  // Template name of the vehicle controller's current car; absent or "": no player car.
  static std::function<std::string()> currentPlayerCar;

  // --- state ---
  static std::vector<std::string> cars;  // the snapshot
  static bool isInit;
  static std::string carNew;  // template name of the car waiting to be announced; "" for none

  // Takes a new snapshot of the cars available now.
  static void Setup();
  // The most expensive car that became available since the snapshot; "" for none.
  static std::string CheckNewCar();
  // Catalogue index of a template name; 0 when absent.
  static int GetCarID(const std::string& templateName);
  // Announces a newly available car in the hub's popup.
  static void TryViewNewCar();
  // Shows the hub's new-car popup filled with the car of this template name.
  static void ShowNewCarWindow(const std::string& templateName);
  // Back to program start.
  static void Reset();

 private:
  static bool IsAvailable(const CatalogueCar& car, const std::vector<std::string>& opened, int exp);
  // The owned flag, or enough experience for an ordinary car.
  static bool IsReached(const CatalogueCar& car, int exp);
};
