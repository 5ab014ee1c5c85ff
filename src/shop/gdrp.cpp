/*
 * Opens the consent window by the stored answer and handles its buttons, which reach these methods
 * through the names registered in the constructor. Agreeing saves the answer before anything else,
 * then tells the advert network and ends with an advert request. Declining stores nothing, so the
 * question returns at the next start.
 */
#include "shop/gdrp.h"

#include "core/stores/SettingsStore.h"
#include "platform/ads.h"
#include "platform/device.h"
#include "shop/admanager.h"

gdrp::gdrp() {
  RegisterMethod("Agree", [this] { Agree(); });
  RegisterMethod("DisAgree", [this] { DisAgree(); });
  RegisterMethod("PP", [this] { PP(); });
  RegisterMethod("Term", [this] { Term(); });
  RegisterMethod("Showad", [this] { Showad(); });
  RegisterMethod("Back", [this] { Back(); });
  RegisterMethod("Quit", [this] { Quit(); });
}

void gdrp::Describe(FieldVisitor& f) {
  f("win", win);
  f("exit", exit);
  f("privacyAddress", privacyAddress);
  f("termsAddress", termsAddress);
}

void gdrp::Start() {
  // Any stored value but 1 (none, 0, or an old 2) asks again.
  if (win) win->SetActive(SettingsStore::GetInt("agree_new", 0) != 1);
}

void gdrp::Agree() {
  SettingsStore::SetInt("agree_new", 1);
  SettingsStore::Save();
  if (Ads::IsInstalled()) Ads::Get().SetConsent(true);
  if (win) win->SetActive(false);
  // The exit panel may still be open if the player declined first.
  if (exit) exit->SetActive(false);
  // Comes after SetConsent, so the network knows the answer before this advert is requested.
  Showad();
}

void gdrp::DisAgree() {
  if (exit) exit->SetActive(true);
}

void gdrp::PP() { Device::OpenURL(privacyAddress); }

void gdrp::Term() { Device::OpenURL(termsAddress); }

void gdrp::Showad() {
  if (admanager::instance != nullptr) admanager::instance->ShowGenericVideoAd();
}

void gdrp::Back() {
  if (exit) exit->SetActive(false);
}

void gdrp::Quit() { Device::Quit(); }

DUSTLINE_COMPONENT(gdrp)
