// The end-of-run side of the level's screens: the result screen, its advert
// offers, the quest, medals and best-time windows and the ways to leave.

#include "run/UI_Controller.h"

#include "career/TutorialController.h"
#include "career/LocationData.h"
#include "career/LocationInfo.h"
#include "career/LocationsController.h"
#include "core/AllData.h"
#include "core/CarsList.h"
#include "core/Localisation.h"
#include "core/stores/ProgressStore.h"
#include "garage/CarRepairController.h"
#include "online/ABController.h"
#include "online/AnalyticEvents.h"
#include "online/PlayfabController.h"
#include "rewards/AchievementSet.h"
#include "rewards/UI_Roulette.h"
#include "run/BonusController.h"
#include "run/CameraController.h"
#include "run/GenarationLevel.h"
#include "run/GenerateController.h"
#include "run/GenerationOldLevel.h"
#include "run/LevelController.h"
#include "run/PedalButton.h"
#include "run/TrickDetect.h"
#include "run/UI_BestTime.h"
#include "run/UI_Medals.h"
#include "run/UI_Quest.h"
#include "run/VehicleRules.h"
#include "shop/RewardWorking.h"

#include <climits>
#include <cmath>

namespace {

// x2() and Click_LastCP() both subscribe to the same AdsFinished event. A handler is identified by
// its owner and one of these keys, so Contains, Add and Remove for one offer must all use the same
// key.
constexpr const char* kX2Key = "GetX2Reward";
constexpr const char* kLastCPKey = "LastCP";

// Null means the run has no current location. Callers use that to skip quest, advert and analytics
// steps. The pointer is borrowed from locationCurr, so fetch it again rather than keeping it.
const LocationData* CurrentLocation() {
  LocationsController* lc = LocationsController::instance;
  if (lc == nullptr || !lc->locationCurr) return nullptr;
  return lc->locationCurr->locationData.get();
}

// An unassigned reference is ignored, so a scene that lacks one of these widgets still runs the
// whole sequence.
void Show(const Ref<GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

// The sum is taken in 64 bits and then pinned to the int range, so a huge reward stops at the
// limit instead of wrapping negative. For example, INT_MAX - 10 plus 50 gives INT_MAX.
int AddClamped(int a, int64_t b) {
  const int64_t s = static_cast<int64_t>(a) + b;
  return s > INT_MAX ? INT_MAX : (s < INT_MIN ? INT_MIN : static_cast<int>(s));
}

// Without a localisation service the key itself becomes the visible text.
std::string Localised(const std::string& key) {
  return Localisation::instance ? Localisation::instance->GetText(key) : key;
}

}  // namespace

// Formats with four decimals, then strips zeros from the right. 12.5 becomes "12.5000" and then
// "12.5", while 150 becomes "150.0000", "150." and then "150". The loop stops at the point, so
// zeros of the whole part survive. NaN and infinity are written as "0".
std::string UI_Controller::FloatText(float v) {
  if (!std::isfinite(v)) return "0";
  std::string s = fmt::format("{:.4f}", v);
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  // A tiny negative such as -0.00001 rounds to "-0.0000" and is stripped to "-0", which would look
  // odd on the screen.
  return s == "-0" ? "0" : s;
}

// The key is stored before the labels are checked, so whyEndKey is right even when the two labels
// are not assigned. The labels are written as a pair or not at all.
void UI_Controller::SetWhyEnd(const std::string& key) {
  whyEndKey = key;
  if (whyEnd.size() < 2 || !whyEnd[0] || !whyEnd[1]) return;
  const std::string text = Localised(key);
  whyEnd[0]->text = text;
  whyEnd[1]->text = text;
}

// Resets the on-screen buttons first and then the car's own pedal state, so input held at the
// moment of the ending is cleared on both sides.
void UI_Controller::ZeroPedals() {
  for (PedalButton* pedal : Object::FindObjectsOfType<PedalButton>(true)) pedal->ResetPedal();
  if (VehicleRules* car = VehicleRules::instance) car->HoldPedals();
}

// Only writes text and pays nothing. The amounts come from the undoubled Original and BonusFinish
// fields and are multiplied here, so isDoubled has to be up to date before the call.
void UI_Controller::RefreshResultTexts() {
  const LevelController* level = LevelController::instance;
  if (level == nullptr) return;
  const int k = isDoubled ? 2 : 1;
  // Widened before multiplying: 1,500,000,000 doubled is 3,000,000,000, which does not fit an int.
  auto times = [k](int v) { return static_cast<int64_t>(v) * k; };
  if (sumDist) sumDist->text = level->sumDist;
  if (curResult) curResult->text = level->curResult;
  if (curRecord) curRecord->text = level->curRecord;
  if (reward) reward->text = fmt::format("{}", times(level->rewardMoneyOriginal));
  if (rewardExp) rewardExp->text = fmt::format("{}", times(level->rewardExpOriginal));
  if (bonusFinishMoney) bonusFinishMoney->text = fmt::format("{}", times(level->rewardMoneyBonusFinish));
  if (bonusFinishExp) bonusFinishExp->text = fmt::format("{}", times(level->rewardExpBonusFinish));
}

// --- ending ---

void UI_Controller::EndFuel(bool finish) { EndFuel(finish, finish ? RunEnd::EndOfTrack : RunEnd::NoFuel); }

// Works without a run controller too; then only the screen part runs. With one, TryEndRun must
// accept the ending before anything is shown or recorded.
void UI_Controller::EndFuel(bool finish, RunEnd why) {
  CloseWinch();
  if (LevelController* level = LevelController::instance) {
    // The run controller claims the ending and keeps its bookkeeping; a second
    // ending of the same attempt does nothing.
    if (!level->TryEndRun(why)) return;
    level->EndFuel(finish);
  }
  // The flag is read again here because the result may already be open by this point, and opening
  // it twice would restart its panels.
  if (!endGame) EndGame(finish);
  // Has to follow EndGame, which writes the run controller's own reason into the same labels.
  SetWhyEnd("endFuel");
  ZeroPedals();
}

// Can be called repeatedly: it waits for resultShown, and once EndGame has set endGame it does
// nothing until Restart or LastCP clears that flag.
void UI_Controller::FollowRun() {
  LevelController* level = LevelController::instance;
  if (level == nullptr || endGame || !level->resultShown) return;
  // These three endings open the finished form of the result. Any other ending opens the failed
  // form, with the explosion and the checkpoint offer.
  const bool finished = level->runEnd == RunEnd::Finish || level->runEnd == RunEnd::EndOfTrack ||
                        level->runEnd == RunEnd::Distance;
  EndGame(finished);
  // A location run that reached the end of its track was recorded by the
  // location timer, whose finish asks for the end-of-location interstitial;
  // asking here as well keeps it to one request per scene either way.
  if (finished && CurrentLocation() != nullptr) ShowAds();
}

void UI_Controller::ShowFinish() {
  // The finish: banner first, then the quest panel and the medals behind it.
  LevelController* level = LevelController::instance;
  ShowFinishWindow(1.0f);
  // With endgame true only the result's quest panel is filled and the separate quest window stays
  // as it is. A quest that is not finished is still shown, but adds no reward.
  if (const LocationData* location = CurrentLocation(); location != nullptr && location->quest_Type != QuestType::None) {
    OpenQuestWindow(location, level != nullptr && level->isFinishQuest, true, true);
    if (level != nullptr && level->isFinishQuest) Show(go_QuestFinished, true);
  }
  if (AllData::Instance && AllData::Instance->IsHasMedalFinished()) OpenMedalsWindow();
}

void UI_Controller::EndGame(bool finish) {
  // A second call for the same ending shows the screen again but pays nothing twice.
  const bool alreadyEnded = endGame;
  // These two effects are applied here only when no run controller exists.
  if (LevelController::instance == nullptr) {
    if (AchievementSet::instance != nullptr) AchievementSet::instance->FistBlood();
    if (VehicleRules::instance) VehicleRules::instance->SetHandbrake(1);
  }
  CloseWinch();
  // A new result starts undoubled. This must come before RefreshResultTexts, or the amounts would
  // be shown times two.
  isDoubled = false;
  RewardWorking* ads = RewardWorking::instance;
  // Asked once and used for the whole method, so the offers shown together agree with each other.
  const bool ready = ads != nullptr && ads->GetReadyAds();
  if (finish) {
    Show(HUD, false);
    Show(result, true);
    Show(textDoubled, false);
    Show(btnX2, false);
    Show(btnCheck, false);
    Show(win_GoCheckPoint, false);
  } else {
    // Only a failed run gets the explosion. An empty template means none is wanted, and the
    // spawned object is removed after two seconds.
    if (!exp.empty() && VehicleRules::instance) {
      const Vector3 at = VehicleRules::instance->transform->Position();
      if (GameObject* boom = Object::Instantiate(exp, at, Quaternion::Identity())) Object::Destroy(boom, 2.0f);
    }
    Show(HUD, false);
    Show(result, true);
    if (ready) {
      Show(btnX2, true);
      Show(win_GoCheckPoint, true);
    } else {
      Show(textDoubled, false);
      Show(btnX2, false);
      Show(btnCheck, false);
      Show(win_GoCheckPoint, false);
    }
  }
  OpenAnimResult(true);
  // These two calls have the last word on the doubled-reward widgets, for finished and failed runs
  // alike. The values set in the branches above are overwritten, so a change to when the offer
  // appears belongs here.
  Show(textDoubled, ready);
  Show(btnX2, ready);
  ZeroPedals();
  ShowBestTricks();
  // Nothing on the track changes the outcome once the result is up.
  endGame = true;
  // An empty reason leaves the labels untouched, so a text set earlier stays.
  if (LevelController* level = LevelController::instance; level != nullptr && !level->whyEnd.empty()) {
    SetWhyEnd(level->whyEnd);
  }
  RefreshResultTexts();
  // Whoever opens the result of a finish (the run controller or FollowRun), the banner, quest panel and medals come with it.
  if (LevelController* level = LevelController::instance; !alreadyEnded && finish && level != nullptr &&
                                                    level->runEnd == RunEnd::Finish) {
    // Must stay last: ShowFinish hides the result opened above behind the banner and adds quest
    // and medal rewards to the totals. Those additions are not idempotent, which is why a repeated
    // EndGame must not get here.
    ShowFinish();
  }
}

// Fills three fixed slots in the order the detector returns. With two tricks, the first two groups
// are shown and the third is switched off, so nothing remains from an earlier attempt.
void UI_Controller::ShowBestTricks() {
  std::vector<Trick*> best;
  if (TrickDetect* d = TrickDetect::instance) best = d->GetBestTricks();
  const Ref<GameObject>* groups[] = {&trick_1_GO, &trick_2_GO, &trick_3_GO};
  const Ref<Text>* names[] = {&trick_1_Name, &trick_2_Name, &trick_3_Name};
  const Ref<Text>* values[] = {&trick_1_Val, &trick_2_Val, &trick_3_Val};
  for (size_t k = 0; k < 3; ++k) {
    Trick* t = k < best.size() ? best[k] : nullptr;
    Show(*groups[k], t != nullptr);
    if (t == nullptr) continue;
    if (*names[k]) (*names[k])->text = t->GetTypeAsString();
    if (*values[k]) (*values[k])->text = FloatText(t->statResultReward);
  }
}

// Hides the result while the banner is up; CloseFinishWindow brings it back. The timer and the
// flag are set together, and the given time replaces the field's initial 3.5 seconds.
void UI_Controller::ShowFinishWindow(float seconds) {
  Show(result, false);
  Show(win_finish, true);
  if (CameraController* cam = CameraController::instance; cam != nullptr && cam->finishParticles) {
    cam->finishParticles->SetActive(true);
  }
  timerFinishWindow = seconds;
  showFinishWin = true;
}

void UI_Controller::CloseFinishWindow() {
  if (CameraController* cam = CameraController::instance; cam != nullptr && cam->finishParticles) {
    cam->finishParticles->SetActive(false);
  }
  Show(result, false);
  Show(win_finish, false);
  Show(result, true);
  OpenAnimResult(true);
  // Readiness is asked again because it may have changed while the banner was showing. A reward
  // already doubled on this result is not offered a second time.
  const bool ready = RewardWorking::instance != nullptr && RewardWorking::instance->GetReadyAds();
  Show(textDoubled, ready && !isDoubled);
  Show(btnX2, ready && !isDoubled);
}

// Empty slots in the list are skipped, so the panels can be assigned sparsely.
void UI_Controller::OpenAnimResult(bool open) {
  for (const auto& panel : winAnim) {
    if (!panel) continue;
    if (open) panel->Open();
    else panel->Close();
  }
}

// --- quest, medals and best time ---

void UI_Controller::OpenQuestWindow(const LocationData* location, bool isFinished, bool isStart, bool endgame) {
  auto tf = [](bool b) { return b ? "True" : "False"; };
  Log::Error("OpenQuestWindow: {}, {}, {}", tf(isFinished), tf(isStart), tf(endgame));
  if (location == nullptr) return;
  UI_Quest* startWindow = win_Quest ? win_Quest->GetComponent<UI_Quest>() : nullptr;
  UI_Quest* resultPanel = win_Quest2 ? win_Quest2->GetComponent<UI_Quest>() : nullptr;
  // At the end of a run only the panel inside the result is set up. Otherwise the quest window is
  // opened and both panels get the same data.
  if (endgame) {
    if (resultPanel != nullptr) resultPanel->Setup(*location, isFinished, false);
  } else {
    Show(win_Quest, true);
    if (startWindow != nullptr) startWindow->Setup(*location, isFinished, isStart);
    if (resultPanel != nullptr) resultPanel->Setup(*location, isFinished, isStart);
  }
  // Everything below adds reward, and nothing here remembers that it was added. Call this with
  // isFinished true only once per attempt.
  if (!isFinished) return;
  LevelController* level = LevelController::instance;
  if (level == nullptr) return;
  // The active "Money" bonus doubles by running the loop twice, and it doubles experience as well
  // as money. A quest worth 500 adds 1000 to the reward and sends two analytics entries of 500
  // each.
  const int rounds = BonusController::IsBonus("Money") ? 2 : 1;
  for (int i = 0; i < rounds; ++i) {
    level->reward = AddClamped(level->reward, location->quest_Money);
    level->exp = AddClamped(level->exp, location->quest_Exp);
    // The Original fields feed the labels and must grow in step with reward and exp, or the screen
    // would show a different sum from the one held for the run.
    level->rewardMoneyOriginal = AddClamped(level->rewardMoneyOriginal, location->quest_Money);
    level->rewardExpOriginal = AddClamped(level->rewardExpOriginal, location->quest_Exp);
    if (AnalyticEvents::instance != nullptr) {
      AnalyticEvents::instance->Coins(location->quest_Money, "loc_task");
      AnalyticEvents::instance->EXP(location->quest_Exp, "loc_task");
    }
    // The first round assigns, which drops any amount left from an earlier attempt, and the second
    // adds. For a quest worth 500 the field goes to 500 and then 1000.
    level->loc_task_money = i == 0 ? location->quest_Money : AddClamped(level->loc_task_money, location->quest_Money);
    level->loc_task_exp = i == 0 ? location->quest_Exp : AddClamped(level->loc_task_exp, location->quest_Exp);
  }
  RefreshResultTexts();
}

void UI_Controller::OpenMedalsWindow() {
  Show(win_Medals, true);
  AllData* data = AllData::Instance;
  LevelController* level = LevelController::instance;
  if (data == nullptr || level == nullptr) return;
  // The pair holds experience first and money second; swapping the names would compile without
  // complaint and credit the wrong totals.
  const auto [e, m] = data->GetMedalRewardAll();
  // The same doubling rule as for the quest reward. Each call adds the medals again, so the guard
  // in EndGame against a repeated ending protects this too.
  const int rounds = BonusController::IsBonus("Money") ? 2 : 1;
  for (int i = 0; i < rounds; ++i) {
    level->reward = AddClamped(level->reward, m);
    level->rewardMoneyOriginal = AddClamped(level->rewardMoneyOriginal, m);
    level->exp = AddClamped(level->exp, e);
    level->rewardExpOriginal = AddClamped(level->rewardExpOriginal, e);
  }
  RefreshResultTexts();
}

// The window opens even when it cannot be filled. Its content is set only if the location's reward
// car is found in the car list.
void UI_Controller::OpenBestTimeWindow(const LocationData* location) {
  Show(win_BestTime, true);
  if (location == nullptr || !win_BestTime || CarsList::instance == nullptr) return;
  UI_BestTime* window = win_BestTime->GetComponent<UI_BestTime>();
  CarSettings* car = CarsList::instance->GetCarSettings(location->bestTime_Reward_Car);
  if (window != nullptr && car != nullptr) window->Setup(car);
}

// --- doubled reward ---

void UI_Controller::x2() {
  RewardWorking* ads = RewardWorking::instance;
  if (ads == nullptr || isDoubled) return;
  // OnX2Paid compares this tag to tell whose advert has finished, so it must be set before the
  // advert is requested.
  ads->Placement = "rew_x2_pve";
  // One handler however often the button is tapped: a second tap after the
  // advert block asks for the advert again but must not pay twice.
  if (!ads->AdsFinished.Contains(this, kX2Key)) {
    // The handler may run long after the tap, so it goes through a Ref that it tests first instead
    // of using a bare this.
    Ref<UI_Controller> self(this);
    ads->AdsFinished.Add(this, kX2Key, [self] {
      if (self) self->OnX2Paid();
    });
  }
  ads->RewardedAds();
}

void UI_Controller::OnX2Paid() {
  RewardWorking* ads = RewardWorking::instance;
  // An advert asked for another offer (the continue) does not pay this one;
  // the handler waits for its own advert.
  if (ads != nullptr && ads->Placement != "rew_x2_pve") return;
  // The handler is dropped before the isDoubled check, so it does not linger when the reward was
  // already paid.
  if (ads != nullptr) ads->AdsFinished.Remove(this, kX2Key);
  if (isDoubled) return;
  LevelController* level = LevelController::instance;
  if (level == nullptr) return;
  level->GetX2Reward();
  // Set before the texts are refreshed, since RefreshResultTexts takes its factor from this flag.
  isDoubled = true;
  Show(textDoubled, true);
  Show(btnX2, false);
  RefreshResultTexts();
}

// --- continue from the last checkpoint ---

void UI_Controller::Click_LastCP() {
  // With the flag stored, the player continues at once and no advert is requested. A missing value
  // counts as false.
  if (ProgressStore::GetBool("DisableAds", false)) {
    LastCP();
    return;
  }
  RewardWorking* ads = RewardWorking::instance;
  // Checked before subscribing, so a tap with no advert ready leaves no handler waiting.
  if (ads == nullptr || !ads->GetReadyAds()) return;
  ads->Placement = "rew_check_point";
  if (!ads->AdsFinished.Contains(this, kLastCPKey)) {
    Ref<UI_Controller> self(this);
    ads->AdsFinished.Add(this, kLastCPKey, [self] {
      if (self) self->OnLastCPPaid();
    });
  }
  ads->RewardedAds();
}

void UI_Controller::OnLastCPPaid() {
  // A finished advert with another tag leaves this handler registered for its own advert. LastCP
  // removes it once the continue is taken.
  if (RewardWorking* ads = RewardWorking::instance; ads != nullptr && ads->Placement != "rew_check_point") return;
  LastCP();
}

// Reached directly or from the advert handler. The handler is removed before the endGame check, so
// it goes even if the run was restarted in the meantime.
void UI_Controller::LastCP() {
  if (RewardWorking::instance != nullptr) RewardWorking::instance->AdsFinished.Remove(this, kLastCPKey);
  // Only a failed run that is still on the result screen continues.
  if (!endGame) return;
  // Clearing the flag makes the next ending count as a new one, so EndGame can show the finish
  // sequence again.
  endGame = false;
  isDoubled = false;
  whyEndKey.clear();
  Show(HUD, true);
  OpenAnimResult(false);
  Show(result, false);
  Show(win_Roulette, false);
  Show(win_GoCheckPoint, false);
  // The older generated levels lay their road again around the continue point.
  if (GenarationLevel::instance) GenarationLevel::instance->Continue();
  if (GenerationOldLevel::instance) GenerationOldLevel::instance->Continue();
  // Comes after the generators' Continue calls, so the run controller resumes on a road that has
  // already been laid.
  if (LevelController::instance) LevelController::instance->LastCP();
}

// --- restart and leaving ---

void UI_Controller::Restart() {
  LevelController* level = LevelController::instance;
  // Banks the attempt before RestartGame and the generators start resetting things.
  if (level != nullptr) level->SaveResult();
  // A generated road is laid again from its start: blocks far behind the car
  // are gone, and the car goes back to the respawn point.
  if (GenarationLevel::instance) GenarationLevel::instance->Generate();
  if (GenerationOldLevel::instance) GenerationOldLevel::instance->Generate();
  if (GenerateController* endless = GenerateController::instance) {
    endless->Restart();
    // MenuStart finishes the endless level only while this is false, so the new attempt has to
    // start with it cleared.
    endless->isFinish = false;
  }
  endGame = false;
  isDoubled = false;
  whyEndKey.clear();
  // Restart can be chosen from the pause menu, so time must run again and the pause flag must
  // agree with it.
  Time::timeScale = 1;
  isPause = false;
  Show(HUD, true);
  OpenAnimResult(false);
  Show(result, false);
  Show(win_Roulette, false);
  if (level != nullptr) level->RestartGame();
  RewardWorking* ads = RewardWorking::instance;
  // Shares showedAds with ShowAds, and the flag is not cleared by a restart. An interstitial at
  // the end of a run therefore rules out one here, and the other way round.
  if (ads != nullptr && !showedAds && ads->GetReadyIntAds()) {
    showedAds = true;
    ads->Placement = "int_loc_restart";
    ads->ShowAds();
  }
  if (AnalyticEvents::instance != nullptr && CurrentLocation() != nullptr) {
    AnalyticEvents::instance->Location(CurrentLocation()->Id, "start", 0);
  }
}

void UI_Controller::ShowAds() {
  RewardWorking* ads = RewardWorking::instance;
  // When no advert is ready the flag stays unset, so a later call in the same scene can still show
  // one.
  if (ads == nullptr || showedAds || !ads->GetReadyIntAds()) return;
  showedAds = true;
  ads->Placement = "int_loc_end";
  ads->ShowAds();
}

void UI_Controller::MenuStart() {
  LevelController* level = LevelController::instance;
  if (TutorialController* tutorial = TutorialController::instance) tutorial->LeaveLevel();
  // Leaving the endless level mid-run counts as finishing it; it is finished
  // before the run is banked, so the banked run is the finished one. An attempt
  // that has ended is not finished again.
  if (GenerateController* endless = GenerateController::instance;
      endless != nullptr && endless->gameObject->ActiveInHierarchy() && !endless->isFinish &&
      (level == nullptr || !level->IsRunEnded())) {
    endless->Finish();
  }
  if (level != nullptr) level->SaveResult();
  // Runs after SaveResult so that the upload includes the run just banked.
  if (PlayfabController::instance != nullptr) PlayfabController::instance->SaveDataToPlayfab();
  Show(win_Loading, true);
  // The time scale is global and outlives the scene; leaving from a pause would otherwise freeze
  // the menu.
  Time::timeScale = 1;

  // Stays empty without a run controller, and the test bookkeeping below is then skipped.
  std::string carTemplate = level != nullptr ? level->carTemplate : "";
  if (ABController::instance != nullptr && !carTemplate.empty()) {
    if (const ABTest* test = ABController::instance->GetAppliedTest(ABTest_Type::FreeCar);
        test != nullptr && test->isAction() && !test->carName().empty()) {
      // The variant's play counter is the test's own state; the service hands it out read-only.
      const_cast<ABTest*>(test)->CalculatePlaysByCar(carTemplate, true);
    }
    if (ABController::instance->GetAppliedTest(ABTest_Type::RepairCar) != nullptr &&
        CarRepairController::instance != nullptr) {
      CarRepairController::instance->AddDamageToCar(carTemplate);
    }
  }
}

void UI_Controller::Menu() {
  MenuStart();
  SceneManager::LoadScene("menu");
}

void UI_Controller::MenuWithTryNextLevel() {
  MenuStart();
  // The current location is reset only after MenuStart has banked the run, and before the menu
  // scene loads.
  if (LocationsController::instance != nullptr) LocationsController::instance->ResetCurrInfo();
  SceneManager::LoadScene("menu");
}

void UI_Controller::MenuOrRoulete() {
  // The spelling is part of the stored key and must stay, or existing saves would no longer match.
  // A missing value counts as true, which opens the roulette without asking whether an advert is
  // ready.
  if (ProgressStore::GetBool("firtsLootBox", true)) {
    Show(win_Roulette, true);
    if (UI_Roulette* roulette = UI_Roulette::instance) {
      roulette->HideButtons();
    }
    return;
  }
  // Later visits see the roulette only when a rewarded advert is ready; otherwise the player goes
  // straight to the menu.
  if (RewardWorking::instance != nullptr && RewardWorking::instance->GetReadyAds()) {
    Show(win_Roulette, true);
    return;
  }
  MenuWithTryNextLevel();
}

// --- advert block ---

void UI_Controller::BeginAds() { Show(rewardedBlock, true); }

void UI_Controller::EndAds() {
  Show(rewardedBlock, true);
  // The block stays up for another 0.2 seconds after the advert, so taps do not reach the buttons
  // at once. PanelOff is found by name, so renaming the method means changing this string.
  Invoke("PanelOff", 0.2f);
}

void UI_Controller::PanelOff() { Show(rewardedBlock, false); }
