#pragma once
// The run timer of a location run: started from zero by the run controller at
// the race reset and at every restart, advanced by scaled frame time, and at
// the finish turned into the location's progress (finished, best time, car).
// It sits on the locations service's persistent object.

class LocationChecker {
 public:
  static LocationChecker* instance;  // the first timer created

  LocationChecker();
  ~LocationChecker();
  LocationChecker(const LocationChecker&) = delete;
  LocationChecker& operator=(const LocationChecker&) = delete;

  bool isTimerGame = false;  // running
  float timerGame = 0;       // seconds of the current attempt

  // Zero the timer and start it.
  void StartGame();
  // Record the finished run on the current location; stop and zero the timer.
  void FinishGame();
  // Once per frame with the scaled frame time (0 while the game is paused).
  void Update(float deltaTime);
};
