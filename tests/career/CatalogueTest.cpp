// The shipped career catalogue and the loader's handling of broken records.
#include "career/LocationsCatalogue.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

namespace {

TEST(CatalogueTest, ShippedCareerIsWholeAndConsistent) {
  std::vector<std::string> errors;
  std::ifstream a(LocationsCatalogue::ContentRoot() + "/catalogue/areas.json");
  std::ifstream l(LocationsCatalogue::ContentRoot() + "/catalogue/locations.json");
  std::string areasText((std::istreambuf_iterator<char>(a)), {});
  std::string locsText((std::istreambuf_iterator<char>(l)), {});
  auto areas = LocationsCatalogue::LoadFromTexts(areasText, locsText, "shipped", &errors);
  EXPECT_TRUE(errors.empty()) << errors.front();
  ASSERT_EQ(areas.size(), 6u);
  std::set<std::string> scenes;
  for (size_t i = 0; i < areas.size(); ++i) {
    EXPECT_EQ(areas[i]->Id, "Area_" + std::to_string(i + 1));
    ASSERT_EQ(areas[i]->locations.size(), 9u) << areas[i]->Id;
    for (size_t j = 0; j < 9; ++j) {
      const auto& loc = *areas[i]->locations[j];
      EXPECT_EQ(loc.Id, "Location_" + std::to_string(i + 1) + "_" + std::to_string(j + 1));
      EXPECT_EQ(loc.GetAreaName(), areas[i]->Id);
      EXPECT_GT(loc.time, 0) << loc.Id;
      EXPECT_FALSE(loc.carForStar.empty()) << loc.Id;
      EXPECT_TRUE(scenes.insert(loc.sceneName).second) << loc.sceneName;
    }
  }
  EXPECT_EQ(areas[0]->price_Money, 0);  // the first area opens by itself
}

std::string SourceRoot() { return std::string(DUSTLINE_TEST_FIXTURES) + "/../.."; }

bool IsFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

// Every location plays a scene that is shipped, and names only shipped cars.
TEST(CatalogueTest, ShippedLocationsNameShippedScenesAndCars) {
  const std::string root = LocationsCatalogue::ContentRoot();
  for (const auto& area : LocationsCatalogue::LoadDefault()) {
    for (const auto& loc : area->locations) {
      EXPECT_TRUE(IsFile(root + "/scenes/" + loc->sceneName + ".json")) << loc->Id << ": " << loc->sceneName;
      EXPECT_TRUE(IsFile(root + "/templates/" + loc->carForStar + ".json")) << loc->Id << ": " << loc->carForStar;
      if (!loc->bestTime_Reward_Car.empty()) {
        EXPECT_TRUE(IsFile(root + "/templates/" + loc->bestTime_Reward_Car + ".json"))
            << loc->Id << ": " << loc->bestTime_Reward_Car;
      }
    }
  }
}

// The catalogue, the location scenes, the daily modes' content, the offer cars, the race content and
// the multiplayer menu are written by tools from their descriptions and from shared templates (the
// career's base car among them); a change to either side without rerunning the tool leaves stale
// content, which this catches.
TEST(CatalogueTest, GeneratedContentIsUpToDate) {
  if (std::system("python3 -c pass > /dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
  for (const char* name : {"make_career", "make_daily_content", "make_offer_cars", "make_race_content",
                           "make_mp_menu"}) {
    const std::string tool = SourceRoot() + "/tools/" + name + ".py";
    ASSERT_TRUE(IsFile(tool)) << tool;
    const int status = std::system(("cd '" + SourceRoot() + "' && python3 '" + tool + "' --check").c_str());
    EXPECT_EQ(status, 0) << "run tools/" << name << ".py and commit what it writes";
  }
}

TEST(CatalogueTest, BrokenRecordsAreReportedAndLeftOut) {
  const char* areas = R"({"areas":[
    {"Id":"Area_1","price_Money":-5,"locations":["Location_1_1","Location_1_9","Location_2_1","Location_1_1","Location_1_3"]},
    {"Id":"Area_1"}, {"Id":"Zone"}, 7]})";
  const char* locs = R"({"locations":[
    {"Id":"Location_1_1","sceneName":"a","time":"fast","weather":"Sunny","colour":1},
    {"Id":"Location_2_1","sceneName":"b","quest_Type":9},
    {"Id":"Location_1_3","sceneName":"c","quest_Type":"Keys","quest_ValMax":0,"time":-4},
    {"Id":"Location_1_2"},
    {"Id":"Loc"}]})";
  std::vector<std::string> errors;
  auto out = LocationsCatalogue::LoadFromTexts(areas, locs, "fixture", &errors);
  ASSERT_EQ(out.size(), 1u);
  ASSERT_EQ(out[0]->locations.size(), 2u);
  EXPECT_EQ(out[0]->price_Money, 0);
  EXPECT_EQ(out[0]->locations[0]->time, 0);  // wrong type keeps the default
  EXPECT_EQ(out[0]->locations[1]->quest_Type, QuestType::None);  // a quest needs a target
  EXPECT_EQ(out[0]->locations[1]->time, 0);
  auto has = [&](const std::string& needle) {
    for (const auto& e : errors) {
      if (e.find(needle) != std::string::npos) return true;
    }
    return false;
  };
  for (const char* needle : {"not a number", "names no value", "unknown field colour", "out of range",
                             "no sceneName", "unknown location Location_1_9", "another area",
                             "listed twice", "duplicate area", "Area_<digit>", "not an object",
                             "Location_<digit>", "in no area", "quest without a target", "par time"}) {
    EXPECT_TRUE(has(needle)) << needle;
  }
  EXPECT_TRUE(LocationsCatalogue::LoadFromTexts("{", "[]", "junk").empty());
}

}  // namespace
