/*
 * Checks that the free and advert items start over once their stored end times are reached.
 */
#include "rewards/StuffController.h"

#include "RewardsFixture.h"
#include "core/stores/ProgressStore.h"
#include "garage/UI_Garage_controller.h"

namespace {

TEST_F(RewardsTest, FreeStuffAdvertItemsRestartWhenTheirPeriodEnds) {
  EngineWorld world;
  UI_Garage_controller hub;
  hub.btnStuff = GameObject::Create("btnStuff");
  StuffController stuff;
  ProgressStore::SetLong("stuff_TimeStamp_Free", kNow + 100);
  ProgressStore::SetLong("stuff_TimeStamp_AD", kNow + 100);
  ProgressStore::SetInt("stuff_ItemID", 4);
  stuff.Setup();
  EXPECT_EQ(stuff.currItemID, 4);
  EXPECT_FALSE(hub.btnStuff->ActiveSelf());  // free item waiting, advert items used up
  // Lands exactly on both stamps, kNow + 100, so a period counts as over at its end second, not
  // one later.
  Advance(100);
  stuff.Setup();
  EXPECT_EQ(stuff.currItemID, 0);
  EXPECT_EQ(ProgressStore::GetInt("stuff_ItemID", -1), 0);
  EXPECT_TRUE(hub.btnStuff->ActiveSelf());
}

}  // namespace
