#pragma once
// Developer buttons over the hub (the "dev_menu" scene, loaded by --dev-tools in
// a development build): unlock everything, wipe the stores. Never in a release build.

#include "platform/engine.h"

class DevHubTools : public Component {
 public:
  // 1,000,000 of each currency, every car owned, every area and location bought
  // (finished flags and best times kept), saved, pushed, the new-car popup asked.
  void Click_UnblockAll();
  // Clears both stores (they share one device storage).
  void DeleteAll();
  // The garage's wipe: the progress store, which clears the settings store too.
  void Click_DeletePrefs();
};
