/*
 * Keeps a label over a ghost car hidden until Setup gives it a name, then keeps it visible. Setup
 * fills in the filtered name and, when a league controller exists, an avatar; from then on
 * isSetuped lets Update switch the label back on whenever one of its parts is inactive.
 */
#include "run/GhostView.h"

#include "core/AvatarData.h"
#include "multiplayer/LeagueController.h"
#include "platform/engine.h"
#include "platform/ui.h"

DUSTLINE_COMPONENT(GhostView)

void GhostView::Describe(FieldVisitor& f) {
  f("icon", icon);
  f("playerName", playerName);
}

void GhostView::Show(bool shown) {
  if (icon) icon->gameObject->SetActive(shown);
  if (playerName) playerName->gameObject->SetActive(shown);
}

void GhostView::Start() { Show(false); }

void GhostView::Update() {
  if (!isSetuped) return;
  // A Start that runs after Setup hides the label again; this check brings it back on the next
  // Update.
  const bool hidden = (icon && !icon->gameObject->ActiveSelf()) || (playerName && !playerName->gameObject->ActiveSelf());
  if (hidden) Show(true);
}

void GhostView::Setup(const std::string& name) {
  isSetuped = true;
  Show(true);
  if (playerName) playerName->text = PlainName(name);
  if (icon && LeagueController::instance) {
    // The rival's own avatar when their profile gave one; a drawn one otherwise.
    LeagueController* league = LeagueController::instance;
    auto avatar = league->playerAvatar ? league->playerAvatar : league->GetRandomAvatar();
    if (avatar) icon->sprite = avatar->GetIcon();
  }
}

std::string GhostView::PlainName(const std::string& name) {
  std::string out;
  size_t characters = 0;
  for (size_t i = 0; i < name.size() && characters < kMaxNameCharacters;) {
    const auto c = static_cast<unsigned char>(name[i]);
    // The top bits of the lead byte give the length: 0xD0 >> 5 is 6, so two bytes; a stray 0x80
    // matches no pattern and gives 0.
    size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > name.size()) {  // not UTF-8: skipped
      ++i;
      continue;
    }
    bool whole = true;
    for (size_t k = 1; k < length; ++k) whole = whole && (static_cast<unsigned char>(name[i + k]) >> 6) == 0x2;
    if (!whole) {
      // Just the lead byte is skipped, so in C3 41 the 'A' survives.
      ++i;
      continue;
    }
    if (length == 1 && (c < 0x20 || c == 0x7F)) {  // control characters
      ++i;
      continue;
    }
    out.append(name, i, length);
    i += length;
    ++characters;
  }
  return out;
}
