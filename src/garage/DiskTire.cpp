/*
 * Every switch walks the whole name list, turning on the child at the chosen index and turning off
 * the rest, so disks and tyres can share one routine.
 */
#include "garage/DiskTire.h"

#include "platform/log.h"

#include <fmt/format.h>

namespace {
std::string At(const std::vector<std::string>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)] : std::string();
}
}  // namespace

void DiskTire::Describe(FieldVisitor& f) {
  f("disks", disks);
  f("tires", tires);
  f("iconsDisks", iconsDisks);
  f("iconsTires", iconsTires);
}

void DiskTire::CheckContent(const std::function<void(const std::string&)>& report) {
  // Only a shortage is reported; surplus icons pass.
  if (iconsDisks.size() < disks.size())
    report(fmt::format("wheels {}: {} disks but {} icons", gameObject->name, disks.size(), iconsDisks.size()));
  if (iconsTires.size() < tires.size())
    report(fmt::format("wheels {}: {} tyres but {} icons", gameObject->name, tires.size(), iconsTires.size()));
}

void DiskTire::ShowDisk(int index) { Show(disks, index, "disk"); }
void DiskTire::ShowTire(int index) { Show(tires, index, "tyre"); }
std::string DiskTire::IconDisk(int index) const { return At(iconsDisks, index); }
std::string DiskTire::IconTire(int index) const { return At(iconsTires, index); }

void DiskTire::Show(const std::vector<std::string>& models, int index, const char* kind) {
  // Rejected before the loop, because a bad index would match no entry and so hide every listed
  // model.
  if (index < 0 || index >= static_cast<int>(models.size())) {
    Log::Warning("DiskTire {}: no {} {} to show", gameObject->name, kind, index);
    return;
  }
  for (size_t i = 0; i < models.size(); ++i) {
    Transform* child = transform->Find(models[i]);
    if (child == nullptr) {
      Log::Warning("DiskTire {}: no model child {}", gameObject->name, models[i]);
      // A missing child is skipped so the others still switch; if it was the chosen one, no listed
      // model stays visible.
      continue;
    }
    child->gameObject->SetActive(static_cast<int>(i) == index);
  }
}

DUSTLINE_COMPONENT(DiskTire)
