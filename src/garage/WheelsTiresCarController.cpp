/*
 * Puts a wheel object on each mount point of a car and shows the disk and tyre stored for that
 * car. Start reads the two indexes and Dress creates and orients one wheel, keeping its DiskTire
 * in the dressed list. Catalogue, Dressed and ShowOnWheels work from that list, so they find
 * nothing until Start has run.
 */
#include "garage/WheelsTiresCarController.h"

#include "core/stores/ProgressStore.h"
#include "garage/DiskTire.h"
#include "platform/log.h"

void WheelsTiresCarController::Describe(FieldVisitor& f) {
  f("wheels", wheels);
  f("wheelsLeft", wheelsLeft);
  f("wheel", wheel);
  f("s", s);
}

std::string WheelsTiresCarController::KeyPrefix() const { return gameObject->name; }

// With 5 models a stored 7 is logged and becomes 0. Callers must rule out an empty list, for which
// even 0 is no valid index.
int WheelsTiresCarController::IndexWithin(int stored, int count, const std::string& key) {
  if (stored >= 0 && stored < count) return stored;
  Log::Warning("WheelsTiresCarController: stored {} = {} is outside 0..{}; showing 0", key, stored, count - 1);
  return 0;
}

void WheelsTiresCarController::Start() {
  instance = this;
  const std::string c = KeyPrefix();
  const int d = ProgressStore::GetInt(c + "disk", 0);
  const int t = ProgressStore::GetInt(c + "tire", 0);
  dressed.clear();
  // The two sides get opposite yaw, so the same template faces outward on both.
  for (const Ref<Transform>& mount : wheels) Dress(mount.Get(), -90, d, t);
  for (const Ref<Transform>& mount : wheelsLeft) Dress(mount.Get(), 90, d, t);
}

void WheelsTiresCarController::Dress(Transform* mount, float yaw, int disk, int tire) {
  if (mount == nullptr) return;
  GameObject* made = Object::Instantiate(wheel, mount->Position(), mount->Rotation(), mount);
  if (made == nullptr) {
    Log::Error("WheelsTiresCarController {}: wheel template \"{}\" did not load", gameObject->name, wheel);
    return;
  }
  // Set as local values, so the turn and scale are relative to the mount point.
  made->transform->SetLocalEulerAngles({0, yaw, 0});
  made->transform->SetLocalScale({s, s, s});
  DiskTire* models = made->GetComponent<DiskTire>();
  if (models == nullptr) {
    Log::Error("WheelsTiresCarController {}: wheel template \"{}\" has no DiskTire", gameObject->name, wheel);
    return;
  }
  // Wheels without a DiskTire do not get this far, so later previews pass them by.
  dressed.emplace_back(models);
  const std::string c = KeyPrefix();
  if (!models->disks.empty())
    models->ShowDisk(IndexWithin(disk, static_cast<int>(models->disks.size()), c + "disk"));
  if (!models->tires.empty())
    models->ShowTire(IndexWithin(tire, static_cast<int>(models->tires.size()), c + "tire"));
}

DiskTire* WheelsTiresCarController::Catalogue() const {
  // Entries can go null when a wheel is destroyed, hence the search for the first live one; the
  // result is null if there is none.
  for (const Ref<DiskTire>& w : dressed)
    if (w) return w.Get();
  return nullptr;
}

std::vector<DiskTire*> WheelsTiresCarController::Dressed() const {
  std::vector<DiskTire*> out;
  for (const Ref<DiskTire>& w : dressed)
    if (w) out.push_back(w.Get());
  return out;
}

void WheelsTiresCarController::ShowOnWheels(int type, int index) {
  for (DiskTire* w : Dressed()) {
    // A type other than 0 means tyre. The index is passed on unchecked, so it must already fit the
    // lists.
    if (type == 0) w->ShowDisk(index);
    else w->ShowTire(index);
  }
}

DUSTLINE_COMPONENT(WheelsTiresCarController)
