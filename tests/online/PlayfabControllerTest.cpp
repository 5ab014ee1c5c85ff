/*
 * Drives the controller that pushes the local save to the backend and settles which of the two
 * saves is kept. Requests go to a local backend whose answers wait in the main-thread queue, so a
 * test drains the queue before it looks at the outcome. The stored SaveVersion ties the parts
 * together: a push raises it, and the check after login compares it with the backend's. A higher
 * backend version brings the backend's data in, whereas an equal or unreadable one keeps the local
 * save and pushes it. The store, the player info and the installed backend are global, so the
 * fixture resets them around each test.
 */
#include "online/PlayfabController.h"

#include "core/DataForCloudSaveController.h"
#include "core/PlayerInfo.h"
#include "online/ABController.h"
#include "core/stores/ProgressStore.h"
#include "platform/backend/LocalBackend.h"
#include "platform/main_thread.h"
#include "platform/storage.h"

#include <gtest/gtest.h>

namespace {

// Starts with nobody logged in. A test that expects data to reach the backend calls LogIn first,
// because a client without a login sends nothing.
class PlayfabControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MainThread::Clear();
    PlayerInfo::Reset();
    backend = std::make_shared<LocalBackend>();
    Backend::Install(backend);
  }
  void TearDown() override {
    // Queued callbacks are dropped before the backend is uninstalled, so none of them runs after
    // the test is over.
    MainThread::Clear();
    Backend::Uninstall();
    PlayerInfo::Reset();
  }
  void LogIn() {
    bool done = false;
    backend->LoginWithCustomId("", "device-1", true, {}, [&](const LoginResult&) { done = true; },
                               [](const ServiceError&) {});
    MainThread::Drain();
    // A failed ASSERT leaves only this helper; the calling test is marked as failed but goes on.
    ASSERT_TRUE(done);
  }
  ScopedDeviceStorage storage;
  std::shared_ptr<LocalBackend> backend;
};

TEST_F(PlayfabControllerTest, SavePushFollowsTheLoginState) {
  struct Case {
    bool isInit, isNeedConnect;
    int version;
  };
  for (const Case& c : {Case{false, false, 5},   // before the login result: nothing
                        Case{false, true, 6},    // offline: the version only
                        Case{true, false, 6}}) { // in step, but the client is not logged in: nothing is sent
    // Set back to 5 in each round, so a 6 afterwards means exactly one raise by that round's save.
    ProgressStore::SetInt("SaveVersion", 5);
    PlayfabController playfab;
    playfab.isInit = c.isInit;
    playfab.isNeedConnect = c.isNeedConnect;
    playfab.SaveDataToPlayfab();
    MainThread::Drain();
    EXPECT_EQ(ProgressStore::GetInt("SaveVersion", 0), c.version) << c.isInit << c.isNeedConnect;
  }
  // The request log spans all three rounds, so this also covers the offline save that raised the
  // version.
  EXPECT_TRUE(backend->Requests().empty());
}

TEST_F(PlayfabControllerTest, InStepPushSendsTheRaisedVersionAndRewritesOnce) {
  LogIn();
  ProgressStore::SetInt("SaveVersion", 10);
  ProgressStore::SetString("ABTest", "Test_Bonus/Variant_Bonus_1");
  PlayfabController playfab;
  playfab.isInit = true;
  playfab.isNeedReWrite = true;
  playfab.SaveDataToPlayfab();
  // The first push sends 11. Its acceptance starts the second, which sends 12, and with the flag
  // down no third one follows.
  MainThread::Drain();
  // The accepted update asked for the re-write: a second push with the next version.
  EXPECT_EQ(ProgressStore::GetInt("SaveVersion", 0), 12);
  EXPECT_FALSE(playfab.isNeedReWrite);
  std::map<std::string, UserDataRecord> data;
  backend->GetUserData("", {}, [&](const UserDataMap& m) { data = m; }, [](const ServiceError&) {});
  MainThread::Drain();
  ASSERT_TRUE(data.count("version"));
  EXPECT_EQ(data["version"].value, "12");
  // The assignment comes from the A/B service: none here.
  EXPECT_EQ(data["ABTest"].value, "null");
}

TEST_F(PlayfabControllerTest, FailedPushKeepsPlayingOnLocalData) {
  LogIn();
  // No Once or Times limits the script, so the push made by the local load fails as well.
  // SaveVersion was absent and counts from 0: 1 for the first push, 2 for the second.
  backend->Script("UpdateUserData").Fail({"Service Unavailable", 1123, "down"});
  PlayfabController playfab;
  playfab.isInit = true;
  playfab.SaveDataToPlayfab();
  MainThread::Drain();
  // The failure reaches the local load, which loads once and pushes again (2);
  // that second failure only hides the overlay, so nothing loops.
  EXPECT_EQ(ProgressStore::GetInt("SaveVersion", 0), 2);
  EXPECT_TRUE(playfab.isInit);
  EXPECT_TRUE(playfab.isLoadLocalData);
  EXPECT_TRUE(playfab.isLoaded);
}

TEST(PlayfabDisplayNameTest, SeparatorsAreStripped) {
  // Slash, comma, dot, space and ampersand are removed, not replaced, so the letters close up. A
  // name made of separators alone ends up empty, as the next case shows.
  EXPECT_EQ(PlayfabController::CleanDisplayName("a/b,c.d e&f"), "abcdef");
  EXPECT_EQ(PlayfabController::CleanDisplayName("/ ."), "");
}

}  // namespace

namespace {

class SaveRoadTest : public PlayfabControllerTest {
 protected:
  std::map<std::string, std::string> Pushed() {
    std::map<std::string, std::string> out;
    backend->GetUserData("", {}, [&](const UserDataMap& m) {
      for (const auto& [k, v] : m) out[k] = v.value;
    }, [](const ServiceError&) {});
    MainThread::Drain();
    return out;
  }
};

TEST_F(SaveRoadTest, NewerBackendVersionWins) {
  LogIn();
  ProgressStore::SetInt("SaveVersion", 10);
  PlayfabController playfab;
  std::string single;
  // Stands in for the code that loads the single-player text, so the test sees exactly what was
  // handed over.
  playfab.saveTexts.applySingle = [&](const std::string& text) { single = text; };
  playfab.CheckDataContinue({{"version", "12"}, {"mp", ""}, {"single", "S"}});
  MainThread::Drain();
  EXPECT_EQ(ProgressStore::GetInt("SaveVersion", 0), 12);
  EXPECT_EQ(DataForCloudSaveController::SaveVersion, 12);  // the version in memory follows
  EXPECT_EQ(single, "S");
  EXPECT_TRUE(playfab.isInit);
  EXPECT_TRUE(playfab.isLoaded);
  // The next save must count on from the adopted 12. Counting from the old local 10 would push 11,
  // which is below what the backend already had.
  playfab.SaveDataToPlayfab();
  MainThread::Drain();
  EXPECT_EQ(Pushed().at("version"), "13");
}

// An offline player whose first check drew nothing ("null") still gets the
// tests forced for everybody.
TEST_F(SaveRoadTest, AStoredNullAssignmentIsCheckedAndForcedTestsApply) {
  // It is never passed to the PlayfabController, which finds it by itself, so it has to exist
  // before LoadLocalData is called.
  ABController ab;
  const std::map<std::string, std::string> remote = {{"Applied", "Test_Bonus,Variant_Bonus_2"},
                                                     {"Variant_Bonus_2", "100/abc"}};
  ab.remoteValue = [&](const std::string& key, const std::string& def) {
    const auto it = remote.find(key);
    return it == remote.end() ? def : it->second;
  };
  ab.remoteCount = [&] { return static_cast<int>(remote.size()); };
  ProgressStore::SetString("ABTest", "null");
  PlayfabController playfab;
  playfab.LoadLocalData();
  const ABTest* bonus = ab.GetAppliedTest(ABTest_Type::Bonus);
  ASSERT_NE(bonus, nullptr);
  // The remote text "100/abc" is not taken in part: the expected parameters are the single value
  // 50, with no trace of the 100.
  EXPECT_EQ(bonus->testParamsInt, std::vector<int>{50});
  EXPECT_TRUE(ab.isWait);
  EXPECT_EQ(ab.needCheckStr, "null");
}

TEST_F(SaveRoadTest, EqualOrUnreadableVersionLetsTheLocalSaveWin) {
  // "10" equals the local version and "ten" is no number. Both rounds use the same backend, so the
  // second finds the data pushed by the first.
  for (const char* remote : {"10", "ten"}) {
    LogIn();
    ProgressStore::SetInt("SaveVersion", 10);
    PlayfabController playfab;
    // Gives the local save a text unlike the backend's "REMOTE", so the pushed entry tells which
    // side won.
    playfab.saveTexts.buildSingle = [] { return std::string("LOCAL"); };
    playfab.CheckDataContinue({{"version", remote}, {"mp", "x"}, {"single", "REMOTE"}});
    MainThread::Drain();
    // Raised by one, or more when loading the local save itself saved; the
    // stored version is the one pushed.
    const int local = ProgressStore::GetInt("SaveVersion", 0);
    EXPECT_GT(local, 10) << remote;
    const auto pushed = Pushed();
    ASSERT_TRUE(pushed.count("version")) << remote;
    EXPECT_EQ(pushed.at("version"), std::to_string(local));
    EXPECT_EQ(pushed.at("single"), "LOCAL");
  }
}

TEST_F(SaveRoadTest, LocalLoadStampsTheAccountOnceAndRaisesOfflineSaves) {
  PlayfabController playfab;
  playfab.LoadLocalData();
  EXPECT_TRUE(playfab.isNeedConnect);
  EXPECT_TRUE(playfab.isLoaded);
  const int64_t stamp = ProgressStore::GetLong("AccountCreateTimeStamp", 0);
  EXPECT_GT(stamp, 0);
  // There is no login here, and the local load has set isNeedConnect, so this save only raises the
  // version from 0 to 1. The account stamp is already set and must not move.
  playfab.SaveDataToPlayfab();
  EXPECT_EQ(ProgressStore::GetInt("SaveVersion", 0), 1);
  EXPECT_EQ(ProgressStore::GetLong("AccountCreateTimeStamp", 0), stamp);
}

TEST_F(SaveRoadTest, UserDataWithoutSingleLoadsAndPushesTheLocalSave) {
  LogIn();
  PlayfabController playfab;
  // Having "mp" alone is not enough: without "single" the backend's data is passed over, the local
  // save is loaded, and its push raises the version from 0 to 1.
  playfab.checkData({{"mp", "x"}});
  MainThread::Drain();
  EXPECT_TRUE(playfab.isInit);
  EXPECT_EQ(ProgressStore::GetInt("SaveVersion", 0), 1);
  EXPECT_TRUE(Pushed().count("version"));
}

}  // namespace
