// The shipped career catalogue and the loader's handling of broken records.
#include "career/LocationsCatalogue.h"

#include <gtest/gtest.h>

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

TEST(CatalogueTest, BrokenRecordsAreReportedAndLeftOut) {
  const char* areas = R"({"areas":[
    {"Id":"Area_1","price_Money":-5,"locations":["Location_1_1","Location_1_9","Location_2_1","Location_1_1"]},
    {"Id":"Area_1"}, {"Id":"Zone"}, 7]})";
  const char* locs = R"({"locations":[
    {"Id":"Location_1_1","sceneName":"a","time":"fast","weather":"Sunny","colour":1},
    {"Id":"Location_2_1","sceneName":"b","quest_Type":9},
    {"Id":"Location_1_2"},
    {"Id":"Loc"}]})";
  std::vector<std::string> errors;
  auto out = LocationsCatalogue::LoadFromTexts(areas, locs, "fixture", &errors);
  ASSERT_EQ(out.size(), 1u);
  ASSERT_EQ(out[0]->locations.size(), 1u);
  EXPECT_EQ(out[0]->price_Money, 0);
  EXPECT_EQ(out[0]->locations[0]->time, 0);  // wrong type keeps the default
  auto has = [&](const std::string& needle) {
    for (const auto& e : errors) {
      if (e.find(needle) != std::string::npos) return true;
    }
    return false;
  };
  for (const char* needle : {"not a number", "names no value", "unknown field colour", "out of range",
                             "no sceneName", "unknown location Location_1_9", "another area",
                             "listed twice", "duplicate area", "Area_<digit>", "not an object",
                             "Location_<digit>", "in no area"}) {
    EXPECT_TRUE(has(needle)) << needle;
  }
  EXPECT_TRUE(LocationsCatalogue::LoadFromTexts("{", "[]", "junk").empty());
}

}  // namespace
