/*
 * Turns the argument strings into AppOptions by looking each one up in a table of rows and calling
 * the row's apply function on its value. The table is built on the first call of Options(), from
 * the rows here followed by those AddOption has collected, so additions have to come before that.
 * Parse stops at the first error and leaves its text in the result. Whether an option suits the
 * mode is judged only after the whole line is read, and Usage prints the same rows that Parse
 * searches.
 */
#include "app/CommandLine.h"

#include "platform/world_clock.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>

#include <charconv>
#include <cmath>

namespace {

// The longest headless run we accept: a day of simulated time.
constexpr double kMaxSeconds = 86400.0;

// The whole text must be one number: "5s" stops before the end and is refused. The finite check is
// needed because from_chars also reads "inf" and "nan". A negative number passes, so the caller
// checks the range.
std::optional<double> ParseSeconds(const std::string& text) {
  double value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

// The order of the rows is the order of the help text. A row with an empty value name is a switch,
// and its apply function gets an empty string.
std::vector<CommandLineOption> MakeOptions() {
  return {
      {"--help", "", "print this help and exit",
       [](const std::string&, AppOptions& o) -> std::optional<std::string> {
         o.help = true;
         return std::nullopt;
       }},
      {"--verbose", "", "show the game's log on the console too (it always goes to dustline.log in the data "
                        "directory; DUSTLINE_LOG=debug|info|warning|error picks the level, default debug)",
       [](const std::string&, AppOptions& o) -> std::optional<std::string> {
         o.verbose = true;
         return std::nullopt;
       }},
      {"--data", "DIR", "directory for the device storage and ghost files (default: $DUSTLINE_DATA, else "
                        "$XDG_DATA_HOME/dustline or ~/.local/share/dustline)",
       [](const std::string& v, AppOptions& o) -> std::optional<std::string> {
         // An empty value can still arrive here, as "--data=" or as an empty argument, so the rows
         // that take a name or a path test for it.
         if (v.empty()) return "--data needs a directory";
         o.dataDirectory = v;
         return std::nullopt;
       }},
      {"--level", "NAME", "play a run on the level scene NAME with the scripted driver (default: level_1)",
       [](const std::string& v, AppOptions& o) -> std::optional<std::string> {
         if (v.empty()) return "--level needs a level scene name";
         o.mode = AppOptions::Mode::Level;
         o.level = v;
         return std::nullopt;
       }},
      {"--location", "ID", "start the location ID as its Play control does (e.g. Location_1_1), play it, "
                           "print its stars and best time",
       [](const std::string& v, AppOptions& o) -> std::optional<std::string> {
         if (v.empty()) return "--location needs a location id";
         o.mode = AppOptions::Mode::Location;
         o.location = v;
         return std::nullopt;
       }},
      {"--play", "FILE", "after start-up, play the steps of the play script FILE (\"-\": read steps from "
                         "standard input one at a time and print the screens after each)",
       [](const std::string& v, AppOptions& o) -> std::optional<std::string> {
         if (v.empty()) return "--play needs a script file, or - for standard input";
         o.mode = AppOptions::Mode::Play;
         o.playScript = v;
         return std::nullopt;
       }},
      {"--runs", "N", "how many runs to play one after another (default: 1)",
       [](const std::string& v, AppOptions& o) -> std::optional<std::string> {
         int n = 0;
         auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
         // Comparing ptr with the end refuses trailing text: "10x" parses as 10 but stops at the
         // x.
         if (v.empty() || ec != std::errc() || ptr != v.data() + v.size() || n < 1 || n > 1000)
           return fmt::format("--runs needs a whole number from 1 to 1000, not \"{}\"", v);
         o.runs = n;
         return std::nullopt;
       },
       {AppOptions::Mode::Level, AppOptions::Mode::Location}},
      {"--clock", "TIME", "start with the device clock at TIME (2024-05-01T09:00:00+00:00, or Unix seconds); "
                          "it then moves with the game's frames",
       [](const std::string& v, AppOptions& o) -> std::optional<std::string> {
         // Unix seconds are tried first, and only a whole match counts.
         // "2024-05-01T09:00:00+00:00" reads as 2024 and stops at the first dash, so it goes on to
         // the date parser.
         int64_t unix = 0;
         auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), unix);
         if (!v.empty() && ec == std::errc() && ptr == v.data() + v.size()) {
           o.clockUnixSeconds = unix;
           o.clockUtcOffsetSeconds = 0;
           return std::nullopt;
         }
         const std::optional<WorldTime> time = ParseWorldDateTime(v);
         if (!time) return fmt::format("--clock needs a date-time with its zone or Unix seconds, not \"{}\"", v);
         o.clockUnixSeconds = time->unixSeconds;
         // The zone comes in minutes and is kept in seconds: +02:00 is 120 minutes, stored as
         // 7200.
         o.clockUtcOffsetSeconds = time->utcOffsetMinutes * 60;
         return std::nullopt;
       }},
      {"--scene", "NAME", "only load the scene NAME from data/scenes and run it for --seconds",
       [](const std::string& v, AppOptions& o) -> std::optional<std::string> {
         if (v.empty()) return "--scene needs a scene name";
         o.mode = AppOptions::Mode::Scene;
         o.scene = v;
         return std::nullopt;
       }},
      {"--timings", "", "print the wall-clock time of each phase (storage open, services, boot to menu, "
                        "level load, drive, shutdown)",
       [](const std::string&, AppOptions& o) -> std::optional<std::string> {
         o.timings = true;
         return std::nullopt;
       }},
      {"--seconds", "N", "with --scene: simulated seconds to run (default: 10); with --level or --location: "
                         "the longest a run may take (default: 180)",
       [](const std::string& v, AppOptions& o) -> std::optional<std::string> {
         auto s = ParseSeconds(v);
         if (!s || *s < 0 || *s > kMaxSeconds)
           return fmt::format("--seconds needs a number from 0 to {}, not \"{}\"", kMaxSeconds, v);
         // The mode may still change further along the line, so the value goes to both fields: the
         // scene's running time and the limit of a level or location run.
         o.seconds = *s;
         o.maxRunSeconds = *s;
         return std::nullopt;
       }},
      {"--seed", "N", "seed the game's random numbers with N (default: drawn from the system)",
       [](const std::string& v, AppOptions& o) -> std::optional<std::string> {
         // With an unsigned type from_chars takes no minus sign and reports a number above
         // 4294967295 as out of range, so no range test follows.
         uint32_t n = 0;
         auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
         if (v.empty() || ec != std::errc() || ptr != v.data() + v.size())
           return fmt::format("--seed needs a whole number from 0 to 4294967295, not \"{}\"", v);
         o.seed = n;
         return std::nullopt;
       }},
  };
}

// The option that chooses a mode, as the player types it.
std::string ModeOption(AppOptions::Mode mode) {
  // Names the mode inside an error text. Play has no case here and gets the general wording after
  // the switch.
  switch (mode) {
    case AppOptions::Mode::Level: return "--level";
    case AppOptions::Mode::Location: return "--location";
    case AppOptions::Mode::Scene: return "--scene";
  }
  return "another mode";
}

}  // namespace

namespace {
// The list lives inside a function so that it exists by the first call, whichever source file's
// static initialiser makes it.
std::vector<CommandLineOption>& AddedOptions() {
  static std::vector<CommandLineOption> added;
  return added;
}
}  // namespace

// The constant result lets a static variable be initialised with this call, which is how an option
// gets added before main runs.
bool CommandLine::AddOption(CommandLineOption option) {
  AddedOptions().push_back(std::move(option));
  return true;
}

// The table is fixed once made and lives until the program ends, so Parse can hold pointers to its
// rows.
const std::vector<CommandLineOption>& CommandLine::Options() {
  static const std::vector<CommandLineOption> options = [] {
    std::vector<CommandLineOption> all = MakeOptions();
    for (const CommandLineOption& o : AddedOptions()) all.push_back(o);
    return all;
  }();
  return options;
}

CommandLine::Result CommandLine::Parse(const std::vector<std::string>& arguments) {
  Result result;
  // The options seen so far, kept for the mode check that follows the loop.
  std::vector<const CommandLineOption*> given;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    std::string name = argument, value;
    bool inlineValue = false;
    // The split is at the first "=", so a value may hold more of them: "--data=a=b" gives the
    // value "a=b". An argument without the two dashes is left whole.
    if (auto eq = argument.find('='); argument.rfind("--", 0) == 0 && eq != std::string::npos) {
      name = argument.substr(0, eq);
      value = argument.substr(eq + 1);
      inlineValue = true;
    }
    const CommandLineOption* option = nullptr;
    // There is no early exit, so of two rows with one name the later wins, and added rows come
    // after the built-in ones.
    for (const CommandLineOption& o : Options())
      if (o.name == name) option = &o;
    if (!option) {
      result.error = argument.rfind("-", 0) == 0 ? fmt::format("unknown option {}", name)
                                                 : fmt::format("unexpected argument \"{}\"", argument);
      return result;
    }
    if (option->valueName.empty()) {
      if (inlineValue) {
        result.error = fmt::format("{} takes no value", name);
        return result;
      }
    } else if (!inlineValue) {
      if (i + 1 >= arguments.size()) {
        result.error = fmt::format("{} needs a value ({})", name, option->valueName);
        return result;
      }
      // The next argument is taken as it is, even when it looks like an option: "--level
      // --verbose" asks for a level called "--verbose".
      value = arguments[++i];
    }
    // Options apply in the order written. A repeated option overwrites the earlier value, and of
    // several that choose a mode the last decides.
    if (auto error = option->apply(value, result.options)) {
      result.error = *error;
      return result;
    }
    given.push_back(option);
  }
  // An option the chosen mode does not use is a mistake the player should hear of.
  for (const CommandLineOption* option : given) {
    // Checking here rather than in the loop makes the order of options irrelevant: "--runs 3
    // --scene x" is refused just as "--scene x --runs 3" is.
    const auto& modes = option->modes;
    if (modes.empty() || std::find(modes.begin(), modes.end(), result.options.mode) != modes.end()) continue;
    std::vector<std::string> names;
    for (AppOptions::Mode m : modes) names.push_back(ModeOption(m));
    result.error = fmt::format("{} works only with {}, not with {}", option->name, fmt::join(names, " or "),
                               ModeOption(result.options.mode));
    return result;
  }
  return result;
}

CommandLine::Result CommandLine::Parse(int argc, const char* const* argv) {
  std::vector<std::string> arguments;
  // Index 0 is the program name. A null pointer becomes an empty argument, since a string cannot
  // be built from null.
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i] ? argv[i] : "");
  return Parse(arguments);
}

std::string CommandLine::Usage(const std::string& program) {
  std::string text = fmt::format("usage: {} [options]\nRuns the game headless and prints what it did.\n\noptions:\n", program);
  for (const CommandLineOption& o : Options()) {
    // The left column is padded to 16 characters; a longer one pushes its help text to the right.
    std::string left = o.valueName.empty() ? o.name : o.name + " " + o.valueName;
    text += fmt::format("  {:<16} {}\n", left, o.help);
  }
  return text;
}
