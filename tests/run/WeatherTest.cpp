// The weather managers, read from the render state: presets by type, the base
// and random presets, the location's weather before the base one, blends,
// distance fog, a rig without rain, and sky materials that stay the content's.

#include "RunFixture.h"

#include "platform/render.h"
#include "run/CameraController.h"
#include "run/WeatherManager.h"
#include "run/WeatherManagerOld.h"

namespace {

// Every preset gets the same half-grey sky colour, so two presets differ only in type, fog end,
// rain flag and the name of the sky material.
Weather Preset(WeatherType type, float fogEnd, bool rain, const char* sky = "sky_day") {
  Weather w;
  w.weather = type;
  w.fogEnd = fogEnd;
  w.isRain = rain;
  w.sky = sky;
  w.skyColor = Color(0.5f, 0.5f, 0.5f, 1);
  return w;
}

struct WeatherTest : RunFixture {
  GameObject* rain = nullptr;
  Light* sun = nullptr;

  void SetUp() override {
    RunFixture::SetUp();
    GameObject* rig = GameObject::Create("CameraRig");
    rain = GameObject::Create("Rain", rig->transform);
    // Rain starts off, so a case that expects it on can pass only if the manager switched it on.
    rain->SetActive(false);
    auto* cam = rig->AddComponent<CameraController>();
    cam->rain = rain;
    sun = GameObject::Create("Sun")->AddComponent<Light>();
  }

  // Builds the manager on a sleeping object and wakes it once its fields are set. The object stays
  // in the world, so a test that makes one manager after another destroys each before the next, or
  // both would write the same global RenderSettings.
  WeatherManager* Manager(std::vector<Weather> presets, bool base = true) {
    GameObject* go = GameObject::Create("Weather");
    go->SetActive(false);  // designer fields first, as the loader fills them before Awake
    auto* m = go->AddComponent<WeatherManager>();
    m->weathers = std::move(presets);
    m->dirLight = sun;
    m->baseWeather = base;
    m->setFog = true;
    go->SetActive(true);
    return m;
  }
};

// Two presets share Day_Rain: the first has fog end 200 and no rain, the second 150 with rain. The
// expected 150 and rain show that the later one is taken. With no request, the base preset's 300
// stands.
TEST_F(WeatherTest, PresetsByTypeAndTheBaseOne) {
  struct Case {
    const char* name;
    bool ask;  // the location asks for Day_Rain at scene load
    float fogEnd;
    bool rain;
  };
  for (const Case c : {Case{"secondOfTheType", true, 150, true}, Case{"noLocation", false, 300, false}}) {
    WeatherManager* m = Manager({Preset(WeatherType::Day_Clear, 300, false), Preset(WeatherType::Day_Rain, 200, false),
                                 Preset(WeatherType::Day_Rain, 150, true)});
    if (c.ask) m->SetWeatherLate(WeatherType::Day_Rain);  // asked before Start: it beats Init
    Engine::RunSeconds(0.1);
    EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance, c.fogEnd) << c.name;
    EXPECT_EQ(rain->ActiveSelf(), c.rain) << c.name;
    Object::DestroyImmediate(m->gameObject);
  }
  // A type without a preset: the base one stands.
  WeatherManager* m = Manager({Preset(WeatherType::Day_Clear, 300, false), Preset(WeatherType::Night_Clear, 120, false)});
  m->SetWeatherLate(WeatherType::Evening_Rain);
  Engine::RunSeconds(0.1);
  EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance, 300);
  EXPECT_EQ(m->Report(), "weather: Day_Clear, rain off, fog end 300");
}

// Reseeding before each manager makes both draw from the same random sequence, so both must choose
// the same index.
TEST_F(WeatherTest, RandomBaseIsSeeded) {
  std::vector<int> picks;
  for (int run = 0; run < 2; ++run) {
    Random::InitState(21);
    WeatherManager* m = Manager({Preset(WeatherType::Day_Clear, 300, false), Preset(WeatherType::Night_Clear, 120, false),
                                 Preset(WeatherType::Day_Rain, 150, true)},
                                false);
    // The two waits add up to 0.08 s: the first ends before the 0.05 s mark, the second passes it.
    Engine::RunSeconds(0.03);
    EXPECT_EQ(m->applied, -1);  // nothing before 0.05 s
    Engine::RunSeconds(0.05);
    picks.push_back(m->applied);
    Object::DestroyImmediate(m->gameObject);
  }
  // Guards the comparison below: two managers that applied nothing would both hold -1 and look
  // equal.
  EXPECT_GE(picks[0], 0);
  EXPECT_EQ(picks[0], picks[1]);
}

TEST_F(WeatherTest, BlendAndDistanceFog) {
  WeatherManager* m = Manager({Preset(WeatherType::Day_Clear, 300, false)});
  Engine::RunSeconds(0.1);
  m->timeChange = 0.1f;
  m->weatherNext = Preset(WeatherType::Night_Clear, 900, false);
  m->isChange = true;
  m->setFog = false;
  // Step is called by hand with an exact frame time, so the result can be computed: 0.1 / 60 is
  // 1/600 of the way, and 1/600 of the gap from 300 to 900 is 1, giving 301.
  m->Step(1.0f / 60, nullptr);
  EXPECT_NEAR(m->endFog, 300 + 600.0f / 600, 1e-3);  // 1/600 of the way at 60 fps
  m->isChange = false;
  m->setFog = true;
  // The blend step has moved endFog to 301, so both the manager's value and the rendered one go
  // back to 300 before the distance fog is measured.
  m->endFog = 300;
  RenderSettings::fogEndDistance = 300;
  const float x = 2000.5f;
  // At 2000.5 one frame takes 260 / 60, about 4.33, off the fog end, leaving about 295.67. At 1999
  // the next frame brings it back to 300 and no further.
  m->Step(1.0f / 60, &x);
  EXPECT_NEAR(RenderSettings::fogEndDistance, 300 - 260.0f / 60, 1e-3);
  const float back = 1999;
  m->Step(1.0f / 60, &back);
  EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance, 300);
}

TEST_F(WeatherTest, WithoutARainObjectAppliedOnce) {
  CameraController::instance->rain.Reset();
  WeatherManager* m = Manager({Preset(WeatherType::Day_Clear, 300, false), Preset(WeatherType::Night_Clear, 120, false)});
  // Half a second leaves room for a repeated attempt to show itself: the night preset would pull
  // the fog end to 120, and a pending repeat would keep IsInvoking true.
  Engine::RunSeconds(0.5);
  EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance, 300);  // no night preset creeping in
  EXPECT_FALSE(m->IsInvoking());
}

TEST_F(WeatherTest, BlendsLeaveTheContentSkyAsItWas) {
  const Color before = MaterialLibrary::Copy("sky_day")->GetColor("_Tint");
  WeatherManager* m = Manager({Preset(WeatherType::Day_Clear, 300, false, "sky_day"),
                               Preset(WeatherType::Night_Clear, 120, false, "sky_night")});
  Engine::RunSeconds(0.1);
  m->weatherNext = m->weathers[1];
  m->isChange = true;
  // Ten seconds of blending in coarse steps, driven directly rather than by engine frames.
  for (int i = 0; i < 100; ++i) m->Step(0.1f, nullptr);
  ASSERT_TRUE(RenderSettings::skyMaterial);
  // Proves that the blend did change the rendered sky. Without it, the next check would also pass
  // if no tint had been written at all.
  EXPECT_NE(RenderSettings::skyMaterial->GetColor("_Tint").r, before.r);
  EXPECT_EQ(MaterialLibrary::Copy("sky_day")->GetColor("_Tint").r, before.r);
}

TEST_F(WeatherTest, OlderManagerAppliesTheBasePreset) {
  // As with the newer manager, the object sleeps until its fields are filled, then two frames are
  // enough for the single preset to reach the render state.
  GameObject* go = GameObject::Create("Weather");
  go->SetActive(false);
  auto* m = go->AddComponent<WeatherManagerOld>();
  WeatherOld w;
  w.fogEnd = 180;
  m->weathers = {w};
  m->dirLight = sun;
  go->SetActive(true);
  Engine::StepFrames(2);
  EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance, 180);
}

}  // namespace
