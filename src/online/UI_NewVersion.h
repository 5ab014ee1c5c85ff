#pragma once
// The garage's new-version window: the backend's notice picture, its text in
// the player's language and a button to the store page. The picture comes only
// from an https address (http only on this machine), as a PNG of at most 2 MiB;
// without it the window shows its text alone.

#include "platform/device.h"
#include "platform/engine.h"
#include "platform/ui.h"

#include <string>

class UI_NewVersion : public Component {
 public:
  void Describe(FieldVisitor& f) override;
  // Each showing hides the content and fetches the picture again.
  void OnEnable() override;

  Ref<GameObject> go;  // the content, shown once the picture is in place (or failed)
  Ref<Image> img;
  Ref<Text> txt;
  std::string url_Android = "https://example.com/dustline/android";
  std::string url_IOS;

  // The downloaded picture and its sprite's pivot (lower left).
  ScreenImage texture;
  Vector2 pivot{0, 0};
  int downloads = 0;  // pictures asked for, for tests

  void Setup();
  void Click();
  static constexpr size_t kMaxImageBytes = size_t(2) << 20;

 private:
  int showing = 0;  // which showing an answer belongs to
};
