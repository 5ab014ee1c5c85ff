#pragma once
// Developer key copier: copies the progress-store values named by the settings
// text "allKeys" ("%name$type%name$type...", types int, float, string, bool) into
// the settings text "allKeysValues" ("%value%value...") and back. Numbers are
// written and read in the "C" format whatever the device's locale.

#include "platform/engine.h"

class SetGetAllKey : public Component {
 public:
  // Writes the four test values "key1".."key4", saves, copies out and back.
  void Start() override;
  void SaveAllValuesKeys();
  // Restores only when both texts have the same number of parts; a value that
  // does not parse as its type stops the restore there (settings not saved).
  void LoadAllValuesKeys();
};
