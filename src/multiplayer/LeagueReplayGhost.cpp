/*
 * Fills a name label and avatar image from the rival that the league controller holds. Setup runs
 * from Start, hides both widgets first and shows each again only once it has content, so an early
 * return leaves nothing stale on screen.
 */
#include "multiplayer/LeagueReplayGhost.h"

#include "core/AllData.h"
#include "core/AvatarData.h"
#include "multiplayer/LeagueController.h"
#include "platform/ui.h"

void LeagueReplayGhost::Describe(FieldVisitor& f) {
  f("avatar", avatar);
  f("displayName", displayName);
}

void LeagueReplayGhost::Start() { Setup(); }

void LeagueReplayGhost::Setup() {
  if (avatar) avatar->gameObject->SetActive(false);
  if (displayName) displayName->gameObject->SetActive(false);
  LeagueController* league = LeagueController::instance;
  if (league == nullptr || !league->isRatingGame || !league->playerInfoReplay) return;
  if (displayName) {
    displayName->text = LeagueController::PlainName(league->playerInfoReplay->DisplayName);
    displayName->gameObject->SetActive(true);
  }
  // The rival's own avatar, read from their profile, stays; a drawn one only without it.
  if (!league->playerAvatar && AllData::Instance != nullptr) league->playerAvatar = AllData::Instance->GetAvatarRandom();
  // A drawn avatar is stored in the league controller, so running Setup again shows the same one.
  if (avatar && league->playerAvatar) {
    avatar->sprite = league->playerAvatar->GetIcon();
    avatar->gameObject->SetActive(true);
  }
}

DUSTLINE_COMPONENT(LeagueReplayGhost)
