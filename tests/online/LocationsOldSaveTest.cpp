// The old distance levels travel in the backend save as "LocationsOld": the
// local text goes up with every push while the service exists, and a text from
// the backend is merged without closing a level or lowering a record, and
// without writing keys of levels that are not the designer's.

#include "career/LocationsOldController.h"
#include "core/PlayerInfo.h"
#include "core/stores/ProgressStore.h"
#include "online/PlayfabController.h"
#include "platform/backend/LocalBackend.h"
#include "platform/engine.h"
#include "platform/main_thread.h"
#include "platform/storage.h"

#include <gtest/gtest.h>

namespace {

// Holds a controller with two known levels and a fresh local backend. The world and storage are
// members, so they are in place before SetUp creates the first object.
class LocationsOldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MainThread::Clear();
    PlayerInfo::Reset();
    backend = std::make_shared<LocalBackend>();
    Backend::Install(backend);
    GameObject* holder = GameObject::Create("LocationsOldController");
    old = holder->AddComponent<LocationsOldController>();
    // Filled before the first frame is stepped, so the controller has both names by the time the
    // engine runs it.
    old->listScenesName = {"level_1", "level_2"};
    Engine::StepFrames(1);
  }
  void TearDown() override {
    MainThread::Clear();
    Backend::Uninstall();
    PlayerInfo::Reset();
  }
  // Reads back what the backend holds for the logged-in player. The answer is written into a local
  // through a reference, so the queue must be drained before returning; a refused read leaves the
  // map empty.
  std::map<std::string, std::string> Pushed() {
    std::map<std::string, std::string> out;
    backend->GetUserData("", {}, [&](const UserDataMap& m) {
      for (const auto& [k, v] : m) out[k] = v.value;
    }, [](const ServiceError&) {});
    MainThread::Drain();
    return out;
  }
  void LogIn() {
    backend->LoginWithCustomId("", "device-1", true, {}, [](const LoginResult&) {}, [](const ServiceError&) {});
    MainThread::Drain();
  }
  EngineWorld world;
  ScopedDeviceStorage storage;
  std::shared_ptr<LocalBackend> backend;
  LocationsOldController* old = nullptr;
};

TEST_F(LocationsOldTest, TheTextListsEveryOldLevelWithItsFlagAndRecord) {
  ProgressStore::SetBool("openlevel_1", true);
  ProgressStore::SetInt("recordlevel_1", 350);
  // Entries are joined by "/" and their fields by ",". Nothing was stored for level_2, so it reads
  // as False and 0.
  EXPECT_EQ(old->GetDataAsString(), "level_1,True,350/level_2,False,0");
  old->listScenesName.clear();
  EXPECT_EQ(old->GetDataAsString(), "");
}

TEST_F(LocationsOldTest, ABackendTextNeverClosesLowersOrWritesForeignKeys) {
  struct Case {
    std::string text;
    bool open1;
    int record1;
    bool open2;
    // Flag and record are judged apart: "true,x12" opens level_2 but leaves its record at 0, while
    // "maybe,40" sets the record and leaves it closed. The flag ignores case, and 700 replaces 612
    // only because it is higher. An entry with too few fields changes nothing, and the text of
    // over 1 MiB is refused whole, so its 9999 never arrives.
    int record2;
  } cases[] = {
      {"", true, 612, false, 0},
      {"ab", true, 612, false, 0},
      {"level_1,False,100", true, 612, false, 0},
      {"level_1,TRUE,700", true, 700, false, 0},
      {"level_2,true,x12", true, 612, true, 0},
      {"level_2,maybe,40", true, 612, false, 40},
      {"level_9,True,5/,True,9/level_1,True", true, 612, false, 0},
      {"level_1,True,9999/" + std::string(1024 * 1024, 'x'), true, 612, false, 0},
  };
  for (const Case& c : cases) {
    ProgressStore::DeleteAll();
    ProgressStore::SetBool("openlevel_1", true);
    ProgressStore::SetInt("recordlevel_1", 612);
    // An entry with an empty name would write to the bare keys "open" and "record". The 77 placed
    // here shows whether the ",True,9" entry did so.
    ProgressStore::SetInt("record", 77);
    old->Load(c.text);
    // Cut to 40 characters, since the last case would otherwise print more than a megabyte on
    // failure.
    const std::string what = c.text.substr(0, 40);
    EXPECT_EQ(ProgressStore::GetBool("openlevel_1", false), c.open1) << what;
    EXPECT_EQ(ProgressStore::GetInt("recordlevel_1", 0), c.record1) << what;
    EXPECT_EQ(ProgressStore::GetBool("openlevel_2", false), c.open2) << what;
    EXPECT_EQ(ProgressStore::GetInt("recordlevel_2", 0), c.record2) << what;
    EXPECT_FALSE(ProgressStore::HasKey("openlevel_9")) << what;
    EXPECT_FALSE(ProgressStore::HasKey("open")) << what;
    EXPECT_EQ(ProgressStore::GetInt("record", 0), 77) << what;
  }
}

TEST_F(LocationsOldTest, TheSaveRoadCarriesAndMergesTheOldLevels) {
  LogIn();
  ProgressStore::SetInt("recordlevel_1", 612);
  // The backend versions used below, 20 and then 30, lie above what the local saves reach from 10,
  // so the backend wins both checks.
  ProgressStore::SetInt("SaveVersion", 10);
  PlayfabController playfab;
  playfab.isInit = true;
  playfab.SaveDataToPlayfab();
  MainThread::Drain();
  EXPECT_EQ(Pushed()["LocationsOld"], "level_1,False,612/level_2,False,0");

  // The backend wins with the entry: merged by the rules above.
  playfab.CheckDataContinue({{"version", "20"}, {"mp", ""}, {"LocationsOld", "level_1,False,100/level_2,True,30"}});
  MainThread::Drain();
  EXPECT_EQ(ProgressStore::GetInt("recordlevel_1", 0), 612);
  EXPECT_TRUE(ProgressStore::GetBool("openlevel_2", false));
  EXPECT_EQ(ProgressStore::GetInt("recordlevel_2", 0), 30);

  // The backend wins without it: the local text goes up.
  playfab.CheckDataContinue({{"version", "30"}, {"mp", ""}});
  MainThread::Drain();
  // level_1 is still False because neither side ever opened it, while level_2 carries the values
  // merged in the step before.
  EXPECT_EQ(Pushed()["LocationsOld"], "level_1,False,612/level_2,True,30");
}

}  // namespace
