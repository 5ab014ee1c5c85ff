/*
 * Checks the device layer: a clock that can be fixed, shifted and given a UTC offset, the choice
 * of data directory and file names in it, locale names, and overridable device facts. The state
 * sits behind static calls and is shared by the whole process, so the fixture resets it before and
 * after each test. Calls such as Quit or OpenURL are checked through the list of requests they
 * leave, which can be read back and cleared.
 */
#include "platform/device.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Every test starts from the machine's defaults and leaves them behind.
class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override { Device::Reset(); }
  void TearDown() override {
    Device::Reset();
    // The variable belongs to the process, not to Device, so it is removed here as well. That
    // holds even when a test stops before its own unsetenv.
    unsetenv("DUSTLINE_DATA");
  }
};

TEST_F(DeviceTest, FixedClockMovesOnlyWhenAdvanced) {
  DeviceClock::SetFixed(1'700'000'000);
  EXPECT_TRUE(DeviceClock::IsFixed());
  EXPECT_EQ(DeviceClock::UnixSeconds(), 1'700'000'000);
  // Half a second shows only in UnixTime, because UnixSeconds drops the fraction. The half stays
  // in the clock: after a further 86 400 it stands at 1 700 086 400.5 and still reads as a whole 1
  // 700 086 400.
  DeviceClock::Advance(0.5);
  EXPECT_EQ(DeviceClock::UnixSeconds(), 1'700'000'000);
  EXPECT_DOUBLE_EQ(DeviceClock::UnixTime(), 1'700'000'000.5);
  DeviceClock::Advance(86'400);
  EXPECT_EQ(DeviceClock::UnixSeconds(), 1'700'086'400);
  DeviceClock::Advance(-1'000);
  EXPECT_EQ(DeviceClock::UnixSeconds(), 1'700'085'400);
}

TEST_F(DeviceTest, SystemClockCanBeShiftedAndRestored) {
  int64_t before = DeviceClock::UnixSeconds();
  EXPECT_GT(before, 1'600'000'000);  // a real clock, not zero
  DeviceClock::Advance(3'600);
  // At least, not equal: real time may tick over between the two readings.
  EXPECT_GE(DeviceClock::UnixSeconds(), before + 3'600);
  DeviceClock::UseSystem();
  // With the shift gone, the reading is back near the first one and well short of an hour ahead.
  EXPECT_LT(DeviceClock::UnixSeconds(), before + 3'600);
}

TEST_F(DeviceTest, LocalDateFollowsTheOffset) {
  // 1 700 000 000 is Tuesday 2023-11-14 22:13:20 UTC.
  DeviceClock::SetFixed(1'700'000'000);
  DeviceClock::SetUtcOffset(0);
  LocalDateTime utc = DeviceClock::Now();
  EXPECT_EQ(utc.year, 2023);
  EXPECT_EQ(utc.month, 11);
  EXPECT_EQ(utc.day, 14);
  EXPECT_EQ(utc.hour, 22);
  EXPECT_EQ(utc.minute, 13);
  EXPECT_EQ(utc.second, 20);
  EXPECT_EQ(utc.dayOfWeek, 2);
  // Day of the year counts from 1: January to October of 2023 hold 304 days, plus 14 gives 318.
  EXPECT_EQ(utc.dayOfYear, 318);

  // Three hours east the same moment is already the next day.
  DeviceClock::SetUtcOffset(3 * 3600);
  // 22:13 plus three hours is 01:13, so both the day and the hour change while the stored moment
  // stays the same.
  EXPECT_EQ(DeviceClock::DayOfMonth(), 15);
  EXPECT_EQ(DeviceClock::Now().hour, 1);
}

TEST_F(DeviceTest, DataDirectoryPrefersOverrideThenEnvironment) {
  // The last argument 1 replaces a value already present in the environment, so the test does not
  // depend on how it was started.
  setenv("DUSTLINE_DATA", "/tmp/dustline-env-dir", 1);
  EXPECT_EQ(Device::DataDirectory(), "/tmp/dustline-env-dir");
  Device::SetDataDirectory("/tmp/dustline-flag-dir");
  EXPECT_EQ(Device::DataDirectory(), "/tmp/dustline-flag-dir");
  // This drops the override, and the variable, still set, decides again. Only when both are gone
  // does the built-in fallback apply.
  Device::SetDataDirectory("");
  EXPECT_EQ(Device::DataDirectory(), "/tmp/dustline-env-dir");
  unsetenv("DUSTLINE_DATA");
  std::string fallback = Device::DataDirectory();
  EXPECT_NE(fallback.find("dustline"), std::string::npos);
}

TEST_F(DeviceTest, EnsureDataDirectoryCreatesNestedFolders) {
  std::string dir = ::testing::TempDir() + "dustline-device-test/a/b";
  Device::SetDataDirectory(dir);
  EXPECT_TRUE(Device::EnsureDataDirectory());
  auto path = Device::DataFilePath("level_1.dat");
  // Asserted, not expected: reading the value of an empty optional on the next line would be
  // undefined.
  ASSERT_TRUE(path.has_value());
  EXPECT_EQ(*path, dir + "/level_1.dat");
}

TEST_F(DeviceTest, DataFilePathRefusesNamesThatLeaveTheDirectory) {
  Device::SetDataDirectory("/tmp/dustline-names");
  // The explicit length 3 keeps the zero byte in the last name; without it the string would end at
  // "a", which is an ordinary name. The backslash is refused although Linux does not treat it as a
  // separator.
  for (std::string bad : {std::string(""), std::string("."), std::string(".."), std::string("../x.dat"),
                          std::string("a/b.dat"), std::string("/etc/passwd"), std::string("a\\b"),
                          std::string("a\0b", 3)}) {
    EXPECT_FALSE(Device::DataFilePath(bad).has_value()) << "name: " << bad;
  }
  // "..dat" only begins with two dots and is a plain file name, so a check for leading dots would
  // be too strict. Blanks and non-ASCII letters are fine as well.
  for (std::string good : {"level_1.dat", "menu .dat", "..dat", "Карта.dat"})
    EXPECT_TRUE(Device::DataFilePath(good).has_value()) << "name: " << good;
}

TEST_F(DeviceTest, LanguageNamesFromLocales) {
  struct Case {
    const char* locale;
    const char* language;
  };
  // The cases vary the separator, the letter case and the suffix after '.' or '@', none of which
  // may change the answer. Chinese is the one language here where the region decides: TW gives
  // Traditional, CN gives Simplified.
  const Case cases[] = {
      {"ru_RU.UTF-8", "Russian"},      {"en_US.UTF-8", "English"}, {"fr_FR", "French"},
      {"de_DE@euro", "German"},        {"pt-BR", "Portuguese"},    {"uk_UA.UTF-8", "Ukrainian"},
      {"be_BY", "Belarusian"},         {"ja_JP.eucJP", "Japanese"}, {"ko", "Korean"},
      {"zh_TW.UTF-8", "ChineseTraditional"}, {"zh_CN", "ChineseSimplified"}, {"TR_tr", "Turkish"},
      {"C", "English"},                {"POSIX", "English"},       {"", "English"},
      {"xx_YY", "Unknown"},
  };
  for (const Case& c : cases) EXPECT_EQ(Device::LanguageFromLocale(c.locale), c.language) << c.locale;
}

TEST_F(DeviceTest, FactsCanBeOverriddenAndReset) {
  EXPECT_FALSE(Device::Name().empty());
  EXPECT_EQ(Device::Model(), "Linux");
  EXPECT_GE(Device::MemoryMB(), 0);
  Device::SetName("Test phone");
  Device::SetModel("Phone 7");
  Device::SetMemoryMB(1024);
  Device::SetSystemLanguage("Russian");
  EXPECT_EQ(Device::Name(), "Test phone");
  EXPECT_EQ(Device::Model(), "Phone 7");
  EXPECT_EQ(Device::MemoryMB(), 1024);
  EXPECT_EQ(Device::SystemLanguage(), "Russian");
  // Reset must drop the overrides, not just stop accepting new ones: the model reads "Linux" again
  // and the name is no longer the one set above.
  Device::Reset();
  EXPECT_EQ(Device::Model(), "Linux");
  EXPECT_NE(Device::Name(), "Test phone");
}

TEST_F(DeviceTest, RequestsAreRecordedInOrder) {
  Device::OpenURL("https://example.invalid/store");
  Device::CaptureScreenshot("report.png");
  EXPECT_FALSE(Device::QuitRequested());
  // Quit only leaves a request and returns, otherwise the checks below would never run.
  Device::Quit();
  const auto& requests = Device::Requests();
  // The size is asserted first because the lines below index the list without a bounds check.
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].kind, DeviceRequest::Kind::OpenUrl);
  EXPECT_EQ(requests[0].argument, "https://example.invalid/store");
  EXPECT_EQ(requests[1].kind, DeviceRequest::Kind::CaptureScreen);
  EXPECT_EQ(requests[1].argument, "report.png");
  EXPECT_EQ(requests[2].kind, DeviceRequest::Kind::Quit);
  EXPECT_TRUE(Device::QuitRequested());
  Device::ClearRequests();
  EXPECT_TRUE(Device::Requests().empty());
}

}  // namespace
