/*
 * Gives the multiplayer menus static calls into the showroom's race car, the hub's shop windows,
 * the list items and the driver figures. No state is kept here: targets are looked up afresh
 * through other controllers' instances, and the one thing written back is the car remembered in
 * GarageController. MakeItem and DropItem form a pair, one filling a list and the other emptying
 * it.
 */
#include "multiplayer/MPMenuLinks.h"

#include "core/ColorData.h"
#include "core/FlagData.h"
#include "garage/GarageController.h"
#include "garage/UI_Garage_controller.h"
#include "multiplayer/MP_Car.h"
#include "platform/engine/ContentLoader.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/vehicle/VehicleController.h"
#include "shop/UI_SingleShopController.h"


MP_Car* MPMenuLinks::ShowroomCar() {
  GarageController* garage = GarageController::instance;
  // The garage's remembered car wins even while another vehicle is being driven.
  if (garage != nullptr && garage->mp_car) return garage->mp_car.Get();
  VehicleController* driven = VehicleController::current.Get();
  if (driven == nullptr || driven->gameObject == nullptr) return nullptr;
  MP_Car* car = driven->gameObject->GetComponentInChildren<MP_Car>(true);
  // Storing the car lets the next call return at the first check instead of searching again.
  // Without a garage the search runs on every call.
  if (car != nullptr && garage != nullptr) garage->mp_car = car;
  return car;
}

// The showroom copy of the race car shows the menu's flag and paint at once.
void MPMenuLinks::CarSetupCar(MP_Car* car, const std::string& text, bool reload) {
  if (car != nullptr) car->SetupCar(text, reload);
}

void MPMenuLinks::CarSetupFlag(MP_Car* car, const std::shared_ptr<FlagData>& flag) {
  if (car != nullptr) car->SetupFlag(flag);
}

void MPMenuLinks::CarSetupColor(MP_Car* car, const std::shared_ptr<ColorData>& color) {
  // A raw pointer is enough: SetupColor reads the colour during the call and does not keep it.
  if (car != nullptr) car->SetupColor(color.get());
}

void MPMenuLinks::OpenShopTab(bool gold) {
  UI_Garage_controller* hub = UI_Garage_controller::instance;
  if (hub == nullptr) {
    Log::Debug("MPMenuLinks: no hub; no shop to open");
    return;
  }
  UI_Garage_controller::SetShown(hub->winShop, true);
  // Both tabs are set on every call, so switching never leaves the previous one open: gold true
  // hides the money tab and shows the gold one.
  UI_Garage_controller::SetShown(hub->winShopMoney, !gold);
  UI_Garage_controller::SetShown(hub->winShopGold, gold);
}

void MPMenuLinks::OpenSingleShopCoins() {
  UI_SingleShopController* shop = UI_SingleShopController::instance;
  if (shop == nullptr) {
    Log::Debug("MPMenuLinks: no single-player shop to open");
    return;
  }
  shop->OpenMainWindow();
  shop->OpenWindow("coins");
}

GameObject* MPMenuLinks::SpawnFigure(const std::string& templateName, const Transform* at, int animationId) {
  if (templateName.empty() || !ContentLoader::TemplateExists(templateName)) {
    Log::Warning("MPMenuLinks: driver model \"{}\" is missing; no figure shown", templateName);
    return nullptr;
  }
  // Without a place to stand, the figure appears unrotated at the world's origin.
  const Vector3 position = at != nullptr ? at->Position() : Vector3::Zero();
  const Quaternion rotation = at != nullptr ? at->Rotation() : Quaternion::Identity();
  GameObject* figure = ContentLoader::InstantiateTemplate(templateName, &position, &rotation, nullptr);
  if (figure == nullptr) return nullptr;
  // The animator is optional; a figure without one is still returned, just with no animation
  // chosen.
  if (Animator* animator = figure->GetComponentInChildren<Animator>(true)) animator->SetInteger("AnimationID", animationId);
  return figure;
}

GameObject* MPMenuLinks::MakeItem(const std::string& templateName, Transform* parent, const std::string& name) {
  const Vector3 origin = Vector3::Zero();
  GameObject* item = ContentLoader::InstantiateTemplate(templateName, &origin, nullptr, parent);
  if (item == nullptr) {
    Log::Error("MPMenuLinks: list item template \"{}\" did not load", templateName);
    return nullptr;
  }
  // Scale and position are set once the item has its parent, so they count relative to the list
  // and replace whatever the template carried.
  item->transform->SetLocalScale(Vector3::One());
  item->transform->SetLocalPosition(Vector3::Zero());
  item->name = name;
  return item;
}

void MPMenuLinks::DropItem(GameObject* item) {
  if (item == nullptr) return;
  item->SetActive(false);
  item->transform->SetParent(nullptr, false);
  Object::Destroy(item);
}
