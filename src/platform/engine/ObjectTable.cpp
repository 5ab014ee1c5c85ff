#include "platform/engine/Ref.h"

ObjectId ObjectTable::Add(Object* object) {
  uint32_t index;
  if (!freeSlots.empty()) {
    index = freeSlots.back();
    freeSlots.pop_back();
  } else {
    index = static_cast<uint32_t>(slots.size());
    slots.emplace_back();
  }
  // Serials only grow, so a reference from an earlier object (or world) never matches.
  if (++lastSerial == 0) ++lastSerial;
  slots[index] = Slot{object, lastSerial};
  return ObjectId{index, lastSerial};
}

void ObjectTable::Remove(ObjectId id) {
  if (id.index >= slots.size() || slots[id.index].serial != id.serial) return;
  slots[id.index] = Slot{};
  freeSlots.push_back(id.index);
}
