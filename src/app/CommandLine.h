#pragma once
// The dustline executable's command line: one table of options, each with its
// value name, help line and how it fills AppOptions. Adding an option is one
// field in AppOptions and one row in the table (CommandLine.cpp).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// What the command line asks of the executable.
struct AppOptions {
  // What the executable plays: a level run with the scripted driver (the default),
  // a location started as its Play control does, or a bare scene for a while.
  // A play script (--play) starts up and then plays its steps.
  enum class Mode { Level, Location, Scene, Play };
  Mode mode = Mode::Level;
  std::string dataDirectory;  // "" = DUSTLINE_DATA, else the platform default
  std::string level = "level_1";
  std::string location;
  std::string scene = "empty";
  std::string playScript;     // --play: a file, or "-" for steps from standard input
  double seconds = 10.0;      // --scene: simulated seconds to run headless
  double maxRunSeconds = 180.0;  // a level or location run ends by its rules or after this
  int runs = 1;
  // --clock: the device clock stands at this instant when the game boots (and
  // then moves with the frames), in this zone; none: the machine's clock.
  std::optional<int64_t> clockUnixSeconds;
  int clockUtcOffsetSeconds = 0;
  std::optional<uint32_t> seed;  // none: the game's random numbers are seeded from the system
  bool help = false;
  bool verbose = false;  // the game's log on the console too, not only in its file
  bool timings = false;  // print the wall-clock time of each phase of the job
  // Run once the game's world is made, before start-up (options of parts built
  // only in some configurations, such as --dev-tools).
  std::vector<std::function<void()>> worldStartHooks;
};

struct CommandLineOption {
  std::string name;       // "--scene"
  std::string valueName;  // "NAME"; "" for a switch that takes no value
  std::string help;
  // Stores `value` into the options; returns an error text for a bad value.
  std::function<std::optional<std::string>(const std::string& value, AppOptions& options)> apply;
  // The modes in which the option does something; empty: every mode. Given in
  // another mode it is an error, not quietly ignored.
  std::vector<AppOptions::Mode> modes = {};
};

class CommandLine {
 public:
  struct Result {
    AppOptions options;
    std::string error;  // "" when the command line was understood
    bool Ok() const { return error.empty(); }
  };

  // Reads the arguments after the program name. Options take their value as the
  // next argument or after "=" ("--seconds 5", "--seconds=5").
  static Result Parse(const std::vector<std::string>& arguments);
  static Result Parse(int argc, const char* const* argv);
  // The usage text printed by --help.
  static std::string Usage(const std::string& program = "dustline");
  static const std::vector<CommandLineOption>& Options();
  // An option of a part of the game built only in some configurations (the
  // developer tools), added from its static initialiser before main runs.
  static bool AddOption(CommandLineOption option);
};
