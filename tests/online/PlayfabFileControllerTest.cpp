// The league rival's backend data: their "mp" text goes to the rival avatar
// reader, and a rival without one gets a random catalogue avatar.

#include "online/PlayfabFileController.h"

#include "core/AllData.h"
#include "online/PlayfabController.h"
#include "platform/backend/LocalBackend.h"
#include "platform/codec.h"
#include "platform/main_thread.h"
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

namespace {

// The "replays" road against the local backend: two accounts, the own one
// signed in last, files moved over the backend's plain HTTP server.
struct ReplayFilesTest : RivalDataTest {
  std::shared_ptr<LocalBackend> backend = std::make_shared<LocalBackend>();
  PlayfabController* account = nullptr;
  PlayfabFileController* files = nullptr;
  LoginResult rival, me;

  void SetUp() override {
    RivalDataTest::SetUp();
    MainThread::Clear();
    Backend::Install(backend);
    rival = Login("rival-device");
    me = Login("own-device");
    account = GameObject::Create("Playfab")->AddComponent<PlayfabController>();
    account->playFabId = me.playerId;
    account->entityId = me.entity.id;
    account->entityType = me.entity.type;
    files = GameObject::Create("Files")->AddComponent<PlayfabFileController>();
  }
  void TearDown() override {
    PlainHttp::WaitIdle();
    MainThread::Clear();
    Backend::Uninstall();
    RivalDataTest::TearDown();
  }
  template <typename F>
  static bool PumpUntil(F done) {
    for (int i = 0; i < 2000; ++i) {
      if (done()) return true;
      PlainHttp::WaitIdle();
      MainThread::Drain(5);
    }
    return done();
  }
  static void Settle() { PumpUntil([] { return MainThread::Pending() == 0; }), PlainHttp::WaitIdle(), MainThread::Drain(); }
  LoginResult Login(const std::string& device) {
    std::optional<LoginResult> result;
    backend->LoginWithCustomId("", device, true, {}, [&](const LoginResult& r) { result = r; }, [](const ServiceError&) {});
    EXPECT_TRUE(PumpUntil([&] { return result.has_value(); }));
    return result.value_or(LoginResult{});
  }
  // Stores `bytes` as the "replays" file of the signed-in player.
  void Store(const std::string& bytes) {
    std::vector<FileUploadSlot> slots;
    backend->InitiateFileUploads(backend->LoggedInPlayerId() == rival.playerId ? rival.entity : me.entity, {"replays"},
                                 [&](const std::vector<FileUploadSlot>& s) { slots = s; }, [](const ServiceError&) {});
    ASSERT_TRUE(PumpUntil([&] { return !slots.empty(); }));
    bool put = false;
    PlainHttp::Put(slots[0].uploadUrl, bytes, [&] { put = true; }, [](const ServiceError&) {});
    ASSERT_TRUE(PumpUntil([&] { return put; }));
    bool finalized = false;
    backend->FinalizeFileUploads(backend->LoggedInPlayerId() == rival.playerId ? rival.entity : me.entity, {"replays"},
                                 [&](const FileListResult&) { finalized = true; }, [](const ServiceError&) {});
    ASSERT_TRUE(PumpUntil([&] { return finalized; }));
  }
  void StoreAsRival(const std::string& bytes) {
    Login("rival-device");
    Store(bytes);
    Login("own-device");
  }
  // The rival's file as the league would get it: null when there is none.
  nlohmann::ordered_json LoadRival() {
    league->replaysFileData = "waiting";
    league->playerInfoReplay = LeagueController::Entry{rival.playerId, "Rival", 0, 1};
    league->isWaitForLoadReplay = true;
    league->loadPlayer = [](const std::string&) {};  // the own file is not asked for here
    files->LoadPlayer(rival.playerId);
    PumpUntil([&] { return league->replaysFileData != "waiting"; });
    Settle();
    return league->replaysFileData;
  }
};

const char* kDocument = R"({"level_0":{"checkpoint_0":{"poses":{"pos_0":{"x":1}},"rotes":{"rot_0":{"w":1}}}},"level_1":{}})";

TEST_F(ReplayFilesTest, TheRivalsDocumentComesDownAndAMissingFileIsNoFile) {
  LogCapture log;
  files->LoadPlayer("");
  EXPECT_TRUE(log.Contains("playfabID is empty!", LogLevel::Error));
  EXPECT_EQ(backend->Scripts().CountOf("GetPlayerCombinedInfo"), 0u);

  EXPECT_TRUE(LoadRival().is_null());  // no file yet: the league goes on without one
  EXPECT_TRUE(league->playerAvatar);   // no "mp": a random avatar, the files still listed
  EXPECT_EQ(backend->Scripts().CountOf("ListFiles"), 1u);

  StoreAsRival(Codec::CompressToBase64(kDocument));
  EXPECT_EQ(LoadRival(), nlohmann::ordered_json::parse(kDocument));
}

TEST_F(ReplayFilesTest, AHostileRivalFileIsNoFileAndNeverHandedOver) {
  std::string deep(10000, '[');
  deep += std::string(10000, ']');
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"not Base64", "%%% not base64 %%%"},
      {"not zlib", Codec::Base64Encode("plain bytes, no zlib stream")},
      {"bomb past 16 MiB", Codec::CompressToBase64(std::string(17u << 20, ' '))},
      {"3 MiB", std::string(3u << 20, 'A')},
      {"nested 10000 deep", Codec::CompressToBase64(deep)},
      {"top-level array", Codec::CompressToBase64("[{}]")},
      {"a level that is no object", Codec::CompressToBase64(R"({"level_0": 5})")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(PlayfabFileController::ReadReplayText(c.bytes));
  }
  StoreAsRival(cases[2].bytes);  // the bomb is under 1 MiB on the wire
  EXPECT_TRUE(LoadRival().is_null());
  EXPECT_TRUE(PlayfabFileController::ReadReplayText(Codec::CompressToBase64(kDocument)));
}

TEST_F(ReplayFilesTest, AnAddressOffTheBackendsFileHostIsRefused) {
  FileListResult foreign;
  foreign.entity = rival.entity;
  foreign.files.push_back({"replays", "http://example.com/download/00000000000000000000000000000000", 10, 0});
  backend->Script("ListFiles").Answer(foreign).Once();
  LogCapture log;
  EXPECT_TRUE(LoadRival().is_null());
  EXPECT_TRUE(log.Contains("not on the backend's file host", LogLevel::Error));
}

TEST_F(ReplayFilesTest, UploadsResendThePendingTextAndABusyFileIsRetriedThreeTimes) {
  auto stored = [&] {
    std::string bytes;
    files->LoadFiles(me.entity.id, me.entity.type);
    PumpUntil([&] { return !files->_entityFileJson["replays"].empty(); });
    bytes = files->_entityFileJson["replays"];
    files->_entityFileJson.clear();
    return bytes;
  };
  files->UploadFile("");  // nothing pending: no request
  Settle();
  EXPECT_EQ(backend->Scripts().CountOf("InitiateFileUploads"), 0u);

  files->UploadFile("T1");
  Settle();
  EXPECT_FALSE(files->isNeedUpload);  // cleared once finalized
  EXPECT_EQ(stored(), "T1");

  // An upload left open elsewhere: the open one is aborted and the same text goes again.
  bool opened = false;
  backend->InitiateFileUploads(me.entity, {"replays"}, [&](const std::vector<FileUploadSlot>&) { opened = true; },
                               [](const ServiceError&) {});
  ASSERT_TRUE(PumpUntil([&] { return opened; }));
  files->UploadFile("");
  Settle();
  EXPECT_EQ(backend->Scripts().CountOf("AbortFileUploads"), 1u);
  EXPECT_EQ(stored(), "T1");

  // A file that stays busy: three retries, then the text waits.
  backend->Script("InitiateFileUploads").Fail(BackendErrors::FileOperationPending()).Times(4);
  const size_t initiated = backend->Scripts().CountOf("InitiateFileUploads");
  const size_t aborted = backend->Scripts().CountOf("AbortFileUploads");
  LogCapture log;
  files->UploadFile("T2");
  Settle();
  EXPECT_EQ(backend->Scripts().CountOf("InitiateFileUploads") - initiated, 4u);
  EXPECT_EQ(backend->Scripts().CountOf("AbortFileUploads") - aborted, 3u);
  EXPECT_TRUE(log.Contains("stays busy", LogLevel::Error));
  EXPECT_EQ(files->strForWrite, "T2");  // kept for the next upload
  files->UploadFile("");
  Settle();
  EXPECT_EQ(stored(), "T2");
}

}  // namespace
