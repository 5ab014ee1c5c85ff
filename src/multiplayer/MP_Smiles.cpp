/*
 * Shows one emoji at a time on the car and hides it through a delayed call. Setup swaps the
 * pictures, while ViewSmile selects by object name and passes the emoji on to the race screen.
 */
#include "multiplayer/MP_Smiles.h"

#include "core/EmojiData.h"
#include "multiplayer/MP_UI.h"
#include "platform/log.h"
#include "platform/render.h"

MP_Smiles::MP_Smiles() { RegisterMethod("HideAll", [this] { HideAll(); }); }

void MP_Smiles::Describe(FieldVisitor& f) { f("smiles", smiles); }

void MP_Smiles::Start() { HideAll(); }

void MP_Smiles::Setup(const EmojiData& set) {
  if (set.emojis.size() != smiles.size())
    Log::Warning("MP_Smiles: emoji set \"{}\" has {} pictures for {} emojis on the car", set.displayName,
                 set.emojis.size(), smiles.size());
  for (size_t i = 0; i < smiles.size() && i < set.emojis.size(); ++i)
    if (smiles[i]) smiles[i]->GetMaterial().SetTexture("_MainTex", set.emojis[i]);
}

void MP_Smiles::ViewSmile(const std::string& smileID, bool isOur) {
  // Drops the hide still pending from the previous emoji; otherwise one sent 2 s after another
  // would vanish after 1 s.
  CancelInvoke("HideAll");
  for (const auto& smile : smiles)
    if (smile) smile->gameObject->SetActive(smile->gameObject->name == smileID);
  Invoke("HideAll", 3);
  if (MP_UI::instance) MP_UI::instance->ViewSmile(isOur, smileID);
}

void MP_Smiles::HideAll() {
  for (const auto& smile : smiles)
    if (smile) smile->gameObject->SetActive(false);
}

DUSTLINE_COMPONENT(MP_Smiles)
