#pragma once
// The start of the game as the player lives it, for the headless main job:
// the boot scene, the internet verdict, the sign-in on the backend (a new
// account on the first start, the same account after), the data check, and
// the garage hub "menu" with the player's data in place. The caller installs
// the online services and the device storage first and runs the world on after.

#include <optional>
#include <string>

struct StartupReport {
  bool internet = false;   // the verdict the start went on with
  bool loggedIn = false;   // a backend login result arrived
  bool inStep = false;     // backend and local save agree (saves are pushed)
  std::string playerId;    // the backend id; "" when offline
  std::string displayName;
  int saveVersion = 0;     // the local save version after the data check
  int money = 0;           // the banked single-player money
  int exp = 0;
  std::string lang;        // the chosen language
  double seconds = 0;      // simulated seconds the start took
};

class StartupJob {
 public:
  // Loads "boot" and plays frames until "menu" is loaded with the player data in
  // place, at most `maxSeconds`; none with `error` set when it does not get there.
  static std::optional<StartupReport> Run(double maxSeconds, std::string& error);
  // The report as lines of text.
  static std::string Format(const StartupReport& report);
};
