/*
 * Applies the player's sound, music, quality and resolution choices and keeps them in
 * SettingsStore. The sound and music handlers write the store and then call SetupVolume, which
 * takes no arguments and reads the store again, so the write must come first. Each of the three
 * components publishes itself through a static instance, and callers test it because the component
 * may not exist.
 */
#include "core/SoundSettings.h"

#include "core/AudioController.h"
#include "core/stores/SettingsStore.h"
#include "platform/render.h"
#include "platform/render/ScreenSettings.h"
#include "platform/ui.h"
#include "platform/vehicle/VehicleController.h"

DUSTLINE_COMPONENT(BGSoundControll)
DUSTLINE_COMPONENT(Settings)
DUSTLINE_COMPONENT(ResolutionController)
DUSTLINE_METHOD(Settings, Sounds)
DUSTLINE_METHOD(Settings, Music)
DUSTLINE_METHOD(Settings, Notif)
DUSTLINE_METHOD(Settings, Quality)
DUSTLINE_METHOD(Settings, Resolutions)
DUSTLINE_METHOD(Settings, Shadows)

// --- background music ---

BGSoundControll::~BGSoundControll() {
  // Start overwrites instance, so a newer object may own it by now; only the current owner clears
  // it.
  if (instance.Get() == this) instance.Reset();
}

void BGSoundControll::Describe(FieldVisitor& f) { f("bg_music", bg_music); }

void BGSoundControll::Start() {
  instance = this;
  if (!bg_music) bg_music = Ref<AudioSource>(gameObject->GetComponent<AudioSource>());
  if (bg_music) bg_music->volume = static_cast<float>(SettingsStore::GetInt("Music", 1));
  SetupVolume();
}

// The switch overrides the level: Sounds 0 is silent whatever SoundsVal holds, while Sounds 1 with
// SoundsVal 0.5 gives 0.5. MusicVolume works the same way.
float BGSoundControll::SoundVolume() {
  return SettingsStore::GetInt("Sounds", 1) == 0 ? 0.0f : SettingsStore::GetFloat("SoundsVal", 1.0f);
}

float BGSoundControll::MusicVolume() {
  return SettingsStore::GetInt("Music", 1) == 0 ? 0.0f : SettingsStore::GetFloat("MusicVal", 1.0f);
}

// Only objects that exist at the time of the call are reached. The sound maxima are static, so
// they are set even when there is no current car.
void BGSoundControll::SetupVolume() {
  const float v = SoundVolume(), m = MusicVolume();
  if (BGSoundControll* bg = instance; bg && bg->bg_music) bg->bg_music->volume = m;
  if (Settings* window = Settings::instance; window && window->bg_music) window->bg_music->volume = m;
  if (VehicleController* car = VehicleController::current.Get()) {
    // The factors are the loudness at full volume: v = 1 gives an engine range of 0.05 to 0.85, v
    // = 0.5 gives 0.025 to 0.425.
    car->minEngineSoundVolume = 0.05f * v;
    car->maxEngineSoundVolume = 0.85f * v;
  }
  VehicleController::soundMaxima = {.brake = 0.1f * v, .crash = 0.1f * v, .gearShift = 0.25f * v, .wind = 0.1f * v};
  if (AudioController* audio = AudioController::instance) audio->SetupVolume(v);
}

// --- the settings window ---

Settings::Settings() {
  // The name must match the string that Start passes to Invoke.
  RegisterMethod("Init", [this] { Init(); });
}

Settings::~Settings() {
  if (instance.Get() == this) instance.Reset();
}

void Settings::Describe(FieldVisitor& f) {
  f("noActive", noActive);
  f("Active", Active);
  for (size_t i = 0; i < 3; ++i) {
    f(("qualitys_" + std::to_string(i)).c_str(), qualitys[i]);
    f(("resolutions_" + std::to_string(i)).c_str(), resolutions[i]);
  }
  f("shadow", shadow);
  f("notif", notif);
  f("sound", sound);
  f("music", music);
  f("bg_music", bg_music);
}

void Settings::Start() {
  instance = this;
  Invoke("Init", 1.0f);
}

// A choice outside 0 to 2 leaves all three buttons with the inactive sprite.
void Settings::ShowChoice(const std::array<Ref<Image>, 3>& buttons, int chosen) {
  for (size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i]) buttons[i]->sprite = static_cast<int>(i) == chosen ? Active : noActive;
}

void Settings::Init() {
  // The toggle shows on only when both switch and level allow sound: Music 1 with MusicVal 0 is
  // shown as off.
  const bool musicOn = SettingsStore::GetInt("Music", 1) == 1 && SettingsStore::GetFloat("MusicVal", 1.0f) > 0;
  const bool soundOn = SettingsStore::GetInt("Sounds", 1) == 1 && SettingsStore::GetFloat("SoundsVal", 1.0f) > 0;
  if (bg_music) bg_music->volume = musicOn ? 1.0f : 0.0f;
  const int quality = SettingsStore::GetInt("Quality", 1);
  if (ScreenSettings::QualityLevel() != quality) ScreenSettings::SetQualityLevel(quality);
  ShowChoice(qualitys, quality);
  ShowChoice(resolutions, SettingsStore::GetInt("Resolutions", 1));
  // Shown as stored, without raising the handlers.
  if (shadow) shadow->SetIsOnWithoutNotify(SettingsStore::GetInt("Shadows", 1) == 1);
  if (sound) sound->SetIsOnWithoutNotify(soundOn);
  if (notif) notif->SetIsOnWithoutNotify(SettingsStore::GetInt("Notif", 1) == 1);
  if (music) music->SetIsOnWithoutNotify(musicOn);
  // Runs last so that the stored level replaces the plain 1 or 0 given to the music above.
  if (BGSoundControll::instance) BGSoundControll::SetupVolume();
}

void Settings::Sounds(bool on) {
  SettingsStore::SetInt("Sounds", on ? 1 : 0);
  // Both keys are written because SoundVolume reads both. Switching on sets the level to full,
  // replacing any partial level stored before.
  SettingsStore::SetFloat("SoundsVal", on ? 1.0f : 0.0f);
  if (BGSoundControll::instance) BGSoundControll::SetupVolume();
  SettingsStore::Save();
}

void Settings::Music(bool on) {
  SettingsStore::SetInt("Music", on ? 1 : 0);
  SettingsStore::SetFloat("MusicVal", on ? 1.0f : 0.0f);
  // Covers the case without a BGSoundControll; with one, SetupVolume arrives at the same volume
  // from the store.
  if (bg_music) bg_music->volume = on ? 1.0f : 0.0f;
  if (BGSoundControll::instance) BGSoundControll::SetupVolume();
  SettingsStore::Save();
}

void Settings::Notif(bool on) {
  SettingsStore::SetInt("Notif", on ? 1 : 0);
  SettingsStore::Save();
}

void Settings::Quality(int level) {
  SettingsStore::SetInt("Quality", level);
  SettingsStore::Save();
  ScreenSettings::SetQualityLevel(level);
  ShowChoice(qualitys, level);
}

void Settings::Resolutions(int step) {
  SettingsStore::SetInt("Resolutions", step);
  SettingsStore::Save();
  ShowChoice(resolutions, step);
  // Without a controller the choice is still stored, and ResolutionController::Awake picks it up
  // later.
  if (ResolutionController::instance) ResolutionController::instance->SetRes(step);
}

// --- screen resolution ---

ResolutionController::~ResolutionController() {
  if (instance.Get() == this) instance.Reset();
}

void ResolutionController::Awake() {
  // The first controller survives scene changes, so a later copy removes itself. Its destructor
  // leaves instance alone because that points to the first.
  if (instance && instance.Get() != this) {
    Object::Destroy(this);
    return;
  }
  instance = this;
  Object::DontDestroyOnLoad(gameObject);
  // The native size is kept as the base for every step, so repeated changes do not shrink an
  // already reduced size.
  w = ScreenSettings::NativeWidth();
  h = ScreenSettings::NativeHeight();
  SetRes(SettingsStore::GetInt("Resolutions", 1));
}

void ResolutionController::SetRes(int step) {
  // Any step other than 0 or 1 means full size. At step 0 a 1920 by 1081 screen becomes 960 by
  // 540, with the half pixel dropped.
  const float k = step == 0 ? 0.5f : step == 1 ? 0.7f : 1.0f;
  // Truncated towards zero, as the screen takes whole pixels.
  ScreenSettings::SetResolution(static_cast<int>(static_cast<float>(w) * k), static_cast<int>(static_cast<float>(h) * k), true);
}
