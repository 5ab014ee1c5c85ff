#include "garage/CarTimeController.h"

#include "core/stores/ProgressStore.h"
#include "platform/storage.h"

#include <gtest/gtest.h>

namespace {

class CarTimeTest : public ::testing::Test {
 protected:
  void SetUp() override { assembly.cars = {"CarA", "CarB", "CarC"}; }
  ScopedDeviceStorage storage;
  CarTimeController assembly;
};

TEST_F(CarTimeTest, LoadKeepsWhicheverRecordIsFurtherAlong) {
  struct Case {
    const char* stored;
    const char* given;
    const char* result;
  };
  for (const Case& c : {Case{"0/0/0/0", "", "0/0/0/0"}, Case{"1/1/500/0", "0/3/9/9", "1/1/500/0"},
                        Case{"1/1/500/0", "1/2/0/0", "1/2/0/0"}, Case{"1/2/0/0", "1/1/7/0", "1/2/0/0"},
                        Case{"0/0/0/0", "2/1/40/3", "2/1/40/3"}, Case{"0/0/0/0", "ab", "0/0/0/0"}}) {
    ProgressStore::SetString("carTime", c.stored);
    assembly.Load(c.given);
    EXPECT_EQ(assembly.GetAllInfoAsString(), c.result) << c.stored << " + " << c.given;
    EXPECT_FALSE(assembly.isInit);
  }
}

TEST_F(CarTimeTest, OutsideRecordsAreBoundsChecked) {
  ProgressStore::SetString("carTime", "0/0/0/0");
  assembly.Load("7/9/x/0");
  EXPECT_EQ(assembly.carID, 0);
  EXPECT_EQ(assembly.state, 0);
  EXPECT_EQ(assembly.timeStamp, 0);
}

TEST_F(CarTimeTest, AnOpenedCurrentCarMovesOnToTheNextToAssemble) {
  ProgressStore::SetBool("CarA", true);
  assembly.Load("0/1/900/5");
  EXPECT_EQ(assembly.carID, 1);
  EXPECT_EQ(assembly.state, 1);
  EXPECT_EQ(assembly.timeStamp, 0);
  EXPECT_EQ(ProgressStore::GetString("carTime", ""), "1/1/0/0");
  ProgressStore::SetBool("CarB", true);
  ProgressStore::SetBool("CarC", true);
  assembly.Load("");
  EXPECT_EQ(assembly.GetCarForBuild(), "");
  EXPECT_EQ(assembly.timeStamp, 0);
}

TEST_F(CarTimeTest, CarIdsByTemplateName) {
  EXPECT_EQ(assembly.GetCarID("CarC"), 2);
  EXPECT_EQ(assembly.GetCarID("Other"), 0);
}

}  // namespace
