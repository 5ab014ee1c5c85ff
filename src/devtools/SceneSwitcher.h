#pragma once
// The developer's scene picker, drawn each frame through DevGui: a toggle for
// additive loading, a button opening the list of scenes, one row per scene.
// This game lists no scenes, so it shows only its notice.

#include "devtools/DevGui.h"
#include "platform/engine.h"

class SceneSwitcher : public Component {
 public:
  static constexpr const char* kNotice = "Add scenes to the build settings to enable the scene switcher!";
  bool mChkAdditive = false;
  Vector2 sv{0, 0};
  DevRect mDropdownRect;
  std::vector<std::string> mItems;
  bool mShow = false;

  int CurrentLevel() const;
  void SetCurrentLevel(int index);
  void getScenes();
  void onSelect(int index) { SetCurrentLevel(index); }
  // One interface pass.
  void OnGUI();
  void Update() override;

 private:
  bool drawn = false;
};
