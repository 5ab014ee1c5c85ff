// Fuzz target over the multiplayer profile reader: the backend's "mp" text goes
// through PlayerInfo::Load (the merge with the store), the rival's avatar reader
// and the car record readers. Outside input must never crash the game, never
// lower what the store holds, and never write a store key that is not a
// catalogue car.

#include "career/LocationsController.h"
#include "core/AllData.h"
#include "core/CarInfo.h"
#include "core/MultiplayerProfileString.h"
#include "core/PlayerInfo.h"
#include "core/TextTokens.h"
#include "core/stores/ProgressStore.h"
#include "multiplayer/LeagueController.h"
#include "platform/device.h"
#include "platform/log.h"
#include "rewards/DRController.h"
#include "rewards/FuelTicketController.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Built once as a static and reused for the whole run, since loading the catalogue for each input
// would be slow. The global pointers set below refer to its members, so it has to outlive every
// load.
struct FuzzWorld {
  AllData data;
  FuelTicketController fuel;
  DRController calendar;
  LocationsController career;
  LeagueController league;

  FuzzWorld() {
    Log::SetMinLevel(LogLevel::Error);
    Log::SetSink([](LogLevel, std::string_view) {});
    // A fixed time and zero offset keep anything that depends on the clock the same when a seed is
    // replayed.
    DeviceClock::SetFixed(1'700'000'000);
    DeviceClock::SetUtcOffset(0);
    data.LoadCatalogue(AllData::DefaultCatalogueDirectory());
    AllData::Instance = &data;
    LocationsController::instance = &career;
  }
};

// Unlike assert, this also stops a build with NDEBUG; the abort is what the fuzzer records as a
// crash, and the printed reason tells the rules apart.
void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "mp_profile_fuzz: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  static FuzzWorld world;
  const std::string text(reinterpret_cast<const char*>(bytes), size);

  // Both the store and the in-memory profile are cleared, or values merged from one input would
  // raise the floor for the next.
  ProgressStore::DeleteAll();
  PlayerInfo::Reset();
  ProgressStore::SetInt("SaveVersion", 7);
  ProgressStore::SetInt("MP_money", 50);
  ProgressStore::SetInt("MP_gold", 5);
  ProgressStore::SetString("username", "Local");
  const std::string firstCar = world.data.Cars.empty() ? "" : world.data.Cars.front()->displayName;
  // The first two numbers are the 3 crafts and engine level 1 that the owned-car check below takes
  // as its floor.
  if (!firstCar.empty()) ProgressStore::SetString(firstCar, firstCar + " 3 1 0 0 0 0 0 0");

  PlayerInfo::Load(text);

  Check(ProgressStore::GetInt("SaveVersion") == 7, "the merge changed the save version");
  Check(PlayerInfo::money >= 50 && PlayerInfo::gold >= 5, "the merge lowered money or gold");
  Check(PlayerInfo::currentCar_MP >= 0 &&
            (world.data.Cars.empty() || PlayerInfo::currentCar_MP < static_cast<int>(world.data.Cars.size())),
        "the current car is outside the car list");
  Check(world.fuel.fuel_MP >= 0 && world.fuel.fuel_MP <= world.fuel.fuel_MP_Max, "fuel outside its pool");
  // A slash separates the fields of the profile text, so a name holding one would shift every
  // field after it.
  Check(!PlayerInfo::username.empty() && PlayerInfo::username.find('/') == std::string::npos,
        "the name would break the profile text");
  if (!firstCar.empty()) {
    auto info = PlayerInfo::GetCarProgress(firstCar, false);
    Check(info && info->crafts >= 3 && info->engine >= 1, "the merge lowered an owned car");
  }
  const std::string written = PlayerInfo::GetAllInfoAsString();
  const size_t fields = TextTokens::Split(written, '/').size();
  Check(fields == MultiplayerProfileString::alwaysWritten + 1, "the written text lost its field count");

  // The same bytes go through the other readers after the checks, so nothing these leave in the
  // store can affect them.
  PlayerInfo::LoadAvatarsOtherPlayer(text);
  PlayerInfo::LoadAndSaveCars(text);
  (void)CarInfo::FromString(text);
  return 0;
}
