/*
 * Leaves the raising to DataForCloudSaveController, then reads the stored value back as the
 * answer.
 */
#include "online/SaveVersion.h"

#include "core/DataForCloudSaveController.h"
#include "core/stores/ProgressStore.h"

namespace SaveVersion {

int Get() { return ProgressStore::GetInt("SaveVersion", 0); }

int Increase() {
  DataForCloudSaveController::IncreaseVersion();
  return Get();
}

}  // namespace SaveVersion
