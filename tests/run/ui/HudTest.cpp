// The HUD while driving: the low-fuel lamp, the empty-tank countdown, the fuel
// read-outs, the alternative gauge's lamp, the pedals and layouts, coins and
// the live reward, and the pause menu.

#include "UiFixture.h"

#include "core/stores/SettingsStore.h"
#include "run/MoneyObj.h"
#include "shop/admanager.h"
#include "run/UI_RewardedAction.h"
#include "run/UI_Speedometer.h"

namespace {

// One lamp case: fuel as a share of the tank, the lamp's state before the HUD step and the state
// expected after it.
struct LampCase {
  const char* name;
  float fuelShare;
  bool shownBefore;
  bool shownAfter;
};
// A failing case names itself, not its bytes.
void PrintTo(const LampCase& c, std::ostream* os) { *os << c.name; }

// UiFixture is a plain fixture, so the parameter interface is mixed in here to let TEST_P read its
// case.
class LowFuelLamp : public UiFixture, public ::testing::WithParamInterface<LampCase> {};

TEST_P(LowFuelLamp, LightsBelowAFifthAndKeepsItsStateAtExactlyAFifth) {
  const LampCase& c = GetParam();
  VehicleRules* car = PlaceCar(0);
  car->fuelMax = 50;
  // With a tank of 50, 0.2f gives exactly 10, so the equal cases really sit on the boundary, while
  // 0.199 and 0.201 give about 9.95 and 10.05 on either side.
  car->fuel = c.fuelShare * 50;
  // The starting state matters: holding at exactly a fifth can be told from switching only by
  // trying both a lit and a dark lamp.
  ui->lowFuel->SetActive(c.shownBefore);
  ui->HudStep(1.0f / 60);
  EXPECT_EQ(ui->lowFuel->ActiveSelf(), c.shownAfter);
}

// The last argument turns each case's name into part of the test name, so names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Shares, LowFuelLamp,
                         ::testing::Values(LampCase{"JustBelowTurnsOn", 0.199f, false, true},
                                           LampCase{"JustAboveTurnsOff", 0.201f, true, false},
                                           LampCase{"ExactlyAFifthStaysOn", 0.2f, true, true},
                                           LampCase{"ExactlyAFifthStaysOff", 0.2f, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiFixture, EmptyTankCountdownKeepsItsRestOverARefill) {
  VehicleRules* car = PlaceCar(0);
  car->fuelMax = 50;
  car->fuel = -1;
  Engine::RunSeconds(1.5);
  EXPECT_FALSE(level->IsRunEnded());
  car->fuel = 30;
  Engine::RunSeconds(2.0);
  EXPECT_FALSE(level->IsRunEnded());
  car->fuel = -1;
  Engine::RunSeconds(0.4);
  EXPECT_FALSE(level->IsRunEnded());
  Engine::RunSeconds(0.2);
  ASSERT_TRUE(level->IsRunEnded());
  // The result screen is checked one frame after the run ends, which gives the UI a frame to
  // react.
  Engine::StepFrames(1);
  EXPECT_TRUE(ui->result->ActiveSelf());
  EXPECT_FALSE(ui->HUD->ActiveSelf());
  EXPECT_EQ(Why(), "endFuel");
}

TEST_F(UiFixture, EmptyTankShowsAnEmptyBarAndTheNeedleAtRest) {
  VehicleRules* car = PlaceCar(0);
  car->fuelMax = 50;
  car->fuel = -3;
  // Two seconds of HUD steps let the needle settle. Engine time stands still meanwhile, so the
  // empty-tank countdown does not advance.
  for (int i = 0; i < 120; ++i) ui->HudStep(1.0f / 60);
  EXPECT_EQ(ui->HUD_fuel->fillAmount, 0);
  // DeltaAngle compares around the circle, so a needle at -70 passes even if its angle reads back
  // as 290.
  EXPECT_NEAR(Mathf::DeltaAngle(ui->ArrowFuel->LocalEulerAngles().z, -70), 0, 0.5f);
}

TEST_F(UiFixture, ReadOutsStandStillWithoutAUsableCapacity) {
  VehicleRules* car = PlaceCar(0);
  car->fuelMax = 0;  // a bad template must not divide by zero
  car->fuel = 5;
  // The bar is preset to a value that neither an empty nor a full tank would give, so exact
  // equality afterwards means the step left it alone.
  ui->HUD_fuel->fillAmount = 0.7f;
  ui->HudStep(1.0f / 60);
  EXPECT_EQ(ui->HUD_fuel->fillAmount, 0.7f);
}

TEST_F(UiFixture, AlternativeGaugeBlinksBelowAQuarterAndIsDarkAtIt) {
  VehicleRules* car = PlaceCar(0);
  car->fuelMax = 100;
  car->fuel = 24.9f;
  auto* gauge = GameObject::Create("Gauge")->AddComponent<UI_Speedometer>();
  gauge->fuelLamp = GameObject::Create("Lamp");
  // The lamp starts dark to match `last`; otherwise the first step could count a flip that never
  // happened.
  gauge->fuelLamp->SetActive(false);
  // A lampSpeed of 2 means two changes a second, so 120 steps of 1/60 s give four.
  gauge->lampSpeed = 2;
  int flips = 0;
  bool last = false;
  for (int i = 0; i < 120; ++i) {
    gauge->Step(1.0f / 60);
    if (gauge->fuelLamp->ActiveSelf() != last) ++flips, last = !last;
  }
  EXPECT_EQ(flips, 4);  // every half second over two seconds
  // 25 of 100 is exactly a quarter, and the boundary itself counts as enough fuel.
  car->fuel = 25;
  gauge->Step(1.0f / 60);
  EXPECT_FALSE(gauge->fuelLamp->ActiveSelf());
}

// Adds an input controller with real pedal buttons to the UI world. Its object sleeps until each
// pedal and layout root is assigned.
struct InputWorld : UiFixture {
  MobileInputController* MakeInput() {
    GameObject* go = GameObject::Create("Input");
    go->SetActive(false);
    auto* in = go->AddComponent<MobileInputController>();
    auto pedal = [&](const char* name) { return GameObject::Create(name, go->transform)->AddComponent<PedalButton>(); };
    in->gas = pedal("Gas");
    in->brake = pedal("Brake");
    in->gas1 = pedal("Gas1");
    in->left = pedal("Left");
    in->right = pedal("Right");
    in->type1 = GameObject::Create("Type1", go->transform);
    in->type2 = GameObject::Create("Type2", go->transform);
    go->SetActive(true);  // wakes with the pedals in place
    return in;
  }
};

TEST_F(InputWorld, PedalsDriveTheCarInTheStoredLayout) {
  VehicleRules* car = PlaceCar(0);
  // The layout is stored before the controller is made, because the controller takes up the stored
  // choice as it wakes.
  SettingsStore::SetInt("typeControll", 2);
  MobileInputController* in = MakeInput();
  EXPECT_EQ(in->type, 2);
  EXPECT_FALSE(in->type1->ActiveSelf());
  EXPECT_TRUE(in->type2->ActiveSelf());
  in->Gas()->Press();
  in->left->Press();
  Engine::RunSeconds(0.5);
  EXPECT_EQ(car->Throttle(), 1);
  EXPECT_EQ(car->LeftPedal(), 1);
  EXPECT_EQ(in->Brake(), in->brake.Get());  // layout 2 shares the brake pedal when it has none of its own

  ui->SetType(1);
  EXPECT_EQ(SettingsStore::GetInt("typeControll"), 1);
  // The pedal is let go before the input is set by hand, so 0.3 survives half a second only if
  // layout 1 does not write its own pedal state over it.
  in->left->Release();
  car->leftInput = 0.3f;
  Engine::RunSeconds(0.5);
  EXPECT_EQ(car->LeftPedal(), 0.3f);  // layout 1 leaves the tilt inputs alone
}

TEST_F(UiFixture, CoinsAndTricksMakeTheLiveReward) {
  struct Case {
    const char* booster;
    int shown;
  } cases[] = {{"", 55}, {"Money", 110}};
  // Order matters: the booster service made for the second case is not destroyed, so the case
  // without a booster has to come first.
  for (const Case& c : cases) {
    if (*c.booster) {
      BonusController* bonuses = ChooseBonus(c.booster);
      Engine::StepFrames(1);  // the service draws a fresh offer when it starts
      bonuses->Choose(c.booster);
    }
    auto* popup = GameObject::Create("Popup")->AddComponent<UI_RewardedAction>();
    popup->txt_Reward = GameObject::Create("Live")->AddComponent<Text>();
    level->ResetRewardCheckpointsList(nullptr);
    VehicleRules* car = PlaceCar(30);
    for (int i = 0; i < 2; ++i) {
      auto* coin = GameObject::Create("Coin")->AddComponent<MoneyObj>();
      coin->reward = 10;
      coin->Collect();
      // A second Collect on the same coin must pay nothing, or the total would exceed the expected
      // 55.
      coin->Collect();  // once per scene
    }
    level->SaveTrickOnAction(5, false);
    Engine::StepFrames(1);
    EXPECT_EQ(popup->txt_Reward->text, std::to_string(c.shown)) << c.booster;
    // The Money booster doubles only the shown text, 55 to 110; the level's own running reward
    // stays 55 in both cases.
    EXPECT_EQ(level->rewardRealtime, 55);
    // Destroy takes effect later, so a frame is stepped to clear the old car and popup before the
    // next case makes its own.
    Object::Destroy(car->gameObject);
    Object::Destroy(popup->gameObject);
    Engine::StepFrames(1);
  }
}

TEST_F(UiFixture, PauseStopsTimeAndLoadsTheStoredVolumes) {
  auto* network = GameObject::Create("Adverts")->AddComponent<admanager>();
  int requests = 0;
  // The hook counts how often the network is asked about and answers no, so the count is taken
  // without an advert being available.
  network->hasNetwork = [&requests] {
    ++requests;
    return false;
  };
  ui->sliderMusic = GameObject::Create("Music")->AddComponent<Slider>();
  ui->sliderSound = GameObject::Create("Sound")->AddComponent<Slider>();
  SettingsStore::SetFloat("MusicVal", 0.4f);
  SettingsStore::SetInt("Sounds", 0);
  ui->Pause(1);
  EXPECT_TRUE(ui->isPause);
  EXPECT_EQ(Time::timeScale, 0);
  EXPECT_FLOAT_EQ(ui->sliderMusic->Value(), 0.4f);
  EXPECT_EQ(ui->sliderSound->Value(), 0);
  // Set without notifying, so the handler runs just once, by the explicit call below. It stores
  // the level 0.6 as the whole-number setting 1.
  ui->sliderSound->SetValueWithoutNotify(0.6f);
  ui->SlidersChangeVal_Sound();
  EXPECT_EQ(SettingsStore::GetInt("Sounds"), 1);
  ui->Pause(0);
  EXPECT_EQ(Time::timeScale, 1);
  EXPECT_EQ(requests, 2);  // opening and closing each ask for an interstitial
}

}  // namespace

namespace {

// Markers pair with children by index, not by distance. The finish at index 1 leaves marker 1
// hidden without shifting the others, so marker 2 still belongs to the child at 150. The fourth
// child has no marker, and InitSlider must cope with the shorter list.
TEST_F(UiFixture, ProgressMarkersBelongToCheckpointChildrenByIndex) {
  GameObject* parent = GameObject::Create("Checkpoints");
  auto child = [&](float x, bool finish) {
    GameObject* go = GameObject::Create("Cp", parent->transform);
    go->transform->SetPosition(Vector3{x, 0, 0});
    auto* cp = go->AddComponent<CheckPoint>();
    cp->EndArea = cp->isFinish = finish;
  };
  child(50, false);
  child(300, true);  // the second child is the finish
  child(150, false);
  child(200, false);  // one more checkpoint than there are markers
  level->parent_Checkpoints = parent;
  level->finish = Vector3{300, 0, 0};
  ui->sliderDistance = GameObject::Create("Progress")->AddComponent<Slider>();
  for (int i = 0; i < 3; ++i) {
    GameObject* marker = GameObject::Create("Marker");
    // Markers start hidden, so those found visible were switched on by InitSlider.
    marker->SetActive(false);
    ui->sliderCheckpoints.push_back(marker->AddComponent<Slider>());
  }
  ui->InitSlider();
  EXPECT_EQ(ui->sliderDistance->maxValue, 300);
  EXPECT_TRUE(ui->sliderCheckpoints[0]->gameObject->ActiveSelf());
  EXPECT_FALSE(ui->sliderCheckpoints[1]->gameObject->ActiveSelf());
  EXPECT_TRUE(ui->sliderCheckpoints[2]->gameObject->ActiveSelf());
  EXPECT_EQ(ui->sliderCheckpoints[2]->Value(), 150);
}

}  // namespace

namespace {

TEST_F(UiFixture, SpeedNeedleAndReadOutFollowTheCar) {
  struct Case {
    // The needle turns 260 degrees per 140 km/h, clockwise as a negative angle: 72 km/h gives
    // about -133.7 and 144 about -267.4. The last passes half a circle, which is why the check
    // uses DeltaAngle.
    float kmh, needle;
  } cases[] = {{0, 0}, {72, 72 / -140.0f * 260}, {144, 144 / -140.0f * 260}};  // whole metres per second
  for (const Case& c : cases) {
    GameObject* needle = GameObject::Create("SpeedNeedle");
    ui->ArrowSpeed = needle->transform;
    ui->HUD_speed = GameObject::Create("SpeedText")->AddComponent<Text>();
    // The smoothed speed starts half a unit short, so the steps below have to bring it up to the
    // car's speed.
    ui->curS = c.kmh - 0.5f;
    GameObject* car = GameObject::Create("Car");
    // Velocity is in metres per second: 72 / 3.6 is 20 and 144 / 3.6 is 40.
    car->AddComponent<Rigidbody>()->SetVelocity(Vector3{c.kmh / 3.6f, 0, 0});
    car->AddComponent<VehicleRules>();
    for (int i = 0; i < 120; ++i) ui->HudStep(1.0f / 60);
    EXPECT_NEAR(Mathf::DeltaAngle(needle->transform->LocalEulerAngles().z, c.needle), 0, 1.0f) << c.kmh;
    EXPECT_EQ(ui->HUD_speed->text, fmt::format("{} km/h", static_cast<int>(c.kmh))) << c.kmh;
    // The car goes at once, so the next case's car is the one the HUD reads.
    Object::DestroyImmediate(car);
  }
}

}  // namespace
