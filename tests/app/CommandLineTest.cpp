/*
 * Hands argument lists straight to CommandLine::Parse, without a program name in front, and checks
 * the options or the error text that comes back. A refused command line is reported through Ok()
 * and error instead of ending the process, so a single test can walk through a whole table of bad
 * ones. The tables cover the choice of mode, the number ranges, options that clash with the chosen
 * mode, and the clock formats; the usage text is held against the same option list that Options()
 * returns.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLine, DefaultsWithNoArguments) {
  auto r = CommandLine::Parse({});
  ASSERT_TRUE(r.Ok()) << r.error;
  EXPECT_EQ(r.options.mode, AppOptions::Mode::Level);
  EXPECT_EQ(r.options.level, "level_1");
  EXPECT_EQ(r.options.runs, 1);
  EXPECT_EQ(r.options.scene, "empty");
  EXPECT_EQ(r.options.seconds, 10.0);
  EXPECT_EQ(r.options.dataDirectory, "");
  EXPECT_FALSE(r.options.help);
}

TEST(CommandLine, ValuesAsNextArgumentOrAfterEquals) {
  auto r = CommandLine::Parse({"--data", "/tmp/d", "--scene=menu", "--seconds", "2.5"});
  ASSERT_TRUE(r.Ok()) << r.error;
  EXPECT_EQ(r.options.dataDirectory, "/tmp/d");
  EXPECT_EQ(r.options.scene, "menu");
  EXPECT_EQ(r.options.seconds, 2.5);
  auto last = CommandLine::Parse({"--scene", "a", "--scene", "b", "--help"});
  ASSERT_TRUE(last.Ok());
  EXPECT_EQ(last.options.scene, "b");  // the last one wins
  EXPECT_TRUE(last.options.help);
}

TEST(CommandLine, TheLastModeOptionDecidesWhatIsPlayed) {
  struct Case {
    std::vector<std::string> args;
    AppOptions::Mode mode;
  };
  const std::vector<Case> cases = {
      {{"--level", "level_2"}, AppOptions::Mode::Level},
      {{"--location", "Location_1_3"}, AppOptions::Mode::Location},
      {{"--scene", "menu"}, AppOptions::Mode::Scene},
      {{"--scene", "menu", "--level", "level_1"}, AppOptions::Mode::Level},
  };
  for (const Case& c : cases) {
    auto r = CommandLine::Parse(c.args);
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(r.options.mode, c.mode) << c.args[0];
  }
  EXPECT_EQ(CommandLine::Parse({"--runs", "3"}).options.runs, 3);
  // Zero runs and 1001 runs are both refused, as is an empty value, so a bad count never falls
  // back to the default of 1.
  for (const char* bad : {"0", "-1", "x", "1001", ""}) EXPECT_FALSE(CommandLine::Parse({"--runs", bad}).Ok()) << bad;
}

TEST(CommandLine, SeedAndTheLongestRun) {
  auto r = CommandLine::Parse({"--level", "level_5", "--seed", "7", "--seconds", "400"});
  ASSERT_TRUE(r.Ok()) << r.error;
  // --seconds fills maxRunSeconds here, whose default of 180 is separate from the default of 10 in
  // options.seconds.
  EXPECT_EQ(r.options.seed, 7u);
  EXPECT_EQ(r.options.maxRunSeconds, 400.0);
  EXPECT_FALSE(CommandLine::Parse({}).options.seed.has_value());
  EXPECT_EQ(CommandLine::Parse({}).options.maxRunSeconds, 180.0);
  // 4294967296 is 2^32, one more than a 32-bit unsigned seed can hold; it has to be an error,
  // because wrapping round would quietly play seed 0.
  for (const char* bad : {"-1", "x", "4294967296", ""}) EXPECT_FALSE(CommandLine::Parse({"--seed", bad}).Ok()) << bad;
}

TEST(CommandLine, BadCommandLinesGiveOneLineErrors) {
  // Several of these get past a careless number reader: 1e9 is a valid number but out of range,
  // nan compares false with both ends of a range, and 5s starts with a good number. --help is a
  // plain switch, so giving it a value is an error too.
  const std::vector<std::vector<std::string>> cases = {
      {"--frobnicate"},
      {"-x"},
      {"stray"},
      {"--scene"},
      {"--seconds", "ten"},
      {"--seconds", "-1"},
      {"--seconds", "1e9"},
      {"--seconds", "nan"},
      {"--seconds", "5s"},
      {"--seconds="},
      {"--data="},
      {"--help=yes"},
  };
  for (const auto& args : cases) {
    auto r = CommandLine::Parse(args);
    EXPECT_FALSE(r.Ok()) << args[0];
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
  }
  EXPECT_EQ(CommandLine::Parse({"--frobnicate"}).error, "unknown option --frobnicate");
}

// An option that does nothing in the chosen mode is refused, naming where it works.
TEST(CommandLine, OptionsTheChosenModeDoesNotUseAreErrors) {
  struct Case {
    std::vector<std::string> args;
    const char* error;  // "" when accepted
  };
  // The first two rows hold the same options in both orders and expect the same message, so the
  // check against the mode can only be made once all arguments are read.
  const std::vector<Case> cases = {
      {{"--scene", "menu", "--runs", "2"}, "--runs works only with --level or --location, not with --scene"},
      {{"--runs", "2", "--scene", "menu"}, "--runs works only with --level or --location, not with --scene"},
      {{"--location", "Location_1_1", "--runs", "2"}, ""},
      {{"--runs", "2", "--level", "level_2"}, ""},  // the mode may come after
      {{"--seconds", "5"}, ""},                      // a run's time limit in every mode
  };
  for (const Case& c : cases) {
    auto r = CommandLine::Parse(c.args);
    EXPECT_EQ(r.error, c.error) << c.args[0] << " " << c.args.back();
  }
}

TEST(CommandLine, UsageListsEveryOption) {
  std::string usage = CommandLine::Usage();
  for (const CommandLineOption& o : CommandLine::Options()) {
    EXPECT_NE(usage.find(o.name), std::string::npos) << o.name;
    EXPECT_NE(usage.find(o.help), std::string::npos) << o.name;
  }
}

}  // namespace

namespace {

TEST(CommandLine, ClockTakesADateTimeWithItsZoneOrUnixSeconds) {
  struct Case {
    const char* value;
    int64_t unix;
    int offset;
  };
  // The first two rows are the same instant: 12:00 at +03:00 is 09:00 UTC, so the Unix time
  // matches and only the offset differs, 3 * 3600 = 10800. Bare Unix seconds carry no zone and get
  // offset 0.
  for (const Case& c : {Case{"2024-05-01T09:00:00+00:00", 1714554000, 0}, Case{"2024-05-01T12:00+03:00", 1714554000, 10800},
                        Case{"1714554000", 1714554000, 0}}) {
    auto r = CommandLine::Parse({"--clock", c.value});
    ASSERT_TRUE(r.Ok()) << r.error;
    ASSERT_TRUE(r.options.clockUnixSeconds.has_value()) << c.value;
    EXPECT_EQ(*r.options.clockUnixSeconds, c.unix) << c.value;
    EXPECT_EQ(r.options.clockUtcOffsetSeconds, c.offset) << c.value;
  }
  // A date and time without a zone is refused because it does not name one instant.
  for (const char* bad : {"", "tomorrow", "2024-05-01T09:00:00", "12ab"}) {
    EXPECT_FALSE(CommandLine::Parse({"--clock", bad}).Ok()) << bad;
  }
  EXPECT_FALSE(CommandLine::Parse({}).options.clockUnixSeconds.has_value());
}

}  // namespace
