// A whole run on the first level with its screens: the scripted finger holds
// the gas pedal until the run ends by its own rules, and the result screen
// then tells why, how far, the reward and the tricks.

#include "core/stores/ProgressStore.h"
#include "platform/engine.h"
#include "run/LevelController.h"
#include "run/MobileInputController.h"
#include "run/PedalButton.h"
#include "run/ResultScreenText.h"
#include "run/UI_Controller.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

TEST(FullRun, TheFirstLevelEndsOnTheResultScreen) {
  EngineWorld world;
  ProgressStore::DeleteAll();
  std::string text;
  ASSERT_TRUE(ContentLoader::ReadFile(ContentLoader::DataDirectory() + "/scenes/level_1.json", text));
  nlohmann::json scene = nlohmann::json::parse(text);
  bool hasScreens = false;
  for (const auto& o : scene["objects"]) hasScreens |= o.value("template", "") == "LevelUI";
  if (!hasScreens) scene["objects"].push_back({{"template", "LevelUI"}});
  SceneManager::LoadSceneFromText(scene.dump(), "level_1");
  ASSERT_TRUE(UI_Controller::instance);
  ASSERT_TRUE(MobileInputController::instance);

  Engine::SetInputHook([] {
    MobileInputController* in = MobileInputController::instance;
    if (in == nullptr || in->Gas() == nullptr) return;
    const bool running = LevelController::instance && !LevelController::instance->IsRunEnded();
    if (running) in->Gas()->Press();
    else in->Gas()->Release();
  });
  const bool ended =
      Engine::RunUntil([] { return UI_Controller::instance && UI_Controller::instance->endGame; }, 150);
  Engine::RunSeconds(1.5);  // past a finish banner
  Engine::SetInputHook({});
  ASSERT_TRUE(ended);

  const std::string screen = ResultScreenText::Read(*UI_Controller::instance);
  EXPECT_NE(screen.find("result screen: shown"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("why: \n"), std::string::npos) << screen;
  EXPECT_NE(screen.find(" m."), std::string::npos) << screen;
  EXPECT_GT(LevelController::instance->distance, 10) << screen;
  ProgressStore::DeleteAll();
}

}  // namespace
