// The save snapshot: the save version, the phone saved game merged by version,
// and the A/B assignment text.

#include "SaveFixture.h"

#include "core/CloudSaveBlob.h"
#include "core/stores/ProgressStore.h"
#include "online/ABController.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using DCS = DataForCloudSaveController;

// Starting from 57, three calls must leave 60 both under the stored key and in the static copy, so
// neither can lag behind the other.
TEST_F(SaveTest, EveryPushRaisesTheStoredVersion) {
  ProgressStore::SetInt("SaveVersion", 57);
  LogCapture log;
  for (int i = 0; i < 3; ++i) DCS::IncreaseVersion();
  EXPECT_EQ(ProgressStore::GetInt("SaveVersion"), 60);
  EXPECT_EQ(DCS::SaveVersion, 60);
  EXPECT_TRUE(log.Contains("Увеличили версию сохранений, теперь она 60"));
  // A version taken from outside can be the largest number: it never wraps.
  ProgressStore::SetInt("SaveVersion", INT_MAX);
  // Adding one to INT_MAX would be signed overflow, which C++ leaves undefined, so the counter has
  // to stay at the maximum.
  DCS::IncreaseVersion();
  EXPECT_EQ(ProgressStore::GetInt("SaveVersion"), INT_MAX);
}

// The first '*' ends the single-player part and the last one starts the version, so a '*' inside
// the profile survives: "single*Ri*der/x*4" keeps "Ri*der/x" in the middle. A text with fewer than
// two stars gives no blob.
TEST(CloudSaveBlobText, PartsAndVersion) {
  struct Case {
    const char* text;
    bool parses;
    const char* single;
    const char* mp;
    int version;
    // Tells a real 0 from a failed read: an empty version is a readable 0, while "twelve" and
    // 99999999999, too large for an int, give 0 with false.
    bool readable;
  } cases[] = {
      {"", false, "", "", 0, true},
      {"single*mp", false, "", "", 0, true},
      {"single*mp*12", true, "single", "mp", 12, true},
      {"single*mp*", true, "single", "mp", 0, true},
      {"**", true, "", "", 0, true},
      {"single*mp*twelve", true, "single", "mp", 0, false},
      {"single*mp*99999999999", true, "single", "mp", 0, false},
      {"single*Ri*der/x*4", true, "single", "Ri*der/x", 4, true},
  };
  for (const Case& c : cases) {
    const auto blob = CloudSaveBlob::Parse(c.text);
    // ASSERT ends the test on a mismatch, before an empty optional could be dereferenced below.
    ASSERT_EQ(blob.has_value(), c.parses) << c.text;
    if (!blob) continue;
    EXPECT_EQ(blob->single, c.single) << c.text;
    EXPECT_EQ(blob->mp, c.mp) << c.text;
    EXPECT_EQ(blob->version, c.version) << c.text;
    EXPECT_EQ(blob->versionReadable, c.readable) << c.text;
  }
  EXPECT_EQ(CloudSaveBlob::Parse("a*b*3")->ToString(), "a*b*3");
}

class CloudMergeTest : public SaveTest {
 protected:
  std::string SingleWithExp(int exp) { return Text(SingleProgressString::Exp, std::to_string(exp)); }
  // The profile text of another device: "Cloudy" with 40 multiplayer money.
  static std::string CloudProfile() {
    // The store serves as scratch space for building the text and is wiped afterwards, so call
    // this before a test sets its own local state.
    ProgressStore::SetString("username", "Cloudy");
    ProgressStore::SetInt("MP_money", 40);
    PlayerInfo::Load("");
    const std::string text = PlayerInfo::GetAllInfoAsString();
    ProgressStore::DeleteAll();
    PlayerInfo::Reset();
    return text;
  }
};

TEST_F(CloudMergeTest, NewerSavedGameIsAdoptedAndMerged) {
  const std::string mp = CloudProfile();
  ProgressStore::SetInt("SaveVersion", 11);
  ProgressStore::SetInt("exp", 100);
  LogCapture log;
  // Version 12 beats the local 11, so both parts are merged; experience still follows its
  // raise-only rule, 900 over 100.
  DCS::DataFromCloud(SingleWithExp(900) + "*" + mp + "*12");
  EXPECT_EQ(ProgressStore::GetInt("SaveVersion"), 12);
  EXPECT_EQ(DCS::SaveVersion, 12);
  EXPECT_EQ(ProgressStore::GetInt("exp"), 900);
  EXPECT_TRUE(log.Contains("Обрабатываем сингловые данные..."));
  EXPECT_TRUE(log.Contains("Обрабатываем мультиплеерные данные"));
  EXPECT_TRUE(log.Contains("Версия в облаке: 12, локальная: 11"));
  EXPECT_EQ(PlayerInfo::money, 40);
  EXPECT_EQ(PlayerInfo::username, "Cloudy");
}

TEST_F(CloudMergeTest, EmptySinglePartIsSkippedButTheProfileMerged) {
  ProgressStore::SetInt("SaveVersion", 11);
  LogCapture log;
  // The leading '*' makes the single-player part empty. The version 12 is adopted all the same.
  DCS::DataFromCloud("*Cloudy/3/40/5*12");
  EXPECT_FALSE(log.Contains("Обрабатываем сингловые данные..."));
  EXPECT_TRUE(log.Contains("Обрабатываем мультиплеерные данные"));
  EXPECT_EQ(ProgressStore::GetInt("SaveVersion"), 12);
}

// Equal, older, empty or unreadable versions: the local save stays, the local
// profile is loaded and the save is pushed (which raises the version once in step).
TEST_F(CloudMergeTest, LocalSaveWinsOtherwise) {
  struct Case {
    int local;
    const char* version;
  } cases[] = {{0, ""}, {12, "12"}, {12, "11"}, {0, "new"}, {3, "-4"}};
  const std::string mp = CloudProfile();
  for (const Case& c : cases) {
    // Both the stored keys and the static profile are cleared, or the name and version of the
    // previous row would leak into this one.
    ProgressStore::DeleteAll();
    PlayerInfo::Reset();
    ProgressStore::SetInt("SaveVersion", c.local);
    ProgressStore::SetInt("exp", 100);
    ProgressStore::SetString("username", "Local");
    // The push is visible only through the raised version, so the backend is marked as initialised
    // before the merge.
    backend->isInit = true;
    DCS::DataFromCloud(SingleWithExp(900) + "*" + mp + "*" + c.version);
    EXPECT_EQ(ProgressStore::GetInt("exp"), 100) << c.version;
    EXPECT_EQ(PlayerInfo::username, "Local") << c.version;
    // One step exactly: local 12 against an incoming 12 ends at 13, and local 3 against "-4" ends
    // at 4.
    EXPECT_EQ(ProgressStore::GetInt("SaveVersion"), c.local + 1) << c.version;
  }
}

TEST_F(CloudMergeTest, EmptyOrIncompleteSavedGameIsIgnored) {
  ProgressStore::SetInt("SaveVersion", 1);
  // With the backend initialised a push could raise the version, so an unchanged 1 shows that
  // these texts cause neither a merge nor a push.
  backend->isInit = true;
  for (const char* text : {"", "only one part", "two*parts"}) {
    DCS::DataFromCloud(text);
    EXPECT_EQ(ProgressStore::GetInt("SaveVersion"), 1) << text;
  }
}

TEST_F(SaveTest, ABTestAssignmentText) {
  EXPECT_EQ(DCS::AddABTestData(), "null");  // no service
  // Constructing the object is enough for the builder to find it; nothing passes it in.
  ABController ab;
  EXPECT_EQ(DCS::AddABTestData(), "null");  // no active test
  ab.parallel_testsActive.push_back(std::make_shared<ABTest>("Test_Bonus", "Variant_Bonus_2", 50, ""));
  ab.parallel_testsActive.push_back(std::make_shared<ABTest>("Test_FreeCar", "", 50, ""));
  EXPECT_EQ(DCS::AddABTestData(), "Test_Bonus/Variant_Bonus_2,null");
  // A null entry must be written as "null" like a test without a variant, not dereferenced.
  ab.parallel_testsActive.push_back(nullptr);
  EXPECT_EQ(DCS::AddABTestData(), "Test_Bonus/Variant_Bonus_2,null,null");
}

TEST_F(SaveTest, BuildersPassTheOtherTextsThrough) {
  EXPECT_EQ(DCS::AddCarTimeData(), "");  // no assembly service
  CarTimeController assembly;
  assembly.carID = 2;
  // Compared with the service's own text, so a change of its format needs no edit here.
  EXPECT_EQ(DCS::AddCarTimeData(), assembly.GetAllInfoAsString());
  ProgressStore::SetString("username", "Rider");
  PlayerInfo::Load("");
  EXPECT_EQ(DCS::AddMultiPlayerData(), PlayerInfo::GetAllInfoAsString());
}

}  // namespace
