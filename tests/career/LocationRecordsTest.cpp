// Stars, the record text and raising progress of one location; area percent and purchase.
#include "CareerFixture.h"

#include "career/ProgressText.h"

#include <cmath>
#include <limits>

namespace {

// Checks what a location's few recorded values lead to: its stars, its stored text, and the
// percent and purchase of the area around it. The service cases load the career first, then take a
// record by its id and change it in place, either field by field or through SetProgress, which
// only improves it. SetProgress and Buy also save, so their cases look for the result in the store
// as well. The rows of this type feed one test that runs once per row, while the time and parsing
// cases need no service.
struct StarCase {
  const char* name;
  bool finished;
  float time;
  std::vector<std::string> cars;
  int stars;
};
// A failing case names itself, not its bytes.
void PrintTo(const StarCase& c, std::ostream* os) { *os << c.name; }

// CareerTest already brings the gtest base class, so only the parameter interface is added;
// TestWithParam would bring that base in a second time.
class StarsTest : public CareerTest, public ::testing::WithParamInterface<StarCase> {};

TEST_P(StarsTest, FollowTheFourRules) {
  service->LoadData("", "");
  auto& loc = Loc("Location_1_1");  // par 60, star car MiJeep
  // The fields are set directly because SetProgress only raises, and a row may need an unfinished
  // location that already has a time and cars.
  loc.isFinished = GetParam().finished;
  loc.time = GetParam().time;
  loc.cars = GetParam().cars;
  EXPECT_EQ(loc.stars(), GetParam().stars);
  auto marks = loc.starsArr();
  // The marks and the total must agree, so a star missing from one of them shows up here.
  EXPECT_EQ(marks[0] + marks[1] + marks[2] + marks[3], GetParam().stars);
}

// A finish, a fifth different car, a time strictly below par and the star car give one star each,
// but nothing counts until the finish: the first row meets the other three and still has 0. In the
// last row MiJeep is both the fifth car and the star car, so it earns two of the four.
INSTANTIATE_TEST_SUITE_P(
    Location, StarsTest,
    ::testing::Values(
        StarCase{"Unfinished", false, 10, {"MiJeep", "a", "b", "c", "d"}, 0},
        StarCase{"FinishedOnly", true, 1000000, {}, 1},
        StarCase{"FourOtherCars", true, 1000000, {"a", "b", "c", "d"}, 1},
        StarCase{"FifthCar", true, 1000000, {"a", "b", "c", "d", "e"}, 2},
        StarCase{"TimeEqualsPar", true, 60, {}, 1},
        StarCase{"TimeBelowPar", true, 59.9f, {}, 2},
        StarCase{"StarCar", true, 1000000, {"MiJeep"}, 2},
        StarCase{"All", true, 30, {"a", "b", "c", "d", "MiJeep"}, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CareerTest, SetProgressOnlyRaises) {
  service->LoadData("", "");
  auto& loc = Loc("Location_1_2");
  // A time of -1 and an empty car name mean there is nothing to record, so the time keeps its
  // no-time mark and the list stays empty.
  loc.SetProgress(true, false, -1, "");
  EXPECT_TRUE(loc.isBuyed);
  EXPECT_FALSE(loc.isFinished);
  EXPECT_EQ(loc.time, LocationInfo::kNoTime);
  EXPECT_TRUE(loc.cars.empty());

  loc.SetProgress(false, true, 50, "MiJCar");
  // The slower 70 must not replace 50, and a car already listed is not added again. The false for
  // bought does not take the purchase back either.
  loc.SetProgress(false, true, 70, "MiJCar");  // slower, same car
  EXPECT_TRUE(loc.isBuyed);
  EXPECT_TRUE(loc.isFinished);
  EXPECT_EQ(loc.time, 50);
  EXPECT_EQ(loc.cars, (std::vector<std::string>{"MiJCar"}));
  // An unreadable time is ignored on its own: 50 stays, but the new car is still added.
  loc.SetProgress(false, true, std::numeric_limits<float>::quiet_NaN(), "Truck");
  EXPECT_EQ(loc.time, 50);
  EXPECT_EQ(loc.cars.size(), 2u);
  // Saved at once.
  EXPECT_NE(ProgressStore::GetString("Locations").find("Location_1_2,True,True,50,MiJCar,Truck"),
            std::string::npos);
}

TEST_F(CareerTest, RecordTextRoundsHalvesToEven) {
  service->LoadData("", "");
  auto& loc = Loc("Location_1_1");
  struct {
    float time;
    const char* text;
  } cases[] = {{54.5f, "54"}, {55.5f, "56"}, {55.4f, "55"}, {0.5f, "0"}};
  for (auto c : cases) {
    loc.time = c.time;
    EXPECT_EQ(loc.GetInfoAsString(), std::string("Location_1_1,False,False,") + c.text) << c.time;
  }
  // A record that was never filled in writes no text at all, not a row of default values.
  EXPECT_EQ(LocationInfo().GetInfoAsString(), "");
  EXPECT_EQ(AreaInfo().GetInfoAsString(), "");
}

TEST(LocationDataTest, TimeInStringAndAreaName) {
  LocationData d;
  struct {
    float t;
    const char* text;
  } cases[] = {{75, "01:15"}, {600, "10:00"}, {9, "00:09"}, {0, "00:00"}, {3599, "59:59"}, {-5, "00:00"}};
  // Minutes and seconds are split at 60, so 75 gives 01:15, and a time below zero shows as 00:00.
  for (auto c : cases) {
    d.time = c.t;
    EXPECT_EQ(d.timeInString(), c.text) << c.t;
  }
  d.Id = "Location_5_9";
  EXPECT_EQ(d.GetAreaName(), "Area_5");
  d.Id = "Loc_5";  // too short to carry an area digit
  EXPECT_EQ(d.GetAreaName(), "");
}

TEST_F(CareerTest, AreaPercentAndAllFinished) {
  service->LoadData("", "");
  auto area = service->GetAreaProgress("Area_2");
  EXPECT_EQ(area->GetProgressInPercent(), 0);
  EXPECT_FALSE(area->IsAllLocationsIsFinish());
  // 12 possible stars: 1 + 2 + 1 = 4 -> 33.3 -> 33
  Loc("Location_2_1").SetProgress(false, true, 1000, "");
  // A time of 10 is under par and earns the second star, while 1000 in the other two locations
  // earns only the one for finishing. The empty car name adds no star.
  Loc("Location_2_2").SetProgress(false, true, 10, "");
  EXPECT_FALSE(area->IsAllLocationsIsFinish());
  Loc("Location_2_3").SetProgress(false, true, 1000, "");
  EXPECT_EQ(area->GetProgressInPercent(), 33);
  EXPECT_TRUE(area->IsAllLocationsIsFinish());
}

TEST_F(CareerTest, BuyAreaWithExactMoneyAndWithTooLittle) {
  service->LoadData("", "");
  auto area = service->GetAreaProgress("Area_2");
  ProgressStore::SetInt("money", 4999);
  // One coin short, the purchase must change neither the money nor the flag; the exact price below
  // is enough and leaves 0.
  EXPECT_FALSE(area->Buy());
  EXPECT_FALSE(area->isBuyed);
  EXPECT_EQ(ProgressStore::GetInt("money"), 4999);

  ProgressStore::SetInt("money", 5000);
  EXPECT_TRUE(area->Buy());
  EXPECT_TRUE(area->isBuyed);
  EXPECT_EQ(ProgressStore::GetInt("money"), 0);
  EXPECT_NE(ProgressStore::GetString("Areas").find("Area_2,True"), std::string::npos);
}

TEST(ProgressTextTest, TimeFieldsTakeTheNoTimeMarkWhenUnreadable) {
  struct {
    const char* text;
    float expected;
  } cases[] = {{"55", 55},         {"55.25", 55.25f}, {" 42 ", 42},         {"nan", 1000000},
               {"inf", 1000000},   {"-inf", 1000000}, {"1e300", 1000000}, {"-3", 1000000},
               {"", 1000000},      {"abc", 1000000},  {"12abc", 1000000}, {"2000000", 1000000},
               {"1000000", 1000000}};
  // Spaces around a number are accepted, but trailing letters spoil the whole field: "12abc" is
  // not read as 12. Negative, non-finite and too large values all end at the same mark of 1000000,
  // which is also the highest time.
  for (auto c : cases) EXPECT_EQ(ProgressText::ParseTime(c.text), c.expected) << c.text;
  // Converting infinity to an integer is undefined in C++, so it has to be caught before the
  // conversion.
  EXPECT_EQ(ProgressText::WholeSeconds(std::numeric_limits<float>::infinity()), 1000000);
}

}  // namespace
