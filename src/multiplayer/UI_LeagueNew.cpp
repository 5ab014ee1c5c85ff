/*
 * Copies the name and icon of the league controller's newLeague into the popup's widgets, each of
 * which may be left unassigned.
 */
#include "multiplayer/UI_LeagueNew.h"

#include "multiplayer/LeagueController.h"
#include "platform/ui.h"

void UI_LeagueNew::Describe(FieldVisitor& f) {
  f("img_Icon", img_Icon);
  f("txt_Name", txt_Name);
}

void UI_LeagueNew::Setup() {
  LeagueController* league = LeagueController::instance;
  if (league == nullptr || !league->newLeague) return;
  if (txt_Name) txt_Name->text = league->newLeague->name;
  if (img_Icon) img_Icon->sprite = league->newLeague->icon;
}

DUSTLINE_COMPONENT(UI_LeagueNew)
