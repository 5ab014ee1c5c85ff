/*
 * Checks how a JSON configuration becomes installed services, and what happens when it cannot be
 * used. Parsing yields a HostConfig whose bad entries fall back to defaults and are listed in
 * problems; installing yields a HostServices object, and the tests reach the services through it
 * or through the Get() accessors. The cases run from a full valid file, through malformed texts
 * and changes of the backend's state, to files that must not be read at all.
 */
#include "ServicesFixture.h"

#include "platform/log.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <fstream>

class HostConfigTest : public ServicesTest {
 protected:
  ScratchDir dir;
};

TEST_F(HostConfigTest, OneFileSetsEveryStandIn) {
  dir.Write("prices.json", R"({"products": [{"storeId": "qz_begin", "price": "2.00", "priceText": "$2.00"}]})");
  dir.Write("remote.json", R"({"Applied": "null"})");
  dir.Write(HostConfig::kFileName, R"({
    "version": 1,
    "backend": {"titleId": "T1", "titleData": {"Version_ANDROID": "1.6"}, "statisticResetSeconds": {"Bronze": 600}},
    "gameServices": {"userId": "g-1", "userName": "Ranger", "signIn": false},
    "store": {"priceListFile": "prices.json"},
    "ads": {"fill": false, "rewardedOutcome": "closedEarly", "memoryMB": 1500},
    "remoteSettings": {"file": "remote.json"},
    "remoteTuning": {"answers": {"ads": "low"}},
    "worldClock": {"address": "http://127.0.0.1:9/now", "timeoutSeconds": 2},
    "taskBoard": {"reportTypes": ["Bug", "Crash"], "lists": {"Crash": "Crashes"}},
    "reachability": {"verdict": "Mismatch", "pendingFrames": 2, "link": "carrier"}
  })");
  // The file is read twice: the install gives the running services checked through Get(), and Load
  // gives the parsed values to compare field by field.
  HostServices s = HostServices::InstallFromDataDirectory(dir.path.string());
  HostConfig c = HostConfig::Load((dir.path / HostConfig::kFileName).string(), dir.path.string());
  EXPECT_TRUE(c.problems.empty());
  EXPECT_EQ(c.backend.titleId, "T1");
  EXPECT_EQ(c.backend.statisticResetSeconds.at("Bronze"), 600);
  EXPECT_FALSE(c.gameServices.signInSucceeds);
  // A relative file name is resolved against the data directory passed to Load.
  EXPECT_EQ(c.store.priceListFile, (dir.path / "prices.json").string());
  EXPECT_EQ(c.ads.rewardedOutcome, RewardedOutcome::ClosedEarly);
  EXPECT_EQ(c.worldClock.timeoutSeconds, 2);
  EXPECT_EQ(c.taskBoard.lists.at("Crash"), "Crashes");

  EXPECT_EQ(&Backend::Get(), s.backend.get());
  EXPECT_EQ(Ads::Get().DeviceMemoryMB(), 1500);
  EXPECT_EQ(TaskBoard::Get().ReportTypes(), (std::vector<std::string>{"Bug", "Crash"}));
  // The configuration asks for 2 pending frames, so the verdict is still open right after the
  // install and is in place after 3.
  EXPECT_EQ(Reachability::Get().Status(), ReachabilityStatus::PendingVerification);
  Frames(3);
  EXPECT_EQ(Reachability::Get().Status(), ReachabilityStatus::Mismatch);
  EXPECT_EQ(Reachability::Get().Link(), NetworkLink::Carrier);
  // Remote settings arrive by a fetch, so the key is awaited instead of being checked at once.
  EXPECT_TRUE(Pump([&] { return RemoteSettings::Get().HasKey("Applied"); }));
  // The configuration names no database file; the backend's is expected in the data directory.
  EXPECT_TRUE(std::filesystem::exists(dir.path / "backend.sqlite"));
}

TEST_F(HostConfigTest, MalformedConfigurationsKeepTheDefaultsAndSayWhy) {
  std::vector<std::string> texts = MalformedJsonTexts();
  // These texts are valid JSON with wrong types, unknown words or numbers out of range. For
  // example, 1e300 and 99999999999999999999 are both beyond a 64-bit integer, so converting them
  // without a range check would not give a usable value.
  for (const char* t : {R"({"backend": 5})", R"({"backend": {"state": "sideways", "maxFileBytes": -4}})",
                               R"({"backend": {"maxFileBytes": 1e300, "titleData": {"a": 1}}})",
                               R"({"gameServices": {"userId": 7, "signIn": "yes"}})", R"({"ads": {"memoryMB": "lots", "link": "moon"}})",
                               R"({"worldClock": {"timeoutSeconds": 99999999999999999999}})",
                               R"({"reachability": {"verdict": "Maybe", "pendingFrames": -1}})",
                               R"({"taskBoard": {"reportTypes": [1, 2]}, "backend": {"statisticResetSeconds": {"Gold": -5}}})"})
    texts.push_back(t);
  LogCapture log;
  for (const auto& text : texts) {
    HostConfig c = HostConfig::Parse(text, "", "");
    EXPECT_FALSE(c.problems.empty()) << text;
    // The same fields are compared for each text, so a bad entry in one section must not disturb
    // another section either.
    HostConfig d = HostConfig::Defaults("");
    EXPECT_EQ(c.backend.state, d.backend.state) << text;
    EXPECT_EQ(c.backend.maxFileBytes, d.backend.maxFileBytes) << text;
    EXPECT_EQ(c.gameServices.userId, d.gameServices.userId) << text;
    // The default here is no value at all, so "lots" must leave the field unset and not turn it
    // into 0. The verdict below follows the same rule.
    EXPECT_EQ(c.ads.memoryMB.has_value(), false) << text;
    EXPECT_EQ(c.worldClock.timeoutSeconds, d.worldClock.timeoutSeconds) << text;
    EXPECT_EQ(c.reachability.verdict.has_value(), false) << text;
    EXPECT_EQ(c.taskBoard.reportTypes, d.taskBoard.reportTypes) << text;
    EXPECT_TRUE(c.backend.statisticResetSeconds.empty()) << text;
  }
  EXPECT_TRUE(log.Contains("Host configuration", LogLevel::Warning));
  // A file that does not exist counts as no configuration, not as a mistake, so no problem is
  // recorded.
  HostConfig missing = HostConfig::Load((dir.path / "none.json").string(), "");
  EXPECT_TRUE(missing.problems.empty());
}

TEST_F(HostConfigTest, ReachabilityFollowsTheBackendByDefault) {
  HostServices s = HostServices::InstallAll(HostConfig::Defaults(""));
  Frames(2);
  EXPECT_EQ(Reachability::Get().Status(), ReachabilityStatus::NetVerified);
  s.backend->SetState(BackendState::Unreachable);
  // No frame runs between the state change and this check, so the status has to follow the backend
  // at once. Verify, by contrast, goes through a pending phase first.
  EXPECT_EQ(Reachability::Get().Status(), ReachabilityStatus::Offline);
  s.reachability->Verify();
  EXPECT_EQ(Reachability::Get().Status(), ReachabilityStatus::PendingVerification);
  s.backend->SetState(BackendState::Up);
  // The script has to be set before Verify is called. The backend is up again here, so an Error
  // shows that the script wins over the backend's state.
  s.reachability->Script("Verify").Answer(ReachabilityStatus::Error).Once();
  s.reachability->Verify();
  Frames(3);
  EXPECT_EQ(Reachability::Get().Status(), ReachabilityStatus::Error);
  // The page check asks afresh, whatever the last verdict was.
  for (bool up : {true, false}) {
    s.backend->SetState(up ? BackendState::Up : BackendState::Unreachable);
    std::optional<bool> reached;
    s.reachability->CheckConnection([&](bool ok) { reached = ok; });
    ASSERT_TRUE(Pump([&] { return reached.has_value(); }));
    EXPECT_EQ(*reached, up);
  }
}

namespace {

// Resident memory high-water mark of this process, in kilobytes.
long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // The mark never falls, so the difference between two calls shows growth beyond the earlier
  // peak, even if that memory has since been freed.
  return usage.ru_maxrss;
}

// A FIFO (no writer ever comes), a link to an endless device and a huge
// (sparse) file, each made at `path` by the case.
struct SpecialFile {
  const char* name;
  // Needs a path where nothing exists yet, because mkfifo and create_symlink fail on an existing
  // one; each use below has a new directory or file name.
  void (*make)(const std::filesystem::path& path);
  // Part of the text expected in the problem, the update error and the log; the wording around it
  // is free.
  const char* why;
};
const SpecialFile kSpecialFiles[] = {
    {"fifo", [](const std::filesystem::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "not a regular file"},
    {"/dev/zero", [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); },
     "not a regular file"},
    {"200 MB", [](const std::filesystem::path& p) {
       // The temporary stream closes at the end of this statement, before the file is extended.
       // 200u << 20 is 209715200 bytes, of which only the brace is written.
       std::ofstream(p, std::ios::binary) << "{";
       std::filesystem::resize_file(p, 200u << 20);
     }, "too large"},
};

}  // namespace

TEST_F(HostConfigTest, SpecialAndHugeFilesGiveTheDefaultsAndAWarningWithoutReadingThem) {
  const long before = PeakKilobytes();
  for (const SpecialFile& special : kSpecialFiles) {
    SCOPED_TRACE(special.name);
    // The host configuration itself: the start goes on with every default.
    ScratchDir data;
    special.make(data.path / HostConfig::kFileName);
    LogCapture log;
    // A plain open of a FIFO for reading waits for a writer, and /dev/zero never reaches an end,
    // so the kind of file has to be known before its content is read, or this call would not
    // return.
    HostServices s = HostServices::InstallFromDataDirectory(data.path.string());
    HostConfig c = HostConfig::Load((data.path / HostConfig::kFileName).string(), data.path.string());
    // The file is refused as a whole, so there is one problem and no complaints about single
    // fields.
    ASSERT_EQ(c.problems.size(), 1u);
    EXPECT_NE(c.problems[0].find(special.why), std::string::npos) << c.problems[0];
    EXPECT_EQ(c.backend.state, BackendState::Up);
    EXPECT_TRUE(log.Contains(special.why, LogLevel::Warning));

    // The remote settings file and the store's price list named by a configuration.
    ScratchDir other;
    special.make(other.path / "remote.json");
    special.make(other.path / "prices.json");
    // This configuration is an ordinary file, so it loads, and the refusals below concern the two
    // files it names.
    other.Write(HostConfig::kFileName,
                R"({"remoteSettings": {"file": "remote.json"}, "store": {"priceListFile": "prices.json"}})");
    HostServices t = HostServices::InstallFromDataDirectory(other.path.string());
    std::optional<RemoteSettingsUpdate> update;
    RemoteSettings::Get().AddUpdatedHandler([&](const RemoteSettingsUpdate& u) { update = u; });
    RemoteSettings::Get().ForceUpdate();
    ASSERT_TRUE(Pump([&] { return update.has_value(); }));
    EXPECT_NE(update->error.find(special.why), std::string::npos) << update->error;
    // The same capture already holds the warning from the first half, so the longer text is needed
    // to tell the price list's warning apart.
    EXPECT_TRUE(log.Contains("the price list is " + std::string(special.why), LogLevel::Warning));
    HostServices::UninstallAll();
  }
  // Nothing of the 200 MB file was held in memory.
  EXPECT_LT(PeakKilobytes() - before, 64 * 1024);
}
