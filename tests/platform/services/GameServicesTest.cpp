/*
 * Drives LocalGameServices through sign-in, server codes, saved games, achievements and scores.
 * Most requests answer through a callback, so a test stores the answer and pumps until it is
 * there. SignIn is the usual first step, and two tests also make a request before it to show that
 * the request is refused.
 */
#include "ServicesFixture.h"

#include "platform/game_services/PlatformAuthCodes.h"

class GameServicesTest : public ServicesTest {
 protected:
  static GameServicesConfiguration Profile() { return {{"profile"}, true, false, true, true}; }
  // Returns false both for a refused sign-in and for no answer at all; only in the second case
  // does the EXPECT here fail as well. The message is written only when the caller passes a
  // pointer.
  bool SignIn(LocalGameServices& gs, std::string* message = nullptr) {
    std::optional<bool> ok;
    gs.Configure(Profile());
    gs.Authenticate([&](bool success, const std::string& m) {
      ok = success;
      if (message) *message = m;
    });
    EXPECT_TRUE(Pump([&] { return ok.has_value(); }));
    return ok.value_or(false);
  }
  ScratchDir dir;
};

TEST_F(GameServicesTest, SignInGivesTheConfiguredUserAndACodeTheBackendAccepts) {
  HostConfig config = HostConfig::Defaults("");
  config.gameServices.userId = "g-42";
  config.gameServices.userName = "Ranger";
  HostServices services = HostServices::InstallAll(config);
  ASSERT_TRUE(SignIn(*services.gameServices));
  EXPECT_EQ(GameServices::Get().UserName(), "Ranger");
  EXPECT_EQ(GameServices::Get().UserId(), "g-42");
  std::string code = GameServices::Get().GetServerAuthCode();
  ASSERT_FALSE(code.empty());
  // find gives 0 only when the code begins with the user id, so this rules out a code that is the
  // bare id or starts with it.
  EXPECT_NE(code.find("g-42"), 0u);

  std::optional<LoginResult> login;
  // The code made by the game services goes to the backend, both installed by the same InstallAll
  // call, and the login must create a new account.
  Backend::Get().LoginWithAuthCode("", code, true, {}, [&](const LoginResult& r) { login = r; }, nullptr);
  ASSERT_TRUE(Pump([&] { return login.has_value(); }));
  EXPECT_TRUE(login->newlyCreated);

  GameServices::Get().SignOut();
  EXPECT_FALSE(GameServices::Get().IsAuthenticated());
  EXPECT_EQ(GameServices::Get().GetServerAuthCode(), "");
}

TEST_F(GameServicesTest, SignInCanBeMadeToFail) {
  LocalGameServicesConfig no;
  no.signInSucceeds = false;
  LocalGameServices refused(no);
  std::string message;
  EXPECT_FALSE(SignIn(refused, &message));
  EXPECT_EQ(message, "Sign-in cancelled");
  LocalGameServices scripted;
  // Once limits the failure to a single call: the first SignIn gets the network error, and the
  // second, on the same object, succeeds.
  scripted.Script("Authenticate").Fail({"Network error"}).Once();
  EXPECT_FALSE(SignIn(scripted, &message));
  EXPECT_EQ(message, "Network error");
  EXPECT_TRUE(SignIn(scripted));
}

TEST_F(GameServicesTest, SavedGamesRoundTripAcrossRestartsAndThePickerCanBeLeft) {
  LocalGameServicesConfig c;
  c.dataDirectory = dir.path.string();
  // Turns the callback into a return value, so that a status can be compared in one line.
  auto open = [&](LocalGameServices& gs, const std::string& name) {
    std::optional<std::pair<SavedGameStatus, SavedGameHandle>> r;
    gs.OpenSavedGame(name, ConflictResolution::LongestPlaytime, [&](SavedGameStatus s, const SavedGameHandle& h) { r = {s, h}; });
    EXPECT_TRUE(Pump([&] { return r.has_value(); }));
    return *r;
  };
  {
    // This instance is destroyed at the end of the block, so the read further down goes through a
    // second instance that shares only the data directory with it.
    LocalGameServices gs(c);
    ASSERT_TRUE(SignIn(gs));
    auto [status, handle] = open(gs, "001");
    ASSERT_EQ(status, SavedGameStatus::Success);
    std::optional<SavedGameStatus> committed;
    gs.CommitSavedGame(handle, "single*mp*12", 30, [&](SavedGameStatus s, const SavedGameHandle&) { committed = s; });
    ASSERT_TRUE(Pump([&] { return committed.has_value(); }));
    EXPECT_EQ(*committed, SavedGameStatus::Success);
    // Used as a path, this name would climb out of the data directory, so it has to be refused as
    // bad input.
    EXPECT_EQ(open(gs, "../escape").first, SavedGameStatus::BadInputError);
  }
  LocalGameServices gs(c);
  // Being signed in belongs to the instance, not to the directory: the first one was signed in,
  // this one is not yet.
  EXPECT_EQ(open(gs, "001").first, SavedGameStatus::AuthenticationError) << "no saved games before sign-in";
  ASSERT_TRUE(SignIn(gs));
  auto [status, handle] = open(gs, "001");
  std::optional<std::string> bytes;
  gs.ReadSavedGame(handle, [&](SavedGameStatus, const std::string& b) { bytes = b; });
  ASSERT_TRUE(Pump([&] { return bytes.has_value(); }));
  EXPECT_EQ(*bytes, "single*mp*12");

  std::optional<SavedGameStatus> picked;
  gs.ShowSelectSavedGameUI("Ranger's saves", 3, true, true, [&](SavedGameStatus s, const SavedGameHandle&) { picked = s; });
  ASSERT_TRUE(Pump([&] { return picked.has_value(); }));
  // Nothing is scripted for the picker, so it answers as closed by the user even though the save
  // "001" exists.
  EXPECT_EQ(*picked, SavedGameStatus::UserClosedUI);
}

TEST_F(GameServicesTest, AchievementsAndScoresAreKeptOnlyWhileSignedIn) {
  LocalGameServices gs;
  std::vector<bool> answers;
  auto keep = [&](bool ok) { answers.push_back(ok); };
  gs.ReportProgress("first_game", 100, keep);
  ASSERT_TRUE(Pump([&] { return answers.size() == 1; }));
  EXPECT_FALSE(answers[0]);
  ASSERT_TRUE(SignIn(gs));
  gs.ReportProgress("first_game", 100, keep);
  gs.IncrementAchievement("steps", 50, keep);
  gs.ReportScore(1234, "board", keep);
  // One answer came before sign-in and three requests follow it, hence four. The later answers are
  // checked through the values that were kept.
  ASSERT_TRUE(Pump([&] { return answers.size() == 4; }));
  EXPECT_EQ(gs.Achievements().at("first_game"), 100);
  EXPECT_EQ(gs.Achievements().at("steps"), 50);
  ASSERT_EQ(gs.Scores().size(), 1u);
  EXPECT_EQ(gs.Scores()[0].score, 1234);
  gs.ShowLeaderboardUI("board");
  EXPECT_EQ(gs.ScreensShown().back(), "leaderboard:board");
}
