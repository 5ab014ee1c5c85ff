#pragma once
// The device settings and the sounds that follow them: a scene's background
// music controller (BGSoundControll), the settings window (Settings) and the
// screen resolution service (ResolutionController). Every setting lives in the
// settings store: "Music", "MusicVal", "Sounds", "SoundsVal", "Notif",
// "Quality", "Resolutions", "Shadows".

#include "platform/engine.h"

#include <array>
#include <string>

class AudioSource;
class Image;
class Toggle;

class BGSoundControll : public Component {
 public:
  static inline Ref<BGSoundControll> instance;
  Ref<AudioSource> bg_music;  // this object's when unset

  ~BGSoundControll() override;
  void Describe(FieldVisitor& f) override;
  void Start() override;
  // Applies the stored sound and music settings to the music, the interface sounds and the car.
  static void SetupVolume();
  // The sound volume v ("SoundsVal", 0 while "Sounds" is 0) and the music volume m.
  static float SoundVolume();
  static float MusicVolume();
};

class Settings : public Component {
 public:
  static inline Ref<Settings> instance;

  std::string noActive = "btn_noActive", Active = "btn_Active";  // the buttons' pictures
  std::array<Ref<Image>, 3> qualitys, resolutions;
  Ref<Toggle> shadow, notif, sound, music;
  Ref<AudioSource> bg_music;

  Settings();
  ~Settings() override;
  void Describe(FieldVisitor& f) override;
  void Start() override;
  void Init();
  void Sounds(bool on);
  void Music(bool on);
  void Notif(bool on);
  void Quality(int level);
  void Resolutions(int step);
  void Shadows(bool) {}  // shown only

 private:
  void ShowChoice(const std::array<Ref<Image>, 3>& buttons, int chosen);
};

class ResolutionController : public Component {
 public:
  static inline Ref<ResolutionController> instance;
  int h = 0, w = 0;  // the native size

  ~ResolutionController() override;
  void Awake() override;
  void SetRes(int step);
};
