/*
 * Builds the record of an owned driver and its "name,state" text, and hands selecting and taking
 * off to the list code shared through DriverFamily.
 */
#include "core/DriverInfo.h"

#include "core/CollectibleList.h"

DriverInfo::DriverInfo(std::shared_ptr<DriverData> definition, int state_) : state(state_), driverData(std::move(definition)) {
  // A null definition is accepted; no name is taken then.
  if (driverData) driverName = driverData->displayName;
}

std::string DriverInfo::GetInfoAsString() const { return driverName + "," + std::to_string(state); }

void DriverInfo::DeleteDriver(bool isNeedSelectFirst, bool isNeedSave) {
  CollectibleList<DriverFamily>::TakeOff(*this, isNeedSelectFirst, isNeedSave);
}

void DriverInfo::SelectDriver(bool isNeedSave) { CollectibleList<DriverFamily>::PutOn(*this, isNeedSave); }
