// The league rival's backend data: their "mp" text goes to the rival avatar
// reader, and a rival without one gets a random catalogue avatar.

#include "online/PlayfabFileController.h"

#include "core/AllData.h"
#include "core/PlayerInfo.h"
#include "multiplayer/LeagueController.h"
#include "platform/log.h"
#include "platform/storage.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct RivalDataTest : ::testing::Test {
  ScopedDeviceStorage storage;
  EngineWorld world;
  std::unique_ptr<AllData> data;
  LeagueController* league = nullptr;
  void SetUp() override {
    PlayerInfo::Reset();
    data = std::make_unique<AllData>();
    auto avatar = std::make_shared<AvatarData>();
    avatar->displayName = "Avatar_A";
    data->Avatars.push_back(avatar);
    AllData::Instance = data.get();
    league = GameObject::Create("League")->AddComponent<LeagueController>();
  }
  void TearDown() override {
    AllData::Instance = nullptr;
    PlayerInfo::Reset();
  }
};

TEST_F(RivalDataTest, NoOrEmptyMpEntryGivesARandomCatalogueAvatar) {
  for (bool withEmptyMp : {false, true}) {
    league->playerAvatar = nullptr;
    CombinedInfo info;
    info.userData["single"].value = "x";
    if (withEmptyMp) info.userData["mp"].value = "";
    PlayfabFileController::getPlayerCombinedInfoResult(info);
    ASSERT_TRUE(league->playerAvatar) << withEmptyMp;
    EXPECT_EQ(league->playerAvatar->displayName, "Avatar_A");
  }
}

TEST_F(RivalDataTest, AnMpEntryGoesToTheRivalAvatarReader) {
  // A malformed or empty rival text is refused by the reader with its own log
  // line and leaves the avatar alone: proof that the entry reached it.
  LogCapture log;
  CombinedInfo info;
  info.userData["mp"].value = "x";
  PlayfabFileController::getPlayerCombinedInfoResult(info);
  EXPECT_FALSE(league->playerAvatar);
  EXPECT_TRUE(log.Contains("", LogLevel::Error));

  log.Clear();
  UserDataMap userData;
  userData["mp"].value = "";
  PlayfabFileController::getUserDataResult(userData);
  EXPECT_FALSE(league->playerAvatar);
  EXPECT_TRUE(log.Contains("", LogLevel::Error));

  log.Clear();
  PlayfabFileController::getUserDataResult({});
  EXPECT_FALSE(league->playerAvatar);
  EXPECT_FALSE(log.Contains("", LogLevel::Error));
}

}  // namespace
