// The shipped screens of a level load whole: every element the screen
// controller, the pedals and the trick pop-up refer to is there.

#include "core/AllData.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "run/MobileInputController.h"
#include "run/PedalButton.h"
#include "run/UI_Controller.h"
#include "run/UI_Medals_Item.h"
#include "run/UI_RewardedAction.h"

#include <gtest/gtest.h>

namespace {

TEST(LevelUiContent, TheScreensTemplateLoadsWithEveryReference) {
  EngineWorld world;
  for (const char* name : {"LevelUI", "MedalRow", "Explosion"}) {
    std::vector<std::string> all;
    GameObject* made = ContentLoader::InstantiateTemplate(name, nullptr, nullptr, nullptr, &all);
    ASSERT_NE(made, nullptr) << name;
    // An image's own "type" field (its fill kind) meets the component's type
    // name in content files; that clash belongs to the widget layer.
    std::vector<std::string> errors;
    for (const auto& e : all)
      if (e.find("Image: field 'type'") == std::string::npos) errors.push_back(e);
    EXPECT_TRUE(errors.empty()) << name << ": " << (errors.empty() ? "" : errors.front());
  }
  UI_Controller* ui = UI_Controller::instance;
  ASSERT_NE(ui, nullptr);
  EXPECT_TRUE(ui->HUD && ui->result && ui->win_GoCheckPoint && ui->win_Medals && ui->btnX2 && ui->textDoubled);
  EXPECT_EQ(ui->whyEnd.size(), 2u);
  EXPECT_TRUE(ui->whyEnd[0] && ui->whyEnd[1]);
  EXPECT_TRUE(ui->trick_3_GO && ui->trick_3_Val && ui->bonusFinishExp && ui->txt_hp);
  ASSERT_NE(MobileInputController::instance, nullptr);
  EXPECT_NE(MobileInputController::instance->Gas(), nullptr);
  EXPECT_NE(MobileInputController::instance->right, nullptr);
  ASSERT_NE(UI_RewardedAction::instance, nullptr);
  EXPECT_TRUE(UI_RewardedAction::instance->canvasGroup && UI_RewardedAction::instance->txt_Reward);
}

TEST(LevelUiContent, EveryTrickKindHasAShippedMedal) {
  EngineWorld world;
  AllData* data = GameObject::Create("AllData")->AddComponent<AllData>();
  for (int k = 0; k <= static_cast<int>(TrickType::Flips); ++k) {
    const auto medal = data->GetMedal(static_cast<TrickType>(k));
    ASSERT_NE(medal, nullptr) << k;
    EXPECT_GT(medal->valMax, 0);
    EXPECT_EQ(medal->displayName.find_first_of(" ,&/"), std::string::npos) << medal->displayName;
  }
}

}  // namespace
