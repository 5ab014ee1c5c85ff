/*
 * Checks how the login and password of a device are drawn, sealed, stored and read back, and how
 * version texts are compared. The credentials tests share a fixture that gives them an empty data
 * directory, no key in memory and an empty progress store. The sealed text lives in the store and
 * the key in a file of the data directory, so a test can lose one and keep the other. Calling
 * ResetKey alone plays a restart, while removing the directory first plays another device.
 */
#include "online/DeviceCredentials.h"
#include "online/VersionNumber.h"

#include "core/stores/ProgressStore.h"
#include "platform/device.h"
#include "platform/engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

struct DeviceCredentialsTest : ::testing::Test {
  // One directory per test: ctest runs the tests of this program in parallel processes.
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              (std::string("dustline_device_credentials_") +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override {
    std::filesystem::remove_all(dir);
    Device::SetDataDirectory(dir.string());
    DeviceCredentials::ResetKey();
    ProgressStore::DeleteAll();
  }
  void TearDown() override {
    ProgressStore::DeleteAll();
    DeviceCredentials::ResetKey();
    Device::Reset();
    std::filesystem::remove_all(dir);
  }
};

TEST_F(DeviceCredentialsTest, LettersAreDrawnFreshEveryTimeFromBothCases) {
  std::set<std::string> seen;
  bool upper = false, lower = false;
  // With 52 letters to draw from, 12 places give about 4e20 texts, so a repeat among 50 draws
  // means a reused seed, not chance.
  for (int i = 0; i < 50; ++i) {
    const std::string s = DeviceCredentials::RandomLetters(12);
    ASSERT_EQ(s.size(), 12u);
    for (char c : s) {
      ASSERT_TRUE((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) << c;
      upper |= c >= 'A' && c <= 'Z';
      lower |= c >= 'a' && c <= 'z';
    }
    seen.insert(s);
  }
  EXPECT_EQ(seen.size(), 50u);
  EXPECT_TRUE(upper && lower);
  EXPECT_EQ(DeviceCredentials::RandomLetters(0), "");
}

TEST_F(DeviceCredentialsTest, ThePasswordIsNeverStoredInClearAndSurvivesARestart) {
  LogCapture log;
  DeviceCredentials::Store("AbCdEfGh", "QwErTyUiOpAs");
  const std::string stored = ProgressStore::GetString("mobilePass", "");
  EXPECT_EQ(stored.find("QwErTyUiOpAs"), std::string::npos);
  EXPECT_EQ(ProgressStore::GetString("mobileLogin", ""), "AbCdEfGh");
  // Sealing the same password twice gives two different texts.
  EXPECT_NE(DeviceCredentials::Seal("QwErTyUiOpAs"), stored);

  // A new run reads the device key back from its owner-only file.
  DeviceCredentials::ResetKey();
  EXPECT_EQ(DeviceCredentials::LoadPassword(), "QwErTyUiOpAs");
  const auto perms = std::filesystem::status(dir / DeviceCredentials::kKeyFile).permissions();
  // Only the group and other bits are masked out and must be zero; the owner's own bits are left
  // open.
  EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
            std::filesystem::perms::none);
  for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find("QwErTyUiOpAs"), std::string::npos);
}

TEST_F(DeviceCredentialsTest, ATamperedOrForeignSealOpensToNothing) {
  DeviceCredentials::Store("AbCdEfGh", "QwErTyUiOpAs");
  std::string sealed = ProgressStore::GetString("mobilePass", "");
  // The last case swaps the character at index 10 for "A" or "B", whichever it is not, so the
  // length stays the same and the text surely differs.
  const std::string cases[] = {"", "QwErTyUiOpAs", "s1:", "s1:!!!!", sealed.substr(0, sealed.size() - 4),
                               sealed.substr(0, 10) + (sealed[10] == 'A' ? "B" : "A") + sealed.substr(11)};
  for (const auto& text : cases) EXPECT_FALSE(DeviceCredentials::Unseal(text).has_value()) << text;

  // Another device's key (a fresh data directory) cannot open it.
  std::filesystem::remove_all(dir);
  // Without this call the key still held in memory would open the text, and the lost file would go
  // unnoticed.
  DeviceCredentials::ResetKey();
  LogCapture log;
  EXPECT_FALSE(DeviceCredentials::LoadPassword().has_value());
  EXPECT_TRUE(log.Contains("cannot be opened", LogLevel::Error));
}

TEST(VersionNumber, ComparesPartByPart) {
  struct Case {
    const char* a;
    const char* b;
    std::optional<int> sign;
  };
  // Parts compare as numbers, so 1.10 is above 1.9 because 10 > 9, and a missing part counts as
  // zero. An empty part, a sign, a letter or a number too large gives no result at all.
  const Case cases[] = {
      {"1.10", "1.9", 1}, {"1.9", "1.10", -1}, {"1.6", "1.5", 1}, {"1.5", "1.5", 0}, {"1.5", "1.5.0", 0},
      {"2", "1.99", 1},   {" 1.2 ", "1.2", 0}, {"1.a", "1.0", std::nullopt}, {"", "1", std::nullopt},
      {"1..2", "1", std::nullopt}, {"-1", "1", std::nullopt}, {"1.", "1", std::nullopt},
      {"99999999999999", "1", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto got = VersionNumber::Compare(c.a, c.b);
    ASSERT_EQ(got.has_value(), c.sign.has_value()) << c.a << " vs " << c.b;
    if (got) {
      // Reduces the result to -1, 0 or 1, so Compare may return any size of number with the right
      // sign.
      EXPECT_EQ((*got > 0) - (*got < 0), *c.sign) << c.a << " vs " << c.b;
    }
  }
}

}  // namespace
