/*
 * Fills run reports by hand and compares the text that ResultBlock::Format makes of them, so no
 * run has to be played. A finished location run is checked as a whole block, and a bare level run
 * stopped by its time limit is checked for the lines it must have and must not have.
 */
#include "app/ResultBlock.h"
#include "app/RunJob.h"

#include <gtest/gtest.h>

namespace {

// Each payout is named once and the rest of the money is the distance's; what
// the screen does not show is left out.
TEST(ResultBlock, NamesEachPayoutOnceAndWhatIsNew) {
  RunJobReport r;
  r.level = "level_2";
  r.location = "Location_1_4";
  r.locationName = "Quarry";
  r.ending = "finish";
  r.reason = "Finish!";
  r.finished = true;
  r.distance = 700;
  r.record = 700;
  r.newRecord = true;
  r.runTime = 41.26f;
  r.par = 45;
  r.bestTime = 40;
  r.runMoney = 4000;
  // The named parts come to 1000 + 150 + 500 + 2000 = 3650, which leaves 4000 - 3650 = 350 for the
  // distance; tricks paid 0 and is not printed. The experience below is all finish bonus, so it
  // gets no distance part.
  r.moneyParts = {{"finish bonus", 1000}, {"tricks", 0}, {"medals", 150}, {"quest", 500}, {"doubled reward", 2000}};
  r.runExp = 300;
  r.expParts = {{"finish bonus", 300}};
  r.moneyBanked = 9000;
  r.expBanked = 1300;
  r.stars = 2;
  r.opened = {"Location_1_5", "area Area_2", "car MiJeep"};
  EXPECT_EQ(ResultBlock::Format(r),
            "run: Location_1_4 Quarry (level_2)\n"
            "ended: Finish!\n"
            "distance: 700 m. (new record)\n"
            "time: 00:41.3 against a par of 00:45.0 (best 00:40)\n"
            "money: +4000 (finish bonus 1000, medals 150, quest 500, doubled reward 2000, distance 350)\n"
            "experience: +300 (finish bonus 300)\n"
            "banked: 9000 money, 1300 experience\n"
            "stars: 2 of 4 stars\n"
            "opened: Location_1_5, area Area_2, car MiJeep\n");

  // With no par and no stars set, the time and stars lines have to be missing altogether, not
  // printed with zeros.
  RunJobReport level;
  level.level = "level_1";
  level.ending = "time limit";
  level.seconds = 180;
  level.distance = 20;
  level.record = 616;
  const std::string text = ResultBlock::Format(level);
  EXPECT_NE(text.find("ended: not by itself; stopped after 180 s\n"), std::string::npos) << text;
  EXPECT_NE(text.find("distance: 20 m. (record 616 m.)\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("stars"), std::string::npos) << text;
  EXPECT_EQ(text.find("time:"), std::string::npos) << text;
}

}  // namespace
