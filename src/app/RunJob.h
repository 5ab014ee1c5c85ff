#pragma once
// The run's part of the headless main job: loads a level scene, lets the
// scripted driver hold the throttle until the run ends by its own rules
// (finish, head crash, empty tank, death zone) or a time limit, then banks the
// run as leaving the result screen does and reports what the player would read.

#include <optional>
#include <string>
#include <utility>
#include <vector>

struct RunJobReport {
  std::string level;
  std::string ending;   // "finish", "crash", "endFuel", "fall", "time limit"
  std::string whyEnd;   // the reason label's key
  int distance = 0;     // as CheckRecord took it
  int record = 0;       // the level's record after the run
  int reward = 0;       // money of the run
  int exp = 0;          // experience of the run
  int finishBonusMoney = 0, finishBonusExp = 0;
  int moneyBanked = 0;  // stored "money" after banking
  int expBanked = 0;    // stored "exp" after banking
  bool finished = false;
  std::string parTime;       // "00:04 left" / "+00:02 over" on a location, else ""
  std::string lastLocation;  // "Location_1_3 finished, quest not done" when this attempt reached an end of track
  std::string coins;         // "coins: 8 of 8 (+110)" ("" on a level without coins)
  std::string oldLevels;  // the "LocationsOld" text the banking push sent ("" without the old-levels service)
  double seconds = 0;
  std::string road;     // a generated level's road line ("" on a laid-out level)
  std::string cans;     // the endless level's fuel cans ("" elsewhere)
  std::string weather;  // "weather: <type>, rain on|off, fog end N" ("" without a weather manager)
  std::string props;    // lifts, crates, pickups and pumpkins met ("" on a level without props)
  std::string dirt;     // "dirt: drifted for A s of B s on dirt" ("" on a level without dirt)
  std::string resultScreen;  // the result screen as the player reads it ("" without screens)

  // --- the result block (ResultBlock) ---
  std::string reason;        // the reason as the result screen shows it ("Finish!")
  std::string location, locationName;  // "" for a level run
  float runTime = 0, par = 0, bestTime = 0;
  int runMoney = 0, runExp = 0;  // what banking the run added
  std::vector<std::pair<std::string, int>> moneyParts, expParts;  // named payouts
  bool doubled = false, newRecord = false, newBestTime = false;
  int stars = 0, starsMax = 4;
  std::vector<std::string> opened;  // locations, areas and a car the run opened
  std::string ghost = "none";   // the ghost the run was played against: "<level>, N segments, M samples"
  std::string ghostAtFinish;    // "ghost x …, car x …"
  std::string league;           // a rated run: "Bronze +95, rival Rival, winner you, place 1 (+1)"
  double loadWallSeconds = 0;   // wall-clock time of loading the level
  double driveWallSeconds = 0;  // wall-clock time of the drive and banking
};

class RunJob {
 public:
  // Plays one run of `level` for at most `maxSeconds`; none with `error` set when
  // the scene does not load or has no run controller. Leaves the world running
  // (the caller shuts the engine down).
  static std::optional<RunJobReport> Play(const std::string& level, double maxSeconds, std::string& error);
  // The same on the scene already loaded (a location started by its Play control).
  static std::optional<RunJobReport> DriveLoaded(double maxSeconds, std::string& error);
  // The report as lines of text.
  static std::string Format(const RunJobReport& report);
  // One input stage of the scripted driver: a finger on the gas pedal of the
  // on-screen controls while the attempt runs, lifted once it has ended (on a
  // level without on-screen controls it writes the car's throttle instead).
  static void DriveStep();
  // A start that handed over to the first-run tutorial's first level: the
  // scripted player drives it and taps whichever hint answers, until the
  // tutorial brings the menu (at most `maxSeconds`). The report line, or none
  // when no tutorial runs.
  static std::optional<std::string> DriveTutorial(double maxSeconds);
};
