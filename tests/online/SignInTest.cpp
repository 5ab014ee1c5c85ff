// The sign-in and the save road against the local backend: one backend shared
// by "devices" (each a fresh world and, where said, a fresh progress store).

#include "online/LoginServicesController.h"
#include "online/PlayfabController.h"

#include "core/CheckInternet.h"
#include "core/DataForCloudSaveController.h"
#include "core/PlayerInfo.h"
#include "core/stores/ProgressStore.h"
#include "platform/backend/LocalBackend.h"
#include "platform/engine.h"
#include "platform/game_services/LocalGameServices.h"
#include "platform/reachability/LocalReachability.h"

#include <gtest/gtest.h>

namespace {

// Boots the login and account components on local services and checks which save wins, the stored
// one or the backend's, and what the player is left with when a sign-in fails. The backend object
// outlives Restart, so accounts and user data carry over between starts, while the engine world,
// the static player data and, if asked, the progress store are cleared. A test prepares the store,
// the network verdict or a scripted failure, calls Boot, may bank money with Earn, and then
// compares money and SaveVersion with BackendData. Boot has to come before Earn, which goes
// through PlayfabController::instance.
struct SignInTest : ::testing::Test {
  EngineWorld world;
  std::shared_ptr<LocalBackend> backend = std::make_shared<LocalBackend>();
  std::shared_ptr<LocalGameServices> gameServices;
  std::shared_ptr<LocalReachability> reachability;

  // The progress store is shared by the whole process, so values left by an earlier test, such as
  // a login type, would change how this one signs in.
  void SetUp() override {
    ProgressStore::DeleteAll();
    LocalGameServicesConfig gs;
    gs.userId = "gps-player-1";
    gs.userName = "Dune Fox";
    gameServices = std::make_shared<LocalGameServices>(gs);
    Install();
  }
  void TearDown() override {
    Engine::Shutdown();
    ProgressStore::DeleteAll();
    PlayerInfo::Reset();
    DataForCloudSaveController::Reset();
  }
  // Each world gets a fresh verifier: its first check answers through the frame
  // loop, and a shutdown drops answers still on their way.
  void Install() {
    // A changed verdict lasts until the next Restart, which builds a new verifier here. A test
    // that wants to be offline therefore sets it after Restart and before Boot.
    LocalReachabilityConfig rc;
    rc.verdict = ReachabilityStatus::NetVerified;
    reachability = std::make_shared<LocalReachability>(rc);
    // Installs what the members point to at this moment, so a test that replaces `backend` has to
    // restart before the new one is used.
    Backend::Install(backend);
    GameServices::Install(gameServices);
    Reachability::Install(reachability);
  }
  // The app is closed: a new world, the same device store unless `wipeStore` (another device).
  void Restart(bool wipeStore) {
    Engine::Shutdown();
    PlayerInfo::Reset();
    DataForCloudSaveController::Reset();
    // The login lives in the backend object, which survives the restart, so it is dropped by hand,
    // as a new process would begin without it.
    backend->ForgetCredentials();
    if (wipeStore) ProgressStore::DeleteAll();
    Install();
  }
  // Boots the online services and plays frames until the player data are in place.
  PlayfabController* Boot() {
    GameObject::Create("CheckInternet")->AddComponent<CheckInternet>();
    GameObject::Create("LoginServices")->AddComponent<LoginServicesController>();
    auto* playfab = GameObject::Create("Playfab")->AddComponent<PlayfabController>();
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
    // isLoaded also turns true on local data, so callers look at isLogin or isLoadLocalData to
    // learn which way the start went.
    EXPECT_TRUE(Engine::RunUntil([&] { return playfab->isLoaded; }, 10));
    Engine::RunSeconds(0.5);  // the pushes' answers
    return playfab;
  }
  std::map<std::string, std::string> BackendData() {
    std::map<std::string, std::string> out;
    // A logged-out client gives an empty map without asking the backend.
    if (!backend->IsClientLoggedIn()) return out;
    backend->GetUserData("", {}, [&](const UserDataMap& m) {
      for (const auto& [k, v] : m) out[k] = v.value;
    }, [](const ServiceError&) {});
    // The callback fills `out` by reference, so the answer has to land during these frames, before
    // the function returns.
    Engine::StepFrames(2);
    return out;
  }
  // Progress made in a run: money banked, then the save road.
  void Earn(int money) {
    ProgressStore::SetInt("money", ProgressStore::GetInt("money", 0) + money);
    ProgressStore::Save();
    // The money must be in the store before this call. SaveVersion is not touched here: raising it
    // is the job of the save road, which the offline tests count call by call.
    PlayfabController::instance->SaveDataToPlayfab();
    Engine::RunSeconds(0.2);
  }
};

TEST_F(SignInTest, FirstStartCreatesTheAccountAndPushesTheLocalSave) {
  // Set before Boot, so a new account meets progress that already exists and the local save is the
  // one to push.
  ProgressStore::SetInt("money", 250);
  ProgressStore::SetString("username", "Dune Fox");
  PlayfabController* playfab = Boot();
  EXPECT_TRUE(playfab->isLogin);
  EXPECT_TRUE(playfab->isInit);
  EXPECT_FALSE(playfab->playFabId.empty());
  EXPECT_EQ(playfab->userNameGPS, "Dune Fox");
  EXPECT_EQ(playfab->displayName, "DuneFox");  // the stored name, blanks removed before it is sent
  EXPECT_FALSE(ProgressStore::GetBool("firstStart", true));
  EXPECT_EQ(ProgressStore::GetString("typeLogin", ""), "Native");
  EXPECT_TRUE(ProgressStore::HasKey("AccountCreateTimeStamp"));
  const auto data = BackendData();
  // Stops the test here if a key is missing, since `at` below would throw.
  ASSERT_TRUE(data.count("version") && data.count("single") && data.count("mp"));
  EXPECT_EQ(data.at("version"), std::to_string(ProgressStore::GetInt("SaveVersion", 0)));

  // The next start signs in again through the last login type, to the same account.
  const std::string id = playfab->playFabId;
  // The id was copied first because the shutdown ends the world that `playfab` points into; Boot
  // returns a new pointer.
  Restart(false);
  playfab = Boot();
  EXPECT_EQ(playfab->playFabId, id);
  EXPECT_TRUE(playfab->isInit);
}

TEST_F(SignInTest, ASecondDeviceGetsTheBackendSave) {
  ProgressStore::SetInt("money", 250);
  Boot();
  Earn(100);
  const int version = ProgressStore::GetInt("SaveVersion", 0);
  const std::string id = PlayfabController::instance->playFabId;

  Restart(true);  // a fresh data directory, the same game-services player
  PlayfabController* playfab = Boot();
  EXPECT_EQ(playfab->playFabId, id);
  // 250 from the store plus 100 earned. The store was wiped, so 350 can only come from the
  // backend.
  EXPECT_EQ(ProgressStore::GetInt("money", 0), 350);
  // Not an exact match, because a login may save again and raise the version further.
  EXPECT_GE(ProgressStore::GetInt("SaveVersion", 0), version);
}

TEST_F(SignInTest, OfflineProgressRaisesTheLocalVersionAndWinsAtTheNextLogin) {
  Boot();
  const int online = ProgressStore::GetInt("SaveVersion", 0);

  Restart(false);
  reachability->SetVerdict(ReachabilityStatus::Offline);
  PlayfabController* playfab = Boot();
  EXPECT_FALSE(playfab->isLogin);
  EXPECT_TRUE(playfab->isNeedConnect);
  // Read after Boot, so that a change made by the start itself is not counted as one of the two
  // saves below.
  const int before = ProgressStore::GetInt("SaveVersion", 0);
  Earn(40);
  Earn(60);
  const int offline = ProgressStore::GetInt("SaveVersion", 0);
  EXPECT_EQ(offline, before + 2);  // each save raises it
  EXPECT_GT(offline, online);
  EXPECT_EQ(BackendData().size(), 0u);  // nothing reached the backend

  Restart(false);
  Boot();
  const auto data = BackendData();
  const int pushed = ProgressStore::GetInt("SaveVersion", 0);
  // The login pushes the offline progress as a new save, so the version ends above the offline one
  // and not level with it.
  EXPECT_GT(pushed, offline);
  EXPECT_EQ(data.at("version"), std::to_string(pushed));

  // And it is the offline progress that now lives on the backend: another device gets it.
  Restart(true);
  Boot();
  // 40 + 60, read on a wiped store.
  EXPECT_EQ(ProgressStore::GetInt("money", 0), 100);
}

TEST_F(SignInTest, ALowerBackendVersionNeverOverwritesLocalProgress) {
  Boot();
  // The backend copy falls behind: an old version with less money.
  ProgressStore::SetInt("money", 5);
  // AddSingleData runs while the store holds money 5, so the backend copy carries 5 under version
  // 1. The write needs the login made by Boot above.
  backend->UpdateUserData({{"version", "1"}, {"single", DataForCloudSaveController::AddSingleData()}}, [] {},
                          [](const ServiceError&) {});
  Engine::StepFrames(2);

  Restart(false);
  // Restart(false) keeps the store, which still says 5, so the better local progress is written
  // before Boot compares versions: 10 locally against 1 on the backend.
  ProgressStore::SetInt("money", 500);
  ProgressStore::SetInt("SaveVersion", 10);
  ProgressStore::Save();
  Boot();
  EXPECT_EQ(ProgressStore::GetInt("money", 0), 500);
  const int pushed = ProgressStore::GetInt("SaveVersion", 0);
  EXPECT_GT(pushed, 10);
  EXPECT_EQ(BackendData().at("version"), std::to_string(pushed));
}

TEST_F(SignInTest, AnUnreadableBackendVersionCountsAsOlder) {
  Boot();
  // The text starts with 12, which is more than the local 3. A parser that stopped at the first
  // letter would let the backend win, so this checks that the whole text has to be a number.
  backend->UpdateUserData({{"version", "12abc"}}, [] {}, [](const ServiceError&) {});
  Engine::StepFrames(2);
  Restart(false);
  ProgressStore::SetInt("money", 77);
  ProgressStore::SetInt("SaveVersion", 3);
  Boot();
  EXPECT_EQ(ProgressStore::GetInt("money", 0), 77);
  const int pushed = ProgressStore::GetInt("SaveVersion", 0);
  EXPECT_GT(pushed, 3);
  EXPECT_EQ(BackendData().at("version"), std::to_string(pushed));
}

TEST_F(SignInTest, ARefusedSignInPlaysOfflineAndSkipsTheNextTry) {
  gameServices->SetSignInSucceeds(false);
  ProgressStore::SetInt("money", 30);
  PlayfabController* playfab = Boot();
  EXPECT_FALSE(playfab->isLogin);
  EXPECT_TRUE(playfab->isLoadLocalData);
  // This stored flag is what carries the refusal over to the next start.
  EXPECT_TRUE(ProgressStore::GetBool("skipGPSLogin", false));
  EXPECT_EQ(LoginServicesController::instance->sucLogin, 0);

  Restart(false);
  // The game services would accept now, so staying logged out below comes from the stored flag and
  // not from a second refusal.
  gameServices->SetSignInSucceeds(true);
  playfab = Boot();
  EXPECT_FALSE(playfab->isLogin);  // no try at all this time
  EXPECT_FALSE(gameServices->IsAuthenticated());
  EXPECT_EQ(ProgressStore::GetInt("money", 0), 30);
}

TEST_F(SignInTest, AFailedBackendLoginFallsBackToLocalData) {
  // The game services still accept the player here; it is the step after them, the backend login,
  // that fails.
  backend->Script("LoginWithAuthCode").Fail(BackendErrors::ServiceUnavailable());
  ProgressStore::SetInt("money", 30);
  ProgressStore::SetInt("SaveVersion", 4);
  PlayfabController* playfab = Boot();
  EXPECT_FALSE(playfab->isLogin);
  EXPECT_TRUE(playfab->isNeedConnect);
  const int before = ProgressStore::GetInt("SaveVersion", 0);
  // The start may raise the version but must not fall below the stored 4, or the local progress
  // would lose ground to the backend.
  EXPECT_GE(before, 4);
  Earn(1);
  EXPECT_EQ(ProgressStore::GetInt("SaveVersion", 0), before + 1);  // wins at the next login
}

TEST_F(SignInTest, NoInternetAtStartLoadsLocalDataWithoutSigningIn) {
  reachability->SetVerdict(ReachabilityStatus::Offline);
  PlayfabController* playfab = Boot();
  EXPECT_TRUE(playfab->isLoadLocalData);
  EXPECT_FALSE(gameServices->IsAuthenticated());
  // Stricter than checking isLogin: not even a failed attempt may be sent.
  EXPECT_TRUE(backend->Requests().empty());
}

TEST_F(SignInTest, ASocialNetworkLoginTypeStillReachesTheLocalData) {
  // With firstStart false this counts as a later start, so the stored login type decides the
  // route.
  ProgressStore::SetBool("firstStart", false);
  ProgressStore::SetString("typeLogin", "FB");
  PlayfabController* playfab = Boot();
  EXPECT_TRUE(playfab->isLoadLocalData);
  EXPECT_TRUE(playfab->isNeedConnect);
}

TEST_F(SignInTest, DeviceCredentialsRegisterOnceAndNeverReachTheLog) {
  // Capturing begins before the components exist, so the log of the whole registration is covered.
  LogCapture log;
  GameObject::Create("CheckInternet")->AddComponent<CheckInternet>();
  auto* login = GameObject::Create("LoginServices")->AddComponent<LoginServicesController>();
  auto* playfab = GameObject::Create("Playfab")->AddComponent<PlayfabController>();
  // One frame lets the components start. The login is then called directly, with the account
  // controller handed over by hand, instead of waiting for the usual route.
  Engine::StepFrames(1);
  login->accountManager = playfab;
  login->LoginPass();  // a fresh name: "User not found", then registration and a second login
  ASSERT_TRUE(Engine::RunUntil([&] { return playfab->isLoaded; }, 10));
  EXPECT_TRUE(playfab->isLogin);
  EXPECT_TRUE(ProgressStore::GetBool("loginPass", false));
  EXPECT_TRUE(log.Contains("register done!"));
  const std::string password = login->pass;
  // Checked first because an empty password would be found at position 0 of the strings searched
  // below, and the failures would point at the wrong thing.
  ASSERT_EQ(password.size(), 12u);
  EXPECT_EQ(ProgressStore::GetString("mobilePass", "").find(password), std::string::npos);
  for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find(password), std::string::npos) << line.text;

  // The next start logs in with them, without the game services.
  const std::string id = playfab->playFabId;
  Restart(false);
  playfab = Boot();
  EXPECT_EQ(playfab->playFabId, id);
  // The same id alone would not tell which route was taken; this shows that the stored credentials
  // were used.
  EXPECT_FALSE(gameServices->IsAuthenticated());
}

TEST_F(SignInTest, ARegistrationThatStillFindsNoUserEndsOffline) {
  // The scripted answer holds for the login before the registration and for the one after it, so
  // the sequence has to end on local data instead of registering again.
  backend->Script("LoginWithUsername").Fail(BackendErrors::UserNotFound());
  GameObject::Create("CheckInternet")->AddComponent<CheckInternet>();
  auto* login = GameObject::Create("LoginServices")->AddComponent<LoginServicesController>();
  auto* playfab = GameObject::Create("Playfab")->AddComponent<PlayfabController>();
  Engine::StepFrames(1);
  login->accountManager = playfab;
  login->LoginPass();
  ASSERT_TRUE(Engine::RunUntil([&] { return playfab->isLoaded; }, 10));
  EXPECT_FALSE(playfab->isLogin);
  EXPECT_TRUE(playfab->isLoadLocalData);
}

TEST_F(SignInTest, ALoginAnswerBeforeTheAccountControllerIsKeptAndHandedOver) {
  auto* login = GameObject::Create("LoginServices")->AddComponent<LoginServicesController>();
  Engine::StepFrames(1);
  LoginResult result;
  bool got = false;
  // Asks the backend directly, to get a real login result while no account controller exists.
  backend->LoginWithCustomId("", "early", true, {}, [&](const LoginResult& r) { result = r, got = true; },
                             [](const ServiceError&) {});
  Engine::StepFrames(2);
  ASSERT_TRUE(got);
  login->OnBackendLogin(result);
  EXPECT_EQ(login->repeat, 1);
  // Long enough for the retry at one second and too short for another at two, so the count is
  // exactly 2.
  Engine::RunSeconds(1.5);
  EXPECT_EQ(login->repeat, 2);  // tried again a second later
  auto* playfab = GameObject::Create("Playfab")->AddComponent<PlayfabController>();
  // Set before the next frame runs, so the controller has it from its first frame on.
  playfab->isIgnoreVersion = true;
  ASSERT_TRUE(Engine::RunUntil([&] { return login->isLogin; }, 3));
  EXPECT_EQ(playfab->playFabId, result.playerId);
}

TEST_F(SignInTest, TheUpdateNoticeComparesVersionsPartByPart) {
  struct Case {
    const char* current;
    const char* announced;
    bool shown;
  };
  // Compared as text or as decimals, 1.10 would be below 1.9; by parts, 10 is more than 9, so the
  // first case shows the notice and the third does not. "soon" is not a version and counts as no
  // update.
  for (const Case& c : {Case{"1.9", "1.10", true}, Case{"1.5", "1.6", true}, Case{"1.10", "1.9", false},
                        Case{"1.5", "1.5", false}, Case{"1.5", "soon", false}}) {
    SCOPED_TRACE(std::string(c.current) + " " + c.announced);
    LocalBackendConfig config;
    config.titleData = {{"Version_ANDROID", c.announced}, {"DescENG", "New cars"}};
    // The title data are given when the backend is built, so each case needs its own backend and a
    // restart that installs it.
    backend = std::make_shared<LocalBackend>(config);
    Restart(true);
    GameObject::Create("CheckInternet")->AddComponent<CheckInternet>();
    GameObject::Create("LoginServices")->AddComponent<LoginServicesController>();
    auto* playfab = GameObject::Create("Playfab")->AddComponent<PlayfabController>();
    // Has to be set before the first frame, as the login compares versions. Boot would already
    // have played frames, so its steps are written out here.
    playfab->currVersion = c.current;
    ASSERT_TRUE(Engine::RunUntil([&] { return playfab->isLoaded; }, 10));
    EXPECT_TRUE(playfab->isLogin);
    EXPECT_EQ(playfab->newVersionShown, c.shown);
    EXPECT_EQ(playfab->newVersion_DescENG, c.shown ? "New cars" : "");
  }
}

}  // namespace
