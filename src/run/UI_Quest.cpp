/*
 * Fills a quest window from a location's data and handles its confirmation. Setup writes the texts
 * and rewards, then picks the state panels from isFinished and isStartWindow; a finished result
 * also saves a flag in ProgressStore. Click_Continue runs separately and sets isTime on the
 * LevelController.
 */
#include "run/UI_Quest.h"

#include "career/LocationData.h"
#include "core/Localisation.h"
#include "core/stores/ProgressStore.h"
#include "run/LevelController.h"

DUSTLINE_COMPONENT(UI_Quest)
DUSTLINE_METHOD(UI_Quest, Click_Continue)

UI_Quest::UI_Quest() { RegisterMethod("Click_Continue", [this] { Click_Continue(); }); }

void UI_Quest::Describe(FieldVisitor& f) {
  f("img", img);
  f("txt_desc", txt_desc);
  f("txt_exp", txt_exp);
  f("txt_money", txt_money);
  f("go_Finished", go_Finished);
  f("go_Failed", go_Failed);
  f("go_notHaveQuest", go_notHaveQuest);
}

std::string UI_Quest::DescriptionText(const std::string& localised, int target) {
  const size_t first = localised.find('%');
  // "Jump % times" with 5 becomes "Jump 5 times"; a text with no % or more than one is returned
  // unchanged.
  if (first == std::string::npos || localised.find('%', first + 1) != std::string::npos) return localised;
  return localised.substr(0, first) + std::to_string(target) + localised.substr(first + 1);
}

void UI_Quest::Setup(const LocationData& location, bool isFinished, bool isStartWindow) {
  const std::string localised =
      Localisation::instance ? Localisation::instance->GetText(location.quest_Desc) : location.quest_Desc;
  if (txt_desc) {
    txt_desc->text = DescriptionText(localised, location.quest_ValMax);
    txt_desc->gameObject->SetActive(true);
  }
  if (img) img->sprite = location.quest_Img;
  if (txt_exp) txt_exp->text = std::to_string(location.quest_Exp);
  if (txt_money) txt_money->text = std::to_string(location.quest_Money);

  // With a go_notHaveQuest panel, go_Failed is on for a start window or an unfinished quest;
  // without one, only for an unfinished result.
  const bool failed = go_notHaveQuest ? (isStartWindow || !isFinished) : (!isFinished && !isStartWindow);
  // Must be hidden here, since Update switches go_Failed off while both are active.
  if (go_notHaveQuest) go_notHaveQuest->SetActive(false);
  if (go_Failed) go_Failed->SetActive(failed);

  const bool done = isFinished && !isStartWindow;
  if (go_Finished) go_Finished->SetActive(done);
  if (done) {
    ProgressStore::SetBool("SuccessRace", true);
    ProgressStore::Save();
  }
}

void UI_Quest::Update() {
  // A location without a quest keeps its designer-shown "no quest" panel.
  if (go_Failed && go_notHaveQuest && go_Failed->ActiveSelf() && go_notHaveQuest->ActiveSelf()) {
    go_Failed->SetActive(false);
  }
}

void UI_Quest::Click_Continue() {
  if (!isStart) return;
  isStart = false;
  if (LevelController::instance) LevelController::instance->isTime = true;
}
