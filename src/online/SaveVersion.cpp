#include "online/SaveVersion.h"

#include "core/stores/ProgressStore.h"

#include <climits>

namespace SaveVersion {

int Get() { return ProgressStore::GetInt("SaveVersion", 0); }

int Increase() {
  const int current = Get();
  // A backend text can carry any number; never wrap into a negative version.
  const int next = current == INT_MAX ? INT_MAX : current + 1;
  ProgressStore::SetInt("SaveVersion", next);
  ProgressStore::Save();
  return next;
}

}  // namespace SaveVersion
