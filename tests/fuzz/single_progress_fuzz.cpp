// Fuzz target over the single-player progress reader: the backend's "single"
// text (or an old saved game's legacy line) goes through the merge into the
// store. Outside input must never crash the game, never lower experience, money
// or trick totals, never clear an owned car, never write a purchase flag, and
// must leave a store whose own text reads back to itself.

#include "core/CarSettings.h"
#include "core/CarsList.h"
#include "core/CloudSaveBlob.h"
#include "core/DataForCloudSaveController.h"
#include "core/SingleProgressString.h"
#include "core/TextTokens.h"
#include "core/stores/ProgressStore.h"
#include "garage/DiskTire.h"
#include "online/PlayfabController.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "rewards/FuelTicketController.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// These are tested with HasKey, so even a flag written as false counts as a failure.
const char* const kPurchaseFlags[] = {"DisableAds", "SUVsPack", "TRUCKsPack", "TRACKTORsPack", "WARsPack",
                                      "accessArea6", "openlevel_1", "openlevel_6", "accessMP"};
const char* const kTricks[] = {"trick_TwoWheels", "trick_Air", "trick_CollisionNum", "trick_Crates", "trick_Flips"};

// The engine world is declared first, so it exists before the constructor creates objects and is
// destroyed after the other members.
struct FuzzWorld {
  EngineWorld engine;
  FuelTicketController fuel;
  PlayfabController backend;
  DiskTire suvWheels;
  DiskTire truckWheels;
  CarsList* list = nullptr;

  FuzzWorld() {
    Log::SetMinLevel(LogLevel::Error);
    Log::SetSink([](LogLevel, std::string_view) {});
    DeviceClock::SetFixed(1'700'000'000);
    // The pool size matches the 10 used as upper bound in the fuel checks.
    fuel.fuel_Single_Max = 10;
    suvWheels.disks = {"d0", "d1", "d2"};
    suvWheels.tires = {"t0", "t1"};
    // Trucks get two disks and no tires, so for BigTruck disk 1 is the last valid unlock, while
    // disk 2 and tire 1 must never be stored. An SUV would accept both.
    truckWheels.disks = {"d0", "d1"};
    list = GameObject::Create("CarsList")->AddComponent<CarsList>();
    // Four cars are added, which gives the bound of 4 on the current car index; a car added here
    // needs that check changed too.
    Add("MiJeep", "Jeep", 0, 0, false, false);
    Add("BigTruck", "Truck", 1, 500, false, false);
    Add("FastSuv", "Fast", 0, 1000, false, false);
    Add("OfferCar", "Offer", 1, 50, false, true);
    // The callback captures this world, so it stays valid only because the world is static.
    // BigTruck has type 1 and so gets the truck wheels.
    DataForCloudSaveController::wheelCatalogue = [this](int type) -> const DiskTire* {
      return type >= 1 && type <= 3 ? &truckWheels : &suvWheels;
    };
  }
  // The template name and the settings name differ, so a key built from the wrong one shows up:
  // the checks look for BigTruck, not Truck.
  void Add(const char* templateName, const char* settingsName, int type, int price, bool time, bool offer) {
    GameObject* car = GameObject::Create(templateName);
    car->SetActive(false);
    auto* s = car->AddComponent<CarSettings>();
    s->name = settingsName;
    s->typeCar = type;
    s->price = price;
    s->isCarTime = time;
    s->isCarOffer = offer;
    list->AddCar(car);
  }
};

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "single_progress_fuzz: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  static FuzzWorld world;
  const std::string text(reinterpret_cast<const char*>(bytes), size);

  // The wipe comes before the seeds, and the seeds before the merge, because the checks compare
  // the merged store with exactly these values.
  ProgressStore::DeleteAll();
  ProgressStore::SetInt("exp", 700);
  ProgressStore::SetInt("money", 90);
  ProgressStore::SetInt("trick_Air", 4);
  ProgressStore::SetBool("BigTruck", true);
  ProgressStore::SetBool("BigTruck(Clone)diskOpen1", true);
  ProgressStore::SetInt("currenCar", 1);

  DataForCloudSaveController::SingleDataController(text);

  // The merge may raise a total but not lower it, so incoming experience of 600 must leave 700,
  // while 800 may replace it.
  Check(ProgressStore::GetInt("exp") >= 700, "the merge lowered experience");
  Check(ProgressStore::GetInt("money") >= 90, "the merge lowered money");
  Check(ProgressStore::GetInt("trick_Air") >= 4, "the merge lowered a trick total");
  // Tricks other than trick_Air start without a stored value, so this catches a negative count
  // taken straight from the input.
  for (const char* trick : kTricks) Check(ProgressStore::GetInt(trick) >= 0, "a trick total became negative");
  Check(ProgressStore::GetBool("BigTruck"), "the merge cleared an owned car");
  Check(ProgressStore::GetBool("BigTruck(Clone)diskOpen1"), "the merge cleared a wheel unlock");
  for (const char* flag : kPurchaseFlags) Check(!ProgressStore::HasKey(flag), "the merge wrote a purchase flag");
  Check(!ProgressStore::HasKey("BigTruck(Clone)diskOpen2") && !ProgressStore::HasKey("BigTruck(Clone)tireOpen1"),
        "a wheel unlock outside the car's wheels was written");
  const int car = ProgressStore::GetInt("currenCar");
  Check(car >= 0 && car < 4, "the current car is outside the catalogue");
  // A missing fuel key reads as 10, a full pool, so an input that writes no fuel passes. The
  // stored count and the controller's own count are both bounded.
  const int fuel = ProgressStore::GetInt("fuelSingle", 10);
  Check(fuel >= 0 && fuel <= 10 && world.fuel.fuel_Single >= 0 && world.fuel.fuel_Single <= 10,
        "fuel tickets outside the pool");

  // What the store holds now is a fixed point of the text round trip.
  const std::string written = DataForCloudSaveController::AddSingleData();
  // The field count is checked first, so a lost field is reported as such and not as a failed
  // round trip.
  Check(TextTokens::Split(written, '/').size() == SingleProgressString::fieldCount, "the written text lost fields");
  // Reading the store's own text back and writing it again must give the same string. A value
  // written out of range but clamped on reading, for example, would differ the second time.
  DataForCloudSaveController::SingleDataController(written);
  Check(DataForCloudSaveController::AddSingleData() == written, "the store's own text does not read back to itself");

  (void)CloudSaveBlob::Parse(text);
  return 0;
}
