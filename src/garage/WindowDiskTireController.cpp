/*
 * Fills two lists with one item per disk and per tyre of the garage car's catalogue. Opening the
 * window leads to Rebuild, which empties both lists, looks up the car and its DiskTire, and calls
 * Fill once per kind. Fill copies the item template, writes index, type and price into each cell,
 * and asks the cell itself whether it is owned. Nothing is kept between openings, so the lists
 * follow the car that is current at that moment.
 */
#include "garage/WindowDiskTireController.h"

#include "core/stores/ProgressStore.h"
#include "garage/DiskTire.h"
#include "garage/ItemListWheelsTires.h"
#include "garage/UI_Garage_controller.h"
#include "garage/WheelsTiresCarController.h"
#include "platform/log.h"
#include "platform/ui.h"

namespace {
// Works on a copy of the children, since detaching them changes the parent's own list during the
// loop.
void Clear(GameObject* list) {
  if (list == nullptr) return;
  // Out of the list at once, so the new items' names are the only ones under it.
  std::vector<Transform*> old = list->transform->Children();
  for (Transform* child : old) {
    child->SetParent(nullptr, false);
    Object::Destroy(child->gameObject);
  }
}
}  // namespace

void WindowDiskTireController::Describe(FieldVisitor& f) {
  f("item", item);
  f("listDisk", listDisk);
  f("listTires", listTires);
}

void WindowDiskTireController::OnEnable() { Rebuild(); }

void WindowDiskTireController::Rebuild() {
  // Both lists are cleared before the car is looked up, so the early return below leaves no items
  // of an earlier car.
  Clear(listDisk.Get());
  Clear(listTires.Get());
  WheelsTiresCarController* car = WheelsTiresCarController::instance.Get();
  DiskTire* d = car != nullptr ? car->Catalogue() : nullptr;
  if (d == nullptr) return;  // no dressed car in the scene: the window stays empty
  if (!d->disks.empty()) UI_Garage_controller::SetShown(listDisk, true);
  Fill(listDisk.Get(), 0, static_cast<int>(d->disks.size()), 1500);
  if (d->tires.empty()) {
    UI_Garage_controller::SetShown(listTires, false);
    return;
  }
  UI_Garage_controller::SetShown(listTires, true);
  Fill(listTires.Get(), 1, static_cast<int>(d->tires.size()), 1000);
}

// Relies on Rebuild having found the car and its catalogue; only the list itself may be null here.
void WindowDiskTireController::Fill(GameObject* list, int type, int n, int step) {
  WheelsTiresCarController* car = WheelsTiresCarController::instance.Get();
  DiskTire* d = car->Catalogue();
  if (list == nullptr) return;
  const std::string c = car->KeyPrefix();
  for (int i = 0; i < n; ++i) {
    GameObject* made = Object::Instantiate(item, list->transform);
    ItemListWheelsTires* cell = made != nullptr ? made->GetComponent<ItemListWheelsTires>() : nullptr;
    if (cell == nullptr) {
      // Stops the whole list at the first bad item: every further copy would come from the same
      // template and fail alike.
      Log::Error("WindowDiskTireController: the item template \"{}\" has no ItemListWheelsTires", item);
      if (made != nullptr) Object::Destroy(made);
      return;
    }
    made->name = (type == 0 ? "disk_" : "tire_") + std::to_string(i);
    cell->count = i;
    cell->type = type;
    // The third item (i = 2) costs 3 × 1500 = 4500 as a disk and 3 × 1000 = 3000 as a tyre.
    cell->price = (i + 1) * step;
    if (cell->icon) cell->icon->sprite = type == 0 ? d->IconDisk(i) : d->IconTire(i);
    UI_Garage_controller::SetText(cell->priceText, std::to_string(cell->price));
    Log::Debug("{}", cell->FlagKey(c));
    UI_Garage_controller::SetShown(cell->buttonBuy, !cell->Owned(c));
  }
}

DUSTLINE_COMPONENT(WindowDiskTireController)
