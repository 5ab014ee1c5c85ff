/*
 * Builds the object tree that the run's screen tests work on, so they need no scene file. SetUp
 * extends the base fixture's run with a canvas and fills the controller's references one by one,
 * with each window in the state a run starts in. Tests then call SetLocation when they need a
 * quest, and EnterCheckpoint to send a car through a trigger. Stored settings and the global
 * location pointer are shared between tests, so TearDown clears both before the base fixture goes.
 */
#pragma once
// A level with its screens, built in code: the run controller and a stand-in
// car (from RunFixture), the screen controller with the HUD and result
// elements the tests read, the continue offer, the quest windows, the pedals
// and the advert service.

#include "../RunFixture.h"

#include "career/LocationData.h"
#include "core/stores/SettingsStore.h"
#include "career/LocationInfo.h"
#include "career/LocationsController.h"
#include "platform/ui.h"
#include "run/CheckPoint.h"
#include "run/MobileInputController.h"
#include "run/PedalButton.h"
#include "run/UI_Controller.h"
#include "run/UI_Quest.h"
#include "run/UI_WinGoCheckPointController.h"
#include "shop/RewardWorking.h"

#include <memory>

struct UiFixture : RunFixture {
  UI_Controller* ui = nullptr;
  RewardWorking* ads = nullptr;
  UI_WinGoCheckPointController* offer = nullptr;
  // Owns the controller that LocationsController::instance merely points at, so the two must be
  // changed together.
  std::unique_ptr<LocationsController> locations;

  // Returns the new component, where Element returns the object itself.
  template <class T>
  T* Widget(const char* name, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    return go->AddComponent<T>();
  }
  GameObject* Element(const char* name, Transform* parent, bool active = true) {
    GameObject* go = GameObject::Create(name, parent);
    // The state is set before the caller adds components, so a hidden element is already inactive
    // when its component arrives.
    go->SetActive(active);
    return go;
  }

  void SetUp() override {
    RunFixture::SetUp();
    // Cleared at both ends of a test, so a value stored by one cannot change the outcome of
    // another.
    SettingsStore::DeleteAll();
    ads = GameObject::Create("Ads")->AddComponent<RewardWorking>();

    GameObject* canvas = GameObject::Create("LevelUI");
    ui = canvas->AddComponent<UI_Controller>();
    Transform* root = canvas->transform;
    ui->HUD = Element("HUD", root);
    ui->result = Element("Result", root, false);
    ui->win_finish = Element("Finish", root, false);
    ui->win_Roulette = Element("Roulette", root, false);
    ui->win_Loading = Element("Loading", root, false);
    ui->win_Medals = Element("Medals", root, false);
    ui->btnX2 = Element("X2", root, false);
    ui->btnCheck = Element("Check", root);
    ui->textDoubled = Element("Doubled", root, false);
    ui->lowFuel = Element("LowFuel", root, false);
    ui->go_QuestFinished = Element("QuestDone", root, false);
    ui->go_flips = Element("Flips", root, false);
    ui->go_hp = Element("Hp", root, false);
    ui->HUD_fuel = Widget<Image>("FuelBar", root);
    ui->ArrowFuel = Element("FuelNeedle", root)->transform;
    ui->txt_flips = Widget<Text>("FlipsText", root);
    ui->img_hp = Widget<Image>("HpBar", root);
    ui->txt_hp = Widget<Text>("HpText", root);
    ui->reward = Widget<Text>("Reward", root);
    ui->rewardExp = Widget<Text>("RewardExp", root);
    ui->whyEnd = {Widget<Text>("Why0", root), Widget<Text>("Why1", root)};
    // Walks over the addresses of the three fields, so each gets an object of its own although all
    // share one name.
    for (auto* group : {&ui->trick_1_GO, &ui->trick_2_GO, &ui->trick_3_GO}) *group = Element("Trick", root, false);
    ui->trick_1_Val = Widget<Text>("Trick1Val", root);
    ui->trick_2_Val = Widget<Text>("Trick2Val", root);

    // The same hidden object carries the offer component and serves as the controller's checkpoint
    // window, so opening the window also activates the offer.
    GameObject* offerObject = Element("GoCheckPoint", root, false);
    offer = offerObject->AddComponent<UI_WinGoCheckPointController>();
    offer->btnNot = Element("Not", offerObject->transform);
    offer->timerText = Widget<Text>("Timer", offerObject->transform);
    ui->win_GoCheckPoint = offerObject;

    // Both quest windows get the same parts; the assignment at the end of the loop stores each one
    // in the controller's field.
    for (auto* window : {&ui->win_Quest, &ui->win_Quest2}) {
      GameObject* w = Element("Quest", root, false);
      auto* q = w->AddComponent<UI_Quest>();
      q->txt_desc = Widget<Text>("Desc", w->transform);
      q->go_Finished = Element("Done", w->transform, false);
      q->go_Failed = Element("Failed", w->transform, false);
      *window = w;
    }
  }

  void TearDown() override {
    // The global pointer is cleared before its owner is reset, or it would be left pointing at a
    // destroyed controller.
    LocationsController::instance = nullptr;
    locations.reset();
    SettingsStore::DeleteAll();
    RunFixture::TearDown();
  }

  // A current location with a quest.
  LocationData& SetLocation(QuestType quest, int target, float koef = 1) {
    // Each call builds a new controller and drops the one before, so references returned by
    // earlier calls must not be used afterwards.
    locations = std::make_unique<LocationsController>();
    LocationsController::instance = locations.get();
    auto data = std::make_shared<LocationData>();
    data->Id = "Location_1_1";
    data->quest_Type = quest;
    data->quest_ValMax = target;
    data->quest_Koef = koef;
    data->quest_Desc = "Make % flips";
    data->quest_Money = 100;
    data->quest_Exp = 40;
    locations->locationCurr = std::make_shared<LocationInfo>(data, true, false, LocationInfo::kNoTime,
                                                             std::vector<std::string>{});
    // The local shared pointer ends here, so the reference is good only while the current location
    // keeps the data alive. Tests use it to adjust the quest after the call.
    return *data;
  }

  // A checkpoint trigger of the given kind, entered by the player's car.
  void EnterCheckpoint(bool endArea, bool isFinish, bool fall, GameObject* carObject) {
    GameObject* go = GameObject::Create("Cp");
    auto* cp = go->AddComponent<CheckPoint>();
    cp->EndArea = endArea;
    cp->isFinish = isFinish;
    cp->Fall = fall;
    // Entered by a direct call, so the test needs no physics step or real contact.
    cp->Enter(carObject, carObject, 0, true);
  }

  // Reads the first of the two end-reason texts.
  std::string Why() const { return ui->whyEnd[0]->text; }
};
