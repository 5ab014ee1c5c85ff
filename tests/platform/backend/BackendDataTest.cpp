/*
 * Checks which stored data comes back, and to whom, through the combined info of a login, the
 * combined info of another player and direct reads. Data is always written for the player logged
 * in at that moment, so the order of LoginAs and WriteData decides who owns it. Tests that change
 * the config build the backend again, because Make copies the config when it is called.
 */
#include "BackendFixture.h"

TEST_F(BackendTest, UserDataWrittenByOnePlayerIsReadBackAfterARestart) {
  TempDir dir;
  std::string playerId;
  {
    auto b = Make(dir.path.string());
    playerId = LoginAs(*b, "device-1").playerId;
    WriteData(*b, {{"version", "12"}, {"mp", "a/b/c"}, {"single", "1/2/3"}, {"empty", ""}});
    // Only "version" is sent again. A write merges by key, so the other three entries stay and
    // four are expected below, the one with an empty value among them.
    WriteData(*b, {{"version", "13"}});
  }
  auto b = Make(dir.path.string());
  // Nothing is switched on here: user data is part of a default request.
  CombinedInfoRequest info;
  LoginResult again = LoginAs(*b, "device-1", info);
  EXPECT_EQ(again.playerId, playerId);
  EXPECT_FALSE(again.newlyCreated);
  const auto& data = again.info.userData;
  ASSERT_EQ(data.size(), 4u);
  EXPECT_EQ(data.at("version").value, "13");
  EXPECT_EQ(data.at("mp").value, "a/b/c");
  EXPECT_EQ(data.at("single").value, "1/2/3");
  EXPECT_EQ(data.at("empty").value, "");
  // The write named no visibility, so it follows from the key: "mp" is public and "single" is
  // private.
  EXPECT_TRUE(data.at("mp").isPublic);
  EXPECT_FALSE(data.at("single").isPublic);
}

TEST_F(BackendTest, AnotherPlayersCombinedInfoShowsOnlyWhatPeersMaySee) {
  LoginResult rival = LoginAs("rival");
  SetName("RivalName");
  WriteData(*backend, {{"mp", "rival-profile"}, {"single", "rival-private"}, {"version", "7"}});
  DoneReply stats;
  backend->UpdatePlayerStatistics({{"Bronze", 40}}, stats.OkDone(), stats.Failed());
  ASSERT_TRUE(PumpUntil([&] { return stats.Done(); }));

  LoginAs("me");
  CombinedInfoRequest all;
  // Asks for everything, so a part that is absent from the answer was withheld and not merely left
  // out of the request.
  all.titleData = all.statistics = all.virtualCurrency = all.inventory = all.profile = true;
  Reply<CombinedInfo> other;
  backend->GetPlayerCombinedInfo(rival.playerId, all, other.Ok(), other.Failed());
  ASSERT_TRUE(PumpUntil([&] { return other.Done(); }));
  ASSERT_TRUE(other.value);
  EXPECT_EQ(other.value->account.playerId, rival.playerId);
  EXPECT_EQ(other.value->account.displayName, "RivalName");
  EXPECT_EQ(other.value->account.entity.id, rival.entity.id);
  EXPECT_EQ(other.value->account.username, "");
  ASSERT_EQ(other.value->userData.size(), 1u);
  EXPECT_EQ(other.value->userData.at("mp").value, "rival-profile");
  EXPECT_FALSE(other.value->statistics.has_value());

  Reply<UserDataMap> direct;
  backend->GetUserData(rival.playerId, {"mp", "single"}, direct.Ok(), direct.Failed());
  ASSERT_TRUE(PumpUntil([&] { return direct.Done(); }));
  ASSERT_TRUE(direct.value);
  // Naming a private key is no error. The entry is just missing from the answer.
  EXPECT_EQ(direct.value->count("single"), 0u);
  EXPECT_EQ(direct.value->count("mp"), 1u);

  Reply<CombinedInfo> unknown;
  backend->GetPlayerCombinedInfo("NO-SUCH-PLAYER", all, unknown.Ok(), unknown.Failed());
  ASSERT_TRUE(PumpUntil([&] { return unknown.Done(); }));
  ASSERT_TRUE(unknown.error);
  EXPECT_EQ(unknown.error->message, "User not found");
}

TEST_F(BackendTest, LoginCarriesTheAskedPartsOfTheCombinedInfo) {
  config.titleData = {{"Version_ANDROID", "1.6"}, {"DescENG", "New cars"}};
  backend = Make();
  CombinedInfoRequest none;
  none.userData = false;
  LoginResult bare = LoginAs("device-1", none);
  // Statistics are optional so that "not asked" (no value) differs from "asked, but none stored"
  // (an empty list), which the second login gets.
  EXPECT_FALSE(bare.info.statistics.has_value()) << "not asked: absent, not empty";
  EXPECT_TRUE(bare.info.titleData.empty());

  CombinedInfoRequest all;
  all.titleData = all.statistics = true;
  LoginResult full = LoginAs("device-1", all);
  ASSERT_TRUE(full.info.statistics.has_value());
  EXPECT_TRUE(full.info.statistics->empty());
  EXPECT_EQ(full.info.titleData.at("Version_ANDROID"), "1.6");
  EXPECT_GT(full.info.account.created, 0);
}

TEST_F(BackendTest, AUserDataWriteWithOneBadEntryWritesNone) {
  // The limit is 10 bytes, so the 11 characters of "single" are one too many while "new" would fit
  // by itself.
  config.maxUserDataValueBytes = 10;
  backend = Make();
  LoginAs("device-1");
  WriteData(*backend, {{"mp", "old"}});
  DoneReply r;
  backend->UpdateUserData({{"mp", "new"}, {"single", std::string(11, 'x')}}, r.OkDone(), r.Failed());
  ASSERT_TRUE(PumpUntil([&] { return r.Done(); }));
  ASSERT_TRUE(r.error);
  EXPECT_EQ(r.error->message, "Invalid input parameters");

  Reply<UserDataMap> read;
  // An empty player id reads the caller's own data, and an empty key list does not narrow the
  // read.
  backend->GetUserData("", {}, read.Ok(), read.Failed());
  ASSERT_TRUE(PumpUntil([&] { return read.Done(); }));
  ASSERT_TRUE(read.value);
  EXPECT_EQ(read.value->at("mp").value, "old");
  EXPECT_EQ(read.value->count("single"), 0u);
}
