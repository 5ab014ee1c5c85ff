#pragma once
// A play script: the game played headless by tapping what a player taps and
// reading what the screens show. One step a line; a line starting with `#` is
// a comment; blank lines are skipped. The steps (see Steps() for the table; its
// usage lines are what `help` prints):
//
//   tap PATH                 a button or toggle, as a finger would: it must be active,
//                            interactable and inside interactable groups (the path may
//                            hold spaces: "Content/Normal 2")
//   slide PATH VALUE         a slider          type PATH TEXT     an input field, then its end of editing
//   choose PATH INDEX        a dropdown        scroll PATH INDEX  a list view, to that row
//                            (a recycling strip jumps at once, that cell at its start)
//   hold CONTROL SECONDS     gas|brake|left|right|nitro of the run's on-screen controls
//   drive [MAX_SECONDS]      the scripted driver until the run's result shows (default 180)
//   wait SECONDS             the frame loop for that simulated time
//   until PATH [SECONDS]     waits until PATH is active (default 30 s)
//   screen                   prints the screen read-out (ScreenReadout.h)
//   expect PATH TEXT         the label's text is TEXT ("" for empty)
//   expect-active PATH       expect-hidden PATH
//   ad finish|skip|fail|none the next rewarded advert (none: no advert fills until the next ad step)
//   buy ok|cancel|fail       the next store purchase
//   net online|offline       reachability from now on
//   backend fail|ok          the backend from now on (fail: unreachable)
//   clock +SECONDS           clock set YYYY-MM-DDTHH:MM:SSZ   the world and device clocks together
//   save                     pushes the save as the game does
//   quit                     leaves as the player would
//
// PATH is as ObjectPath (ScreenReadout.h) reads it. Waiting steps run the same
// frame loop as the game (fixed physics steps, routines, delayed calls, tweens).
// A step is added with one row in the table of PlayScript.cpp.
//
// A script is outside input: lines over kMaxLineBytes, NUL bytes and text that
// is not UTF-8 are errors of their line, never a crash or a hang.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

class HostServices;

struct PlayStep {
  int line = 0;
  std::string text;               // the line as written, trimmed
  std::string verb;
  std::vector<std::string> args;  // split on spaces, up to the step's last argument, which keeps the rest
};

class PlayScript {
 public:
  static constexpr size_t kMaxLineBytes = 4096;
  static constexpr size_t kMaxScriptBytes = 4 * 1024 * 1024;
  static constexpr double kMaxWaitSeconds = 86400.0;

  struct StepKind {
    const char* verb;
    const char* usage;
    int minArgs, maxArgs;
    bool lastIsText;  // the last argument is a text and takes the rest of the line, spaces and all
    // "" when the step did its work; else why it failed.
    std::function<std::string(PlayScript& script, const PlayStep& step, std::ostream& out)> run;
  };
  static const std::vector<StepKind>& Steps();

  // --- reading ---
  // One line: none (with `error` empty) for a blank or comment line, none with
  // `error` set for a line that is no step.
  static std::optional<PlayStep> ParseLine(const std::string& line, int number, std::string& error);
  // A whole script; none with `error` ("line N: ...") when any line is no step.
  static std::optional<std::vector<PlayStep>> Parse(const std::string& text, std::string& error);
  // Reads one line of at most kMaxLineBytes from `in` (a longer one is read to
  // its end and reported too long). False at the end of input.
  static bool ReadLine(std::istream& in, std::string& line, bool& tooLong);
  // A script file; none with `error` naming the file (and the line) when it
  // cannot be read or holds a line that is no step.
  static std::optional<std::vector<PlayStep>> Load(const std::string& path, std::string& error);
  // Whether the script at `path` says "# new player" (a line of its own): it then
  // starts on a new player's storage, tutorial and all. "-" (a person) never does.
  static bool IsNewPlayer(const std::string& path);

  // --- repeating ---
  // The random seed a play script plays on, so the same script on the same data plays the same.
  static constexpr uint32_t kSeed = 20261226;
  // Holds the device clock, so timers move only with the script's frames and
  // clock steps: at a leading `clock set` of the script (applied before
  // start-up, so nothing stored during start-up comes from another time), else
  // at the machine's time. The app moves it on with the frames.
  static void FixClocks(const std::optional<std::vector<PlayStep>>& steps);

  // --- playing ---
  // `services` are the installed stand-ins the answer steps script (may be null:
  // those steps then fail).
  explicit PlayScript(HostServices* services);
  // "" when the step did its work; else why not.
  std::string Run(const PlayStep& step, std::ostream& out);
  // Runs `steps` in order, stopping at the first failure, which it prints to
  // `err` as "line N: <step>: <why>". True when every step did its work.
  bool RunAll(const std::vector<PlayStep>& steps, std::ostream& out, std::ostream& err);
  // A person at a terminal: reads steps from `in` one at a time, prints the
  // read-out after each; a bad or failing step is reported and the next one
  // read. True when no step failed.
  bool RunInteractive(std::istream& in, std::ostream& out, std::ostream& err);
  bool QuitAsked() const { return quitAsked; }

  HostServices* Services() const { return services; }
  void AskQuit() { quitAsked = true; }

 private:
  HostServices* services;
  bool quitAsked = false;
};
