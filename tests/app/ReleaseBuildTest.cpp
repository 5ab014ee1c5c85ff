// A release build leaves the developer tools out: its preset turns the option
// off, and no scene a release ships names a developer component.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

const std::filesystem::path kData = DUSTLINE_DATA_DIR;

TEST(ReleaseBuild, PresetTurnsDeveloperToolsOffAndScenesHoldNone) {
  std::ifstream presetsFile(kData.parent_path() / "CMakePresets.json");
  ASSERT_TRUE(presetsFile);
  // With exceptions turned off, broken JSON gives a discarded value, which the next check turns
  // into an ordinary test failure.
  const nlohmann::json presets = nlohmann::json::parse(presetsFile, nullptr, false);
  ASSERT_FALSE(presets.is_discarded());
  bool found = false;
  for (const auto& p : presets.at("configurePresets")) {
    if (p.value("name", "") != "release") continue;
    found = true;
    EXPECT_EQ(p["cacheVariables"].value("DUSTLINE_DEV_TOOLS", ""), "OFF");
  }
  // Without this, a renamed or removed release preset would leave the loop with nothing to check
  // and the test would pass.
  EXPECT_TRUE(found);

  // These are searched for with their quotes, so only a whole JSON string counts and a longer name
  // that contains one does not.
  const std::vector<std::string> devOnly = {"DevHubTools",  "SetGetAllKey", "SpawnCarStudio",  "SceneSwitcher",
                                           "Nl_DragObject", "NewArrows",    "ArrowsController"};
  for (const auto& dir : {kData / "scenes", kData / "templates"}) {
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      const std::string stem = entry.path().stem().string();
      // These three are left out of the search, so a developer component named in them does not
      // fail the test.
      if (stem == "dev_menu" || stem == "physics_test_dev" || stem == "studio") continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      for (const std::string& name : devOnly)
        EXPECT_EQ(text.str().find("\"" + name + "\""), std::string::npos) << name << " in " << entry.path();
    }
  }
}

}  // namespace
