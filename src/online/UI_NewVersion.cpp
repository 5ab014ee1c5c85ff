/*
 * Each enable hides the content and asks for the picture; either answer ends in Setup, which
 * reveals the content and fills in the text.
 */
#include "online/UI_NewVersion.h"

#include "core/stores/SettingsStore.h"
#include "online/PlayfabController.h"
#include "platform/image_download.h"
#include "platform/log.h"

DUSTLINE_COMPONENT(UI_NewVersion)
DUSTLINE_METHOD(UI_NewVersion, Click)

void UI_NewVersion::Describe(FieldVisitor& f) {
  f("go", go);
  f("img", img);
  f("txt", txt);
  f("url_Android", url_Android);
  f("url_IOS", url_IOS);
}

void UI_NewVersion::OnEnable() {
  if (go) go->SetActive(false);
  const std::string address = PlayfabController::instance ? PlayfabController::instance->newVersion_ImageURL : "";
  // Both callbacks carry this number and give up once it is outdated. If the window is enabled
  // twice, showing is 2 while the first answer still holds 1, so a late picture cannot replace the
  // newer one.
  const int mine = ++showing;
  ++downloads;
  ImageDownload::Get(
      address, kMaxImageBytes,
      [self = Ref<UI_NewVersion>(this), mine](const ScreenImage& picture) {
        if (!self || self->showing != mine) return;
        self->texture = picture;
        self->pivot = Vector2(0, 0);
        if (self->img) self->img->sprite = "newVersion";
        self->Setup();
      },
      [self = Ref<UI_NewVersion>(this), mine](const ServiceError& error) {
        // No picture: the notice still tells its news.
        Log::Info("UI_NewVersion: no picture ({}); the text alone", error.message);
        if (self && self->showing == mine) self->Setup();
      });
}

void UI_NewVersion::Setup() {
  if (go) go->SetActive(true);
  const PlayfabController* account = PlayfabController::instance;
  if (!txt || account == nullptr) return;
  const std::string lang = SettingsStore::GetString("lang", "en");
  // A language other than these two leaves the text as it was.
  if (lang == "en") txt->text = account->newVersion_DescENG;
  else if (lang == "ru") txt->text = account->newVersion_DescRU;
}

void UI_NewVersion::Click() { Device::OpenURL(url_Android); }
