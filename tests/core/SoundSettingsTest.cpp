// The interface sounds and the device settings: volumes from the stored
// settings, the sound names, the settings window's handlers and the screen steps.

#include "core/AudioController.h"
#include "core/SoundSettings.h"
#include "core/stores/SettingsStore.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/render/AudioLog.h"
#include "platform/render/ScreenSettings.h"
#include "platform/storage.h"
#include "platform/ui.h"
#include "platform/vehicle.h"

#include <gtest/gtest.h>

namespace {

struct SoundSettingsTest : ::testing::Test {
  EngineWorld world;
  ScopedDeviceStorage storage;
  AudioController* audio = MakeAudio();
  BGSoundControll* bg = MakeBackground();

  static AudioController* MakeAudio() {
    GameObject* go = GameObject::Create("AudioController");
    go->SetActive(false);
    auto* a = go->AddComponent<AudioController>();
    a->click = "ui_click";
    a->buy = "ui_buy";
    go->SetActive(true);
    return a;
  }
  static BGSoundControll* MakeBackground() {
    GameObject* go = GameObject::Create("BGSound");
    go->AddComponent<AudioSource>()->clip = "music_menu";
    return go->AddComponent<BGSoundControll>();
  }
  float Interface() const { return audio->Source("click")->volume; }
  float MusicVol() const { return bg->bg_music->volume; }
};

// The stored settings decide every volume: "Sounds" 0 silences the interface,
// the player car's engine and every car's effects whatever "SoundsVal" holds;
// music off plays at 0 and keeps its value.
TEST_F(SoundSettingsTest, VolumesFollowTheStoredSettings) {
  auto* car = GameObject::Create("Car")->AddComponent<VehicleController>();
  car->SetAsCurrent();
  Engine::StepFrames(1);
  EXPECT_FLOAT_EQ(audio->Source("scream")->volume, 1.0f);  // SetupVolume at the music's start
  struct Case {
    int sounds;
    float soundsVal;
    int musicOn;
    float musicVal;
    float interface;
    float music;
    float engineMin, engineMax, effects, gearShift;  // effects: brake, crash and wind
  };
  const Case cases[] = {{0, 0.6f, 1, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f},
                        {1, 0.6f, 1, 0.5f, 0.6f, 0.5f, 0.03f, 0.51f, 0.06f, 0.15f},
                        {1, 1.0f, 0, 0.8f, 1.0f, 0.0f, 0.05f, 0.85f, 0.1f, 0.25f}};
  for (const Case& c : cases) {
    SettingsStore::SetInt("Sounds", c.sounds);
    SettingsStore::SetFloat("SoundsVal", c.soundsVal);
    SettingsStore::SetInt("Music", c.musicOn);
    SettingsStore::SetFloat("MusicVal", c.musicVal);
    BGSoundControll::SetupVolume();
    EXPECT_FLOAT_EQ(Interface(), c.interface);
    EXPECT_FLOAT_EQ(MusicVol(), c.music);
    EXPECT_FLOAT_EQ(car->minEngineSoundVolume, c.engineMin);
    EXPECT_FLOAT_EQ(car->maxEngineSoundVolume, c.engineMax);
    const VehicleSoundMaxima& most = VehicleController::soundMaxima;
    EXPECT_FLOAT_EQ(most.brake, c.effects);
    EXPECT_FLOAT_EQ(most.crash, c.effects);
    EXPECT_FLOAT_EQ(most.wind, c.effects);
    EXPECT_FLOAT_EQ(most.gearShift, c.gearShift);
  }
  EXPECT_FLOAT_EQ(SettingsStore::GetFloat("MusicVal", 0), 0.8f);
}

// Names are compared exactly; what plays is in the audio log; the scream is
// quieter until the settings are applied.
TEST_F(SoundSettingsTest, SoundsPlayByTheirExactName) {
  EXPECT_FLOAT_EQ(audio->Source("scream")->volume, AudioController::kScreamVolume);
  AudioLog::Clear();
  audio->Play("buy ");
  audio->Play("");
  EXPECT_TRUE(AudioLog::Entries().empty());
  audio->Play("click");
  ASSERT_EQ(AudioLog::Entries().size(), 1u);
  EXPECT_EQ(AudioLog::Entries()[0].path, "AudioController/as_click");
  EXPECT_EQ(AudioLog::Entries()[0].clip, "ui_click");
}

// The window's sound and music toggles store both keys and apply at once;
// quality and resolution mark the chosen button and set the screen.
TEST_F(SoundSettingsTest, TheSettingsWindowStoresAndApplies) {
  GameObject* go = GameObject::Create("winSettings");
  auto* window = go->AddComponent<Settings>();
  for (size_t i = 0; i < 3; ++i)
    window->resolutions[i] = Ref<Image>(GameObject::Create("r", go->transform)->AddComponent<Image>());
  auto* sound = GameObject::Create("sound", go->transform)->AddComponent<Toggle>();
  window->sound = Ref<Toggle>(sound);
  GameObject::Create("Resolution")->AddComponent<ResolutionController>();
  SettingsStore::SetInt("Sounds", 0);
  Engine::RunSeconds(1.1);  // "Init"
  EXPECT_FALSE(sound->IsOn());
  window->Sounds(true);
  EXPECT_EQ(SettingsStore::GetInt("Sounds", 0), 1);
  EXPECT_FLOAT_EQ(Interface(), 1.0f);
  window->Music(false);
  EXPECT_FLOAT_EQ(MusicVol(), 0.0f);

  const std::pair<int, std::pair<int, int>> steps[] = {{1, {1344, 756}}, {0, {960, 540}}, {2, {1920, 1080}}};
  for (auto [step, size] : steps) {
    window->Resolutions(step);
    EXPECT_EQ(ScreenSettings::Width(), size.first) << step;
    EXPECT_EQ(ScreenSettings::Height(), size.second) << step;
    EXPECT_EQ(window->resolutions[static_cast<size_t>(step)]->sprite, window->Active);
  }
  EXPECT_EQ(window->resolutions[1]->sprite, window->noActive);
  window->Quality(5);
  EXPECT_EQ(ScreenSettings::QualityLevel(), 2);
}

}  // namespace
