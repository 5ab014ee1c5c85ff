/*
 * Runs sign-in, registration, display names, currency and scripted answers against the fresh local
 * backend that the fixture builds for each test. A call is given the two callbacks of a Reply, and
 * PumpUntil then turns the main-thread queue until one of them has run. Those callbacks hold a
 * pointer to the Reply on the test's stack, so an answer has to arrive or be dropped before the
 * test returns. The session belongs to the backend: a later login replaces it, and calls such as
 * SetName act for whoever logged in last.
 */
#include "BackendFixture.h"

#include "platform/log.h"

#include <fstream>
#include <sstream>

TEST_F(BackendTest, CustomIdLoginCreatesTheAccountAndTheSecondLoginFindsIt) {
  Reply<LoginResult> first, second, refused;
  // The third argument allows an account to be created for an id the backend does not know yet.
  backend->LoginWithCustomId("", "device-1", true, {}, first.Ok(), first.Failed());
  ASSERT_TRUE(PumpUntil([&] { return first.Done(); }));
  ASSERT_TRUE(first.value);
  EXPECT_TRUE(first.value->newlyCreated);
  EXPECT_FALSE(first.value->playerId.empty());
  EXPECT_EQ(first.value->entity.type, "title_player_account");
  EXPECT_TRUE(backend->IsClientLoggedIn());

  // The first session is still open. Creation is allowed again, yet the known id has to lead back
  // to the same player and entity.
  backend->LoginWithCustomId("", "device-1", true, {}, second.Ok(), second.Failed());
  ASSERT_TRUE(PumpUntil([&] { return second.Done(); }));
  ASSERT_TRUE(second.value);
  EXPECT_FALSE(second.value->newlyCreated);
  EXPECT_EQ(second.value->playerId, first.value->playerId);
  EXPECT_EQ(second.value->entity.id, first.value->entity.id);

  // device-2 has never logged in and creation is off, so the answer has to be an error and not a
  // new account.
  backend->LoginWithCustomId("", "device-2", false, {}, refused.Ok(), refused.Failed());
  ASSERT_TRUE(PumpUntil([&] { return refused.Done(); }));
  ASSERT_TRUE(refused.error);
  EXPECT_EQ(refused.error->message, "User not found");
}

TEST_F(BackendTest, AuthCodeLoginRedeemsEachCodeOnce) {
  // Issued codes are kept outside the backend, which is why the fixture clears them before and
  // after each test.
  std::string code = PlatformAuthCodes::Issue("gs-user-7");
  Reply<LoginResult> first, replay, again;
  backend->LoginWithAuthCode("", code, true, {}, first.Ok(), first.Failed());
  ASSERT_TRUE(PumpUntil([&] { return first.Done(); }));
  ASSERT_TRUE(first.value);
  EXPECT_TRUE(first.value->newlyCreated);

  // The same code a second time is spent.
  backend->LoginWithAuthCode("", code, true, {}, replay.Ok(), replay.Failed());
  ASSERT_TRUE(PumpUntil([&] { return replay.Done(); }));
  // The spent code fails although creation is allowed, so it cannot turn into a second account
  // either.
  ASSERT_TRUE(replay.error);
  EXPECT_EQ(replay.error->code, int(BackendErrorCode::InvalidAuthCode));

  // A fresh code of the same platform user reaches the same account.
  backend->LoginWithAuthCode("", PlatformAuthCodes::Issue("gs-user-7"), true, {}, again.Ok(), again.Failed());
  ASSERT_TRUE(PumpUntil([&] { return again.Done(); }));
  ASSERT_TRUE(again.value);
  EXPECT_FALSE(again.value->newlyCreated);
  EXPECT_EQ(again.value->playerId, first.value->playerId);
}

TEST_F(BackendTest, UserNameLoginAnswersTheTextsTheSignInBranchesOn) {
  Reply<RegisterResult> reg, duplicate;
  backend->Register({"", "abcdEFGH", "secretPassw0rd", "Player_Xy", "", false}, reg.Ok(), reg.Failed());
  ASSERT_TRUE(PumpUntil([&] { return reg.Done(); }));
  // The message is only evaluated when the check fails. Done() then means the other callback ran,
  // so the error is set.
  ASSERT_TRUE(reg.value) << reg.error->message;
  EXPECT_EQ(reg.value->displayName, "Player_Xy");

  // The display name is left empty so that only the user name can clash.
  backend->Register({"", "abcdEFGH", "otherPassword", "", "", false}, duplicate.Ok(), duplicate.Failed());
  ASSERT_TRUE(PumpUntil([&] { return duplicate.Done(); }));
  ASSERT_TRUE(duplicate.error);
  EXPECT_EQ(duplicate.error->message, "Username not available");

  struct Case {
    std::string user, password, error;
  };
  // An empty error marks the one case that has to succeed. "secretPassw0r" is the right password
  // less its last character, which a comparison by prefix would let through. An unknown user gets
  // a different text from a wrong password.
  for (const Case& c : {Case{"abcdEFGH", "secretPassw0rd", ""}, Case{"abcdEFGH", "wrongPassword", "Invalid username or password"},
                        Case{"abcdEFGH", "secretPassw0r", "Invalid username or password"},
                        Case{"nobodyHere", "secretPassw0rd", "User not found"}}) {
    Reply<LoginResult> r;
    backend->LoginWithUsername("", c.user, c.password, {}, r.Ok(), r.Failed());
    ASSERT_TRUE(PumpUntil([&] { return r.Done(); }));
    if (c.error.empty()) {
      ASSERT_TRUE(r.value) << c.password;
      EXPECT_EQ(r.value->playerId, reg.value->playerId);
      EXPECT_EQ(r.value->info.account.username, "abcdEFGH");
    } else {
      ASSERT_TRUE(r.error) << c.user << " " << c.password;
      EXPECT_EQ(r.error->message, c.error);
    }
  }
}

TEST_F(BackendTest, PasswordsAndAuthCodesStayOutOfLogsRequestsAndTheDatabaseFile) {
  // Declared before the backend's block so that the directory outlives the backend, and the
  // capture is already running when the backend is built.
  TempDir dir;
  LogCapture log;
  std::string code = PlatformAuthCodes::Issue("gs-secret-user");
  {
    // A separate backend that stores its data in the directory. It is destroyed at the end of the
    // block, so anything it writes while closing is part of the files scanned below.
    auto b = Make(dir.path.string());
    Reply<RegisterResult> reg;
    b->Register({"", "userName1", "Hunter2Hunter2", "", "", false}, reg.Ok(), reg.Failed());
    ASSERT_TRUE(PumpUntil([&] { return reg.Done(); }));
    Reply<LoginResult> a, c;
    b->LoginWithUsername("", "userName1", "Hunter2Hunter2", {}, a.Ok(), a.Failed());
    b->LoginWithAuthCode("", code, true, {}, c.Ok(), c.Failed());
    // Both logins were sent without a wait between them, so each needs its own Reply and the wait
    // covers both.
    ASSERT_TRUE(PumpUntil([&] { return a.Done() && c.Done(); }));
    ASSERT_TRUE(a.value && c.value);
    // Dumping the parameters to text searches every field at once, whatever its name or depth.
    for (const auto& req : b->Requests()) {
      EXPECT_EQ(req.params.dump().find("Hunter2Hunter2"), std::string::npos) << req.operation;
      EXPECT_EQ(req.params.dump().find(code), std::string::npos) << req.operation;
    }
  }
  for (const auto& line : log.Lines()) {
    EXPECT_EQ(line.text.find("Hunter2Hunter2"), std::string::npos);
    EXPECT_EQ(line.text.find(code), std::string::npos);
  }
  for (const auto& entry : std::filesystem::directory_iterator(dir.path)) {
    // Read raw and whole: the search works across zero bytes, so a plain password is found between
    // binary data as well.
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str().find("Hunter2Hunter2"), std::string::npos) << entry.path();
  }
}

TEST_F(BackendTest, DisplayNameHeldByAnotherPlayerIsNotAvailable) {
  // The order matters: the name has to go to "first" before the login of "second" takes over the
  // session.
  LoginAs("first");
  SetName("Dusty");
  LoginAs("second");
  // The second spelling differs only in case, so names are compared without regard to it.
  for (const std::string name : {"Dusty", "dUSTY"}) {
    Reply<std::string> r;
    backend->UpdateDisplayName(name, r.Ok(), r.Failed());
    ASSERT_TRUE(PumpUntil([&] { return r.Done(); }));
    ASSERT_TRUE(r.error) << name;
    EXPECT_EQ(r.error->message, "Name not available");
  }
  // The holder may set the same name again.
  LoginAs("first");
  SetName("Dusty");
}

TEST_F(BackendTest, ScriptedFailureReachesTheErrorCallbackOnTheMainThreadAfterItsFrames) {
  // The rule waits three frames, fails the call, and is used up after one match.
  backend->Script("LoginWithCustomId").Fail({"Service Unavailable", int(BackendErrorCode::ServiceUnavailable)}).AfterFrames(3).Once();
  Reply<LoginResult> r;
  backend->LoginWithCustomId("", "device-1", true, {}, r.Ok(), r.Failed());
  EXPECT_FALSE(r.Done()) << "answers never arrive inline";
  // The pumps at 0, 1/60 and 2/60 seconds use up the three frames. The answer may only come with
  // the fourth pump, below.
  for (int frame = 0; frame < 3; ++frame) {
    MainThread::Pump(frame / 60.0);
    EXPECT_FALSE(r.Done()) << "frame " << frame;
  }
  MainThread::Pump(4 / 60.0);
  ASSERT_TRUE(r.error);
  EXPECT_EQ(r.error->code, int(BackendErrorCode::ServiceUnavailable));
  EXPECT_EQ(r.thread, std::this_thread::get_id());
  // The login asked for account creation, so a rule that only replaced the answer would leave a
  // session behind.
  EXPECT_FALSE(backend->IsClientLoggedIn()) << "a scripted failure does none of the work";

  // The rule was for one call only.
  LoginAs("device-1");
  // The scripted call and the real one made by LoginAs are both counted: 1 + 1 = 2.
  EXPECT_EQ(backend->Scripts().CountOf("LoginWithCustomId"), 2u);
}

TEST_F(BackendTest, ScriptedAnswerAndWholeBackendStatesReplaceTheWork) {
  LoginResult canned;
  // Only the id is filled in. Seeing it come back shows that the canned result replaced the real
  // login.
  canned.playerId = "CANNED";
  backend->Script("LoginWithCustomId").Answer(canned).Once();
  Reply<LoginResult> a;
  backend->LoginWithCustomId("", "x", true, {}, a.Ok(), a.Failed());
  ASSERT_TRUE(PumpUntil([&] { return a.Done(); }));
  ASSERT_TRUE(a.value);
  EXPECT_EQ(a.value->playerId, "CANNED");

  struct Case {
    BackendState state;
    std::string message;
    int code;
  };
  for (const Case& c : {Case{BackendState::Unreachable, "Cannot resolve destination host", int(BackendErrorCode::ConnectionError)},
                        Case{BackendState::Unavailable, "Service Unavailable", int(BackendErrorCode::ServiceUnavailable)}}) {
    // The canned rule above was for one call, so from here the state alone decides the answer.
    backend->SetState(c.state);
    EXPECT_FALSE(backend->Answers());
    Reply<LoginResult> r;
    backend->LoginWithCustomId("", "x", true, {}, r.Ok(), r.Failed());
    ASSERT_TRUE(PumpUntil([&] { return r.Done(); }));
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->message, c.message);
    EXPECT_EQ(r.error->code, c.code);
    // Compares with the number itself, which pins the connection error to 2 as well as checking
    // its name.
    EXPECT_EQ(BackendErrorName(r.error->code), c.code == 2 ? "ConnectionError" : "ServiceUnavailable");
  }
}

TEST_F(BackendTest, CallsNeedingASessionFailWithoutOneAndAfterSignOut) {
  DoneReply before;
  // The fixture builds a backend but logs nobody in, so this call has no session.
  backend->UpdateUserData({{"mp", "x"}}, before.OkDone(), before.Failed());
  ASSERT_TRUE(PumpUntil([&] { return before.Done(); }));
  ASSERT_TRUE(before.error);
  EXPECT_EQ(before.error->code, int(BackendErrorCode::NotLoggedIn));

  LoginAs("device-1");
  backend->ForgetCredentials();
  EXPECT_FALSE(backend->IsClientLoggedIn());
  Reply<std::map<std::string, std::string>> after;
  // Title data belongs to no single player, yet reading it needs a session too.
  backend->GetTitleData({}, after.Ok(), after.Failed());
  ASSERT_TRUE(PumpUntil([&] { return after.Done(); }));
  ASSERT_TRUE(after.error);
  EXPECT_EQ(after.error->code, int(BackendErrorCode::NotLoggedIn));
}

TEST_F(BackendTest, AnswersQueuedForADestroyedBackendAreDropped) {
  Reply<LoginResult> r;
  backend->LoginWithCustomId("", "x", true, {}, r.Ok(), r.Failed());
  // The answer is still queued when its backend goes away. The Reply outlives both, so a callback
  // that ran anyway would show up as Done() after the drain.
  backend.reset();
  MainThread::Drain();
  EXPECT_FALSE(r.Done());
}

TEST_F(BackendTest, VirtualCurrencyRefusesToGoBelowZero) {
  LoginAs("buyer");
  Reply<int> add, spend, overspend;
  // Three calls go out with no wait between them, so the results also depend on their being
  // handled in order: 0 + 50 = 50, 50 - 30 = 20, and 20 - 30 is refused.
  backend->AddUserVirtualCurrency("GD", 50, add.Ok(), add.Failed());
  backend->SubtractUserVirtualCurrency("GD", 30, spend.Ok(), spend.Failed());
  backend->SubtractUserVirtualCurrency("GD", 30, overspend.Ok(), overspend.Failed());
  ASSERT_TRUE(PumpUntil([&] { return add.Done() && spend.Done() && overspend.Done(); }));
  // The answer is the balance after the call, not the amount moved. An empty optional never equals
  // a number, so a missing answer fails here without being dereferenced.
  EXPECT_EQ(add.value, 50);
  EXPECT_EQ(spend.value, 20);
  ASSERT_TRUE(overspend.error);
  EXPECT_EQ(overspend.error->message, "Insufficient funds");
}
