/*
 * Fills the season-end popup from the league controller: RewardLeague supplies name and icon, the
 * previous season's place goes into a localised sentence, and the embedded row receives the reward
 * for that place.
 */
#include "multiplayer/UI_LeagueReward.h"

#include "core/Localisation.h"
#include "multiplayer/LeagueController.h"
#include "multiplayer/UI_LeagueItem.h"
#include "platform/log.h"
#include "platform/ui.h"

void UI_LeagueReward::Describe(FieldVisitor& f) {
  f("img_Icon", img_Icon);
  f("txt_Name", txt_Name);
  f("txt_Place", txt_Place);
  f("reward", reward);
}

std::string UI_LeagueReward::PlaceText(const std::string& text, int place) {
  std::string out;
  for (char c : text) {
    // There is no escape for the sign: with place 7, "%%" becomes "77".
    if (c == '%') {
      out += std::to_string(place);
    } else {
      out += c;
    }
  }
  return out;
}

void UI_LeagueReward::Setup() {
  LeagueController* league = LeagueController::instance;
  if (league == nullptr) {
    Log::Debug("UI_LeagueReward: no league service; nothing to show");
    return;
  }
  const auto paid = league->RewardLeague();
  if (txt_Name) txt_Name->text = paid ? paid->name : "";
  if (img_Icon) img_Icon->sprite = paid ? paid->icon : "";
  // The stored place counts from zero; adding one serves both the text and the reward lookup.
  const int place = league->myPlaceForPrevSeason + 1;
  const std::string text =
      Localisation::instance ? Localisation::instance->GetText("League_endPosition") : "League_endPosition";
  if (txt_Place) txt_Place->text = PlaceText(text, place);
  // An empty reward list passes null, which the row accepts and ignores.
  if (reward && paid) reward->Setup(paid->rewards.empty() ? nullptr : paid->GetRewardForPlace(place));
}

DUSTLINE_COMPONENT(UI_LeagueReward)
