#pragma once
// Every call the multiplayer menus make into the showroom's race car, the hub's
// shop tabs and the offers, in one place. Each checks that what it needs exists
// and otherwise takes the stated fallback with a debug line.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"

class ColorData;
class FlagData;
class MP_Car;

class MPMenuLinks {
 public:
  // --- the showroom's multiplayer car ---
  // The showroom's race car, else the race car of the vehicle being driven; none when neither exists.
  static MP_Car* ShowroomCar();
  // The car shows its record's look again; `reload` reads the record from the store first.
  static void CarSetupCar(MP_Car* car, const std::string& text, bool reload);
  // A flag or colour previewed on the car; none hides the flag or gives the default paint.
  static void CarSetupFlag(MP_Car* car, const std::shared_ptr<FlagData>& flag);
  static void CarSetupColor(MP_Car* car, const std::shared_ptr<ColorData>& color);

  // --- the hub ---
  // The hub's shop window on its money tab (gold false) or its gold tab.
  static void OpenShopTab(bool gold);
  // The single-player shop on its coins tab.
  static void OpenSingleShopCoins();

  // --- list windows, rebuilt whole on every change ---
  // An item from `templateName` under `parent` at local scale 1 and position 0,
  // named `name`; none (logged) when the template is missing.
  static GameObject* MakeItem(const std::string& templateName, Transform* parent, const std::string& name);
  // Takes the items out of their list at once (so their names free up and taps
  // on them stop) and destroys them at the end of the frame.
  static void DropItem(GameObject* item);
  template <class T>
  static void DropItems(std::vector<T>& items) {
    for (T& item : items)
      if (item) DropItem(ItemObject(item.Get()));
    items.clear();
  }

  // --- driver figures ---
  // A driver figure from its template at `at`, its animator's "AnimationID" set;
  // none (one log line) when the template is missing.
  static GameObject* SpawnFigure(const std::string& templateName, const Transform* at, int animationId);

 private:
  static GameObject* ItemObject(GameObject* item) { return item; }
  static GameObject* ItemObject(Component* item) { return item != nullptr ? item->gameObject : nullptr; }
};
