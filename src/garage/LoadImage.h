#pragma once
// The settings window's banner: a picture downloaded once from the designer's
// address (https, or http on this machine; a PNG of at most 2 MB). Anything
// else (no answer, an error page, too large, not a picture) keeps the
// placeholder and is logged.

#include "platform/device.h"
#include "platform/engine.h"
#include "platform/ui.h"

class LoadImage : public Component {
 public:
  static constexpr size_t kMaxBytes = 2u << 20;
  std::string url;
  Ref<Image> img;
  std::string loadedSprite = "banner";  // the sprite name the picture is shown under
  ScreenImage texture;                   // the downloaded pixels, once shown
  bool loaded = false;

  void Start() override;
  void Describe(FieldVisitor& f) override;
};
