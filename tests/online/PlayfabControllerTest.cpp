#include "online/PlayfabController.h"

#include "core/PlayerInfo.h"
#include "core/stores/ProgressStore.h"
#include "platform/backend/LocalBackend.h"
#include "platform/main_thread.h"
#include "platform/storage.h"

#include <gtest/gtest.h>

namespace {

class PlayfabControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MainThread::Clear();
    PlayerInfo::Reset();
    backend = std::make_shared<LocalBackend>();
    Backend::Install(backend);
  }
  void TearDown() override {
    MainThread::Clear();
    Backend::Uninstall();
    PlayerInfo::Reset();
  }
  void LogIn() {
    bool done = false;
    backend->LoginWithCustomId("", "device-1", true, {}, [&](const LoginResult&) { done = true; },
                               [](const ServiceError&) {});
    MainThread::Drain();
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
    ProgressStore::SetInt("SaveVersion", 5);
    PlayfabController playfab;
    playfab.isInit = c.isInit;
    playfab.isNeedConnect = c.isNeedConnect;
    playfab.SaveDataToPlayfab();
    MainThread::Drain();
    EXPECT_EQ(ProgressStore::GetInt("SaveVersion", 0), c.version) << c.isInit << c.isNeedConnect;
  }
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
  MainThread::Drain();
  // The accepted update asked for the re-write: a second push with the next version.
  EXPECT_EQ(ProgressStore::GetInt("SaveVersion", 0), 12);
  EXPECT_FALSE(playfab.isNeedReWrite);
  std::map<std::string, UserDataRecord> data;
  backend->GetUserData("", {}, [&](const UserDataMap& m) { data = m; }, [](const ServiceError&) {});
  MainThread::Drain();
  ASSERT_TRUE(data.count("version"));
  EXPECT_EQ(data["version"].value, "12");
  EXPECT_EQ(data["ABTest"].value, "Test_Bonus/Variant_Bonus_1");
}

TEST_F(PlayfabControllerTest, FailedPushKeepsPlayingOnLocalData) {
  LogIn();
  backend->Script("UpdateUserData").Fail({"Service Unavailable", 1123, "down"});
  PlayfabController playfab;
  playfab.isInit = true;
  playfab.SaveDataToPlayfab();
  MainThread::Drain();
  EXPECT_EQ(ProgressStore::GetInt("SaveVersion", 0), 1);
  EXPECT_TRUE(playfab.isInit);
}

TEST(PlayfabDisplayNameTest, SeparatorsAreStripped) {
  EXPECT_EQ(PlayfabController::CleanDisplayName("a/b,c.d e&f"), "abcdef");
  EXPECT_EQ(PlayfabController::CleanDisplayName("/ ."), "");
}

}  // namespace
