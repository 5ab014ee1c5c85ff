/*
 * Downloads the banner picture at start and switches the image to its sprite name once the pixels
 * are stored. An empty address starts no download.
 */
#include "garage/LoadImage.h"

#include "platform/image_download.h"
#include "platform/log.h"

DUSTLINE_COMPONENT(LoadImage)

void LoadImage::Describe(FieldVisitor& f) {
  f("url", url);
  f("img", img);
  f("loadedSprite", loadedSprite);
}

void LoadImage::Start() {
  if (url.empty()) return;
  ImageDownload::Get(
      url, kMaxBytes,
      [self = Ref<LoadImage>(this)](const ScreenImage& picture) {
        // The answer can come after the component is gone; the captured Ref is tested before its
        // fields are touched.
        if (!self) return;
        self->texture = picture;
        self->loaded = true;
        if (self->img) self->img->sprite = self->loadedSprite;
      },
      [self = Ref<LoadImage>(this)](const ServiceError& error) {
        Log::Info("LoadImage: no banner from {} ({}); the placeholder stays", self ? self->url : "", error.message);
      });
}
