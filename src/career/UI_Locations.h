#pragma once
// The career window of the hub: here only its Play control and the guards
// around it (connectivity, the offline allowance, fuel tickets), on the
// location that is current when the window opens: the one the last run was
// on, else the first playable location not yet finished. The lists of
// areas and locations, purchases and the level map come with the window itself.
// A screen of the menu scene: registered while it exists.

#include "career/LocationInfo.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <memory>

class GameObject;
class Text;

class UI_Locations : public Component {
 public:
  // The last window made; absent once it is gone.
  static inline Ref<UI_Locations> instance;

  UI_Locations();
  ~UI_Locations() override;
  void Describe(FieldVisitor& f) override;

  // --- designer fields ---
  Ref<GameObject> go_alertFuel;  // the no-fuel alert
  Ref<Text> txt_location;        // the current location's name (may be absent)

  std::shared_ptr<LocationInfo> locationCurr;  // the selected, playable location
  bool isCheckInet = true;     // the next refused press runs a reachability check first
  bool alertFuelShown = false; // the no-fuel alert is up

  // The Play control. Returns true when the run was started.
  bool Click_Play();
  // Selects the current location when none is selected (see above) and shows its name.
  void SelectCurrent();
  void OnEnable() override;
  void Start() override;
  // Once a second until the career progress is there: the save's progress is
  // waited for 4 s, then the window starts from the defaults (as the garage hub does).
  void CheckLoaded();
  // Re-arms the reachability check (called by name 1 s after the no-internet window).
  void isCheckInetTrue() { isCheckInet = true; }

 private:
  bool pressFromCheck = false;
  int loadChecks = 0;  // the press the reachability check repeats is not handed back to it
};
