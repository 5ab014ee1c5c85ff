#include "SaveFixture.h"

#include <gtest/gtest.h>

namespace {

// Without a wheel hook the save reads the car catalogue's own wheel catalogues:
// one unlock entry per disk and tyre of the car's kind, and no index beyond them.
TEST_F(SaveTest, TheCatalogueWheelObjectsBoundTheUnlockLists) {
  DataForCloudSaveController::wheelCatalogue = nullptr;
  GameObject* suv = GameObject::Create("DiskTire");
  auto* suvList = suv->AddComponent<DiskTire>();
  suvList->disks = {"a", "b", "c", "d"};
  suvList->tires = {"a"};
  GameObject* trucks = GameObject::Create("DiskTireTrucks");
  trucks->AddComponent<DiskTire>()->disks = {"a", "b"};
  list->diskTire = Ref<GameObject>(suv);
  list->diskTireTrucks = Ref<GameObject>(trucks);

  const std::string text = DataForCloudSaveController::AddSingleData();
  EXPECT_NE(text.find("MiJeep,False,0,0,0&False.1&False.2&False.3&False,0&False,"), std::string::npos) << text;
  EXPECT_NE(text.find("BigTruck,False,0,0,0&False.1&False,0&False,"), std::string::npos) << text;

  // An unlock index the catalogue does not have is not taken.
  DataForCloudSaveController::SingleDataController(text);
  std::string hostile = text;
  const std::string jeep = "MiJeep,False,0,0,0&False.1&False.2&False.3&False,";
  hostile.replace(hostile.find(jeep), jeep.size(), "MiJeep,False,0,0,0&False.1&False.2&False.3&False.9&True,");
  DataForCloudSaveController::SingleDataController(hostile);
  EXPECT_FALSE(ProgressStore::HasKey("MiJeep(Clone)diskOpen9"));
}

}  // namespace
