#pragma once
// The run timer of a location run: started from zero by the run controller at
// the race reset and at every restart, advanced by scaled frame time, and at
// the finish turned into the location's progress (finished, best time, car).
// It belongs to the persistent locations service and lives as long as the app.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class LocationChecker : public Component {
 public:
  // The first timer made; a later one does not replace it.
  static inline Ref<LocationChecker> instance;

  LocationChecker();
  ~LocationChecker() override;
  // The registered timer keeps its object across scene loads (it may sit on an
  // object of its own next to the service); a later timer removes itself.
  void Awake() override;

  bool isTimerGame = false;  // running
  float timerGame = 0;       // seconds of the current attempt

  // Zero the timer and start it.
  void StartGame();
  // Record the finished run on the current location; stop and zero the timer.
  void FinishGame();
  // Each frame: advances by the scaled frame time (nothing while paused).
  void Update() override;
  // One frame of `deltaTime` scaled seconds.
  void Advance(float deltaTime);
};
