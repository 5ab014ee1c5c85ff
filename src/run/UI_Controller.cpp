// The HUD and pause side of the level's screens; the end-of-run side is in
// UI_ControllerResult.cpp.

#include "run/UI_Controller.h"

#include "career/TutorialController.h"
#include "core/SoundSettings.h"
#include "core/CarSettings.h"
#include "core/Localisation.h"
#include "core/stores/ProgressStore.h"
#include "core/stores/SettingsStore.h"
#include "platform/render.h"
#include "rewards/AchievementSet.h"
#include "rewards/UI_Roulette.h"
#include "run/BonusController.h"
#include "run/CheckPoint.h"
#include "run/LevelController.h"
#include "run/MobileInputController.h"
#include "run/VehicleRules.h"
#include "run/Winch.h"
#include "shop/admanager.h"

#include <cmath>

DUSTLINE_COMPONENT(UI_Controller)
// What the level screens' buttons call (LevelUI template).
DUSTLINE_METHOD(UI_Controller, Pause)
DUSTLINE_METHOD(UI_Controller, SetType)
DUSTLINE_METHOD(UI_Controller, SlidersChangeVal_Music)
DUSTLINE_METHOD(UI_Controller, SlidersChangeVal_Sound)
DUSTLINE_METHOD(UI_Controller, pausebtnn)
DUSTLINE_METHOD(UI_Controller, Winch)
DUSTLINE_METHOD(UI_Controller, CloseWinch)
DUSTLINE_METHOD(UI_Controller, Click_ExitSlowMo)
DUSTLINE_METHOD(UI_Controller, x2)
DUSTLINE_METHOD(UI_Controller, Click_LastCP)
DUSTLINE_METHOD(UI_Controller, Restart)
DUSTLINE_METHOD(UI_Controller, Menu)
DUSTLINE_METHOD(UI_Controller, MenuOrRoulete)
DUSTLINE_METHOD(UI_Controller, MenuWithTryNextLevel)

namespace {

// With a capacity of 50 the low-fuel warning comes on below 10.
constexpr float kLowFuelShare = 0.2f;

// The fuel capacity the read-outs measure against: the car's upgraded capacity
// from its settings, else the driving rules' own; 0 when neither is usable.
float FuelCapacity(const VehicleRules& car) {
  // Settings on the car itself win over the shared instance. A capacity of 0 or less in them falls
  // through to the driving rules.
  const CarSettings* settings = car.gameObject->GetComponent<CarSettings>();
  if (settings == nullptr) settings = CarSettings::instance.Get();
  if (settings != nullptr && settings->fuelMax > 0) return settings->fuelMax;
  return car.fuelMax > 0 ? car.fuelMax : 0.0f;
}

// Turns a needle about the screen normal toward `target` degrees along the shorter arc.
void TurnNeedle(Transform* needle, float target, float fraction) {
  if (needle == nullptr) return;
  const Vector3 e = needle->LocalEulerAngles();
  // From 350 toward 10 with a fraction of 0.5 the needle turns on to 360 instead of swinging back
  // to 180.
  const float z = Mathf::LerpAngle(e.z, target, fraction);
  needle->SetLocalEulerAngles(Vector3{e.x, e.y, z});
}

}  // namespace

// Makes these methods callable by name; ShowAlertDead relies on it when it schedules HideAlertDead
// with Invoke. The names must match the strings used by such callers.
UI_Controller::UI_Controller() {
  RegisterMethod("HideAlertDead", [this] { HideAlertDead(); });
  RegisterMethod("PanelOff", [this] { PanelOff(); });
  RegisterMethod("x2", [this] { x2(); });
  RegisterMethod("Click_LastCP", [this] { Click_LastCP(); });
  RegisterMethod("Restart", [this] { Restart(); });
  RegisterMethod("Menu", [this] { Menu(); });
  RegisterMethod("MenuOrRoulete", [this] { MenuOrRoulete(); });
  RegisterMethod("MenuWithTryNextLevel", [this] { MenuWithTryNextLevel(); });
  RegisterMethod("pausebtnn", [this] { pausebtnn(); });
  RegisterMethod("Winch", [this] { Winch(); });
  RegisterMethod("CloseWinch", [this] { CloseWinch(); });
}

UI_Controller::~UI_Controller() = default;

void UI_Controller::Describe(FieldVisitor& f) {
  f("sliderDistance", sliderDistance);
  f("sliderCheckpoints", sliderCheckpoints);
  f("alertDeadTutorial", alertDeadTutorial);
  f("animMoney", animMoney);
  f("audioMoney", audioMoney);
  f("dist", dist);
  f("hudRec", hudRec);
  f("buttonWinch", buttonWinch);
  f("buttonWinchClose", buttonWinchClose);
  f("HUD", HUD);
  f("HUD_speed", HUD_speed);
  f("HUD_fuel", HUD_fuel);
  f("ArrowSpeed", ArrowSpeed);
  f("ArrowFuel", ArrowFuel);
  f("Loading", Loading);
  f("lowFuel", lowFuel);
  f("go_pauseBtnRestart", go_pauseBtnRestart);
  f("dirt", dirt);
  f("btn_ExitSlowMo", btn_ExitSlowMo);
  f("go_hp", go_hp);
  f("img_hp", img_hp);
  f("txt_hp", txt_hp);
  f("go_keys", go_keys);
  f("txt_keys", txt_keys);
  f("go_flips", go_flips);
  f("txt_flips", txt_flips);
  f("go_QuestFinished", go_QuestFinished);
  f("txt_Time", txt_Time);
  f("img_MedalBestProgress", img_MedalBestProgress);
  f("bonus", bonus);
  f("bonusIcon", bonusIcon);
  f("bonusDesc", bonusDesc);
  f("btnRot", btnRot);
  f("btnGas", btnGas);
  f("timerFinishWindow", timerFinishWindow);
  f("sliderMusic", sliderMusic);
  f("sliderSound", sliderSound);

  f("scoreLeague", scoreLeague);
  f("nameLeague", nameLeague);
  f("placeLeague", placeLeague);
  f("placeChangeLeague", placeChangeLeague);
  f("placeLeagueUP", placeLeagueUP);
  f("placeLeagueDOWN", placeLeagueDOWN);
  f("placeLeagueNOT", placeLeagueNOT);
  f("scoreLeagueGo", scoreLeagueGo);
  f("scoreLeagueGoNotActive", scoreLeagueGoNotActive);
  f("result", result);
  f("win_GoCheckPoint", win_GoCheckPoint);
  f("win_Roulette", win_Roulette);
  f("win_Loading", win_Loading);
  f("win_finish", win_finish);
  f("win_Quest", win_Quest);
  f("win_Quest2", win_Quest2);
  f("win_BestTime", win_BestTime);
  f("win_Medals", win_Medals);
  f("sumDist", sumDist);
  f("curResult", curResult);
  f("curRecord", curRecord);
  f("reward", reward);
  f("rewardExp", rewardExp);
  f("btnX2", btnX2);
  f("btnCheck", btnCheck);
  f("winAnim", winAnim);
  f("exp", exp);
  f("whyEnd", whyEnd);
  f("rewardedBlock", rewardedBlock);
  f("textDoubled", textDoubled);
  f("bonusFinishGO", bonusFinishGO);
  f("bonusFinishMoney", bonusFinishMoney);
  f("bonusFinishExp", bonusFinishExp);
  f("trick_1_GO", trick_1_GO);
  f("trick_1_Name", trick_1_Name);
  f("trick_1_Val", trick_1_Val);
  f("trick_2_GO", trick_2_GO);
  f("trick_2_Name", trick_2_Name);
  f("trick_2_Val", trick_2_Val);
  f("trick_3_GO", trick_3_GO);
  f("trick_3_Name", trick_3_Name);
  f("trick_3_Val", trick_3_Val);
}

void UI_Controller::Awake() { Singleton::Register(instance, this); }

void UI_Controller::OnDestroy() {
  // Clears the entry only if it is still this controller, so one registered later is kept.
  if (instance.Get() == this) instance.Reset();
}

void UI_Controller::Start() {
  if (AchievementSet::instance != nullptr) AchievementSet::instance->AvtoBegin();
  const std::string scene = SceneManager::GetActiveScene().name;
  // The record is stored per scene, under \"record\" followed by the scene's name; a scene without
  // one shows 0 m.
  if (hudRec) hudRec->text = fmt::format("{} m.", ProgressStore::GetInt("record" + scene, 0));
  if (go_pauseBtnRestart) go_pauseBtnRestart->SetActive(true);

  const Bonus* chosen = nullptr;
  // The index was stored by the pre-run window. One outside the list leaves `chosen` null, which
  // hides the booster badge, as does a booster without a picture.
  if (BonusController* b = BonusController::instance; b != nullptr && b->bonus >= 0 &&
                                                       b->bonus < static_cast<int>(b->bonusesData.size())) {
    chosen = &b->bonusesData[static_cast<size_t>(b->bonus)];
  }
  if (chosen != nullptr && !chosen->icon.empty()) {
    if (bonus) bonus->SetActive(true);
    if (bonusIcon) bonusIcon->sprite = chosen->icon;
    if (bonusDesc && Localisation::instance) bonusDesc->text = Localisation::instance->GetText(chosen->bonusName);
  } else if (bonus) {
    bonus->SetActive(false);
  }

  // The roulette window leaves the level the way the result screen does.
  if (UI_Roulette* roulette = UI_Roulette::instance; roulette != nullptr && !roulette->leaveLevel) {
    Ref<UI_Controller> self(this);
    // Captures a reference that can be tested, so the callback does nothing once this controller
    // is gone.
    roulette->leaveLevel = [self] {
      if (self) self->MenuWithTryNextLevel();
    };
  }
  // May find no finish yet; HudStep repeats the call until the slider is set up.
  InitSlider();
}

// Sets the range of the distance bar and places the checkpoint markers, once per controller. Any
// missing piece makes it return without setting isSliderInit, so it can simply be called again.
void UI_Controller::InitSlider() {
  LevelController* level = LevelController::instance;
  if (isSliderInit || !sliderDistance || level == nullptr || !level->resp) return;
  // The finish registers itself when its checkpoint starts; until then there is none.
  bool hasFinish = false;
  if (level->parent_Checkpoints) {
    for (Transform* child : level->parent_Checkpoints->transform->Children()) {
      const CheckPoint* cp = child->gameObject->GetComponent<CheckPoint>();
      if (cp != nullptr && cp->isFinish) hasFinish = true;
    }
  }
  if (!hasFinish) return;
  isSliderInit = true;

  // Progress is measured along x alone: with the respawn point at 0 and the finish at 400, a car
  // at x = 100 fills a quarter of the bar.
  const float from = level->resp->transform->Position().x;
  const float to = level->finish.x;
  sliderDistance->minValue = from;
  sliderDistance->maxValue = to;

  const auto& children = level->parent_Checkpoints->transform->Children();
  for (size_t i = 0; i < children.size(); ++i) {
    const CheckPoint* cp = children[i]->gameObject->GetComponent<CheckPoint>();
    if (cp == nullptr || cp->isFinish || cp->EndArea || cp->Fall) continue;
    // Marker i belongs to child i of the checkpoint parent. The finish, end areas and fall areas
    // use up an index too, so their markers are left untouched and the later ones keep their
    // match.
    if (i >= sliderCheckpoints.size() || !sliderCheckpoints[i]) continue;
    Slider* marker = sliderCheckpoints[i].Get();
    marker->gameObject->SetActive(true);
    // Markers share the range of the distance bar, so a marker and the car at the same x stand at
    // the same place.
    marker->minValue = from;
    marker->maxValue = to;
    marker->SetValueWithoutNotify(children[i]->Position().x);
  }
}

void UI_Controller::Update() { HudStep(Time::deltaTime); }

// One frame of the HUD with `dt` seconds. The distance bar, the tutorial alert and the finish
// timer run with or without a car to read; the gauges need a player's car in a run that has not
// ended.
void UI_Controller::HudStep(float dt) {
  LevelController* level = LevelController::instance;
  VehicleRules* car = VehicleRules::instance;

  if (sliderDistance && level != nullptr && level->car) {
    InitSlider();
    sliderDistance->SetValueWithoutNotify(level->car->transform->Position().x);
  }

  if (CanvasGroup* alert = alertDeadTutorial) {
    // The flag only gives the direction; the fade itself takes one second either way, and alpha is
    // kept within 0..1.
    if (isAlertDeadTutorial) {
      if (alert->alpha < 1) alert->alpha = std::min(1.0f, alert->alpha + dt);
    } else if (alert->alpha > 0) {
      alert->alpha = std::max(0.0f, alert->alpha - dt);
    }
  }

  // A bot's car must not drive the player's gauges. After the end of the run the read-outs keep
  // their last values.
  if (car != nullptr && !car->isBot && !endGame) {
    const float capacity = FuelCapacity(*car);
    const float fuel = car->fuel;
    // Guards the divisions below; without a usable capacity the fuel gauge is left as it is.
    if (capacity > 0) {
      if (lowFuel) {
        // Activation is switched only when the state changes, and fuel exactly at the limit
        // changes nothing.
        const float limit = kLowFuelShare * capacity;
        if (fuel < limit && !lowFuel->ActiveSelf()) lowFuel->SetActive(true);
        else if (fuel > limit && lowFuel->ActiveSelf()) lowFuel->SetActive(false);
      }
      // A full tank points to -190 degrees, half a tank to -130 and an empty one to -70; negative
      // fuel is held at the empty mark. Each frame covers 5 * dt of the remaining turn, capped at
      // 1 so that a frame longer than 0.2 s lands on the target and not past it.
      TurnNeedle(ArrowFuel.Get(), std::max(fuel, 0.0f) / capacity * -120.0f - 70.0f, std::min(1.0f, 5 * dt));
      if (HUD_fuel) HUD_fuel->SetFillAmount(fuel / capacity);
    }
    // Without a respawn point the distance is taken from the world origin. It is the straight line
    // to the car, not the road driven, and the fraction is cut off: 12.9 reads 12 m.
    const Vector3 respawn = level != nullptr && level->resp ? level->resp->transform->Position() : Vector3{};
    if (dist) dist->text = fmt::format("{} m.", static_cast<int64_t>((car->transform->Position() - respawn).Magnitude()));

    const float speed = car->Speed();
    // Standing still points to -360 degrees, 70 to -490 and 140 to -620.
    TurnNeedle(ArrowSpeed.Get(), speed / -140.0f * 260.0f - 360.0f, std::min(1.0f, 5 * dt));
    // The number follows the speed with a delay: from 0 toward 100, a frame of 0.25 s brings curS
    // to 25. Rounding up lets it read 100 while curS is still creeping up from 99.2.
    curS += (speed - curS) * std::min(1.0f, dt);
    if (HUD_speed) HUD_speed->text = fmt::format("{} km/h", static_cast<int64_t>(std::ceil(curS)));
  }

  if (showFinishWin) {
    if (timerFinishWindow > 0) timerFinishWindow -= dt;
    // Tested after the subtraction, so the window closes in the frame the time runs out; a timer
    // that starts at 0 closes at once. The flag is cleared first, so the timer asks for the
    // closing only once.
    if (!(timerFinishWindow > 0)) {
      showFinishWin = false;
      CloseFinishWindow();
    }
  }

  FollowRun();
  // The run controller names the ending; the labels follow it.
  if (level != nullptr && level->IsRunEnded() && !level->whyEnd.empty() && level->whyEnd != whyEndKey) {
    SetWhyEnd(level->whyEnd);
  }
  if (endGame) RefreshResultTexts();
}

// --- pause ---

void UI_Controller::TintLayoutButtons() {
  // Without an input controller the stored layout decides, with 1 as the default. Type 1 greys
  // btnRot, and any other value greys btnGas.
  const int type = MobileInputController::instance ? MobileInputController::instance->type
                                                   : SettingsStore::GetInt("typeControll", 1);
  const Color grey = Color(0.5f, 0.5f, 0.5f, 1);
  if (btnRot) btnRot->color = type == 1 ? grey : Color::White();
  if (btnGas) btnGas->color = type == 1 ? Color::White() : grey;
}

// Zero resumes and any other value pauses. The advert call is made both ways, while the buttons
// and sliders are refreshed only when the pause opens.
void UI_Controller::Pause(int i) {
  isPause = i != 0;
  if (admanager::instance != nullptr) admanager::instance->ShowGenericVideoAd();
  if (i == 0) {
    Time::timeScale = 1;
    return;
  }
  Time::timeScale = 0;
  TintLayoutButtons();
  SetupSliders();
}

void UI_Controller::SetType(int i) {
  // The input controller, when there is one, takes the new layout itself. Otherwise the choice is
  // stored here, where TintLayoutButtons looks for it, so the tinting has to come after.
  if (MobileInputController* input = MobileInputController::instance) {
    input->type = i;
    input->SetType();
  } else {
    SettingsStore::SetInt("typeControll", i);
    SettingsStore::Save();
  }
  TintLayoutButtons();
}

void UI_Controller::SetupSliders() {
  // Both sliders are needed; with one missing, neither is set.
  if (!sliderMusic || !sliderSound) return;
  sliderMusic->SetValueWithoutNotify(SettingsStore::GetFloat("MusicVal", 1.0f));
  sliderSound->SetValueWithoutNotify(SettingsStore::GetFloat("SoundsVal", 1.0f));
  // A muted channel shows 0 while its stored level survives: with MusicVal 0.7 and Music 0 the
  // slider stands at 0 and 0.7 stays saved. Setting the value without notifying keeps this from
  // passing for a change by the player.
  if (SettingsStore::GetInt("Music", 1) == 0) sliderMusic->SetValueWithoutNotify(0);
  if (SettingsStore::GetInt("Sounds", 1) == 0) sliderSound->SetValueWithoutNotify(0);
}

void UI_Controller::SlidersChangeVal_Music() {
  if (!sliderMusic) return;
  const float v = sliderMusic->Value();
  // Level and on/off switch are written together: 0.3 stores 0.3 and 1, while 0 stores 0 and 0.
  // Moving the slider up from 0 therefore also turns the music back on.
  SettingsStore::SetFloat("MusicVal", v);
  SettingsStore::SetInt("Music", v != 0 ? 1 : 0);
  SettingsStore::Save();
  // Takes no value, so the settings are written before it is called.
  BGSoundControll::SetupVolume();
}

void UI_Controller::SlidersChangeVal_Sound() {
  if (!sliderSound) return;
  const float v = sliderSound->Value();
  // The same rule as for music, under the sound keys, with the same call applying the volume.
  SettingsStore::SetFloat("SoundsVal", v);
  SettingsStore::SetInt("Sounds", v != 0 ? 1 : 0);
  SettingsStore::Save();
  BGSoundControll::SetupVolume();
}

// Only sets the clock going again; unlike Pause(0) it asks for no advert and leaves isPause as it
// is.
void UI_Controller::pausebtnn() { Time::timeScale = 1; }

// --- winch, tutorial alert, money ---

void UI_Controller::Winch() {
  // The search runs in the winch's next frame.
  if (VehicleRules* car = VehicleRules::instance) {
    // The leading :: is needed because inside this class the plain name Winch means the method.
    if (::Winch* winch = car->gameObject->GetComponent<::Winch>()) winch->can = true;
  }
}

void UI_Controller::CloseWinch() {
  if (VehicleRules* car = VehicleRules::instance) {
    if (::Winch* winch = car->gameObject->GetComponent<::Winch>()) {
      // Lets go of the cable and also withdraws a search that was asked for but has not started.
      // The buttons are swapped back even when there is no car or winch.
      winch->Release();
      winch->can = false;
    }
  }
  if (buttonWinch) buttonWinch->SetActive(true);
  if (buttonWinchClose) buttonWinchClose->SetActive(false);
}

void UI_Controller::Click_ExitSlowMo() {
  if (btn_ExitSlowMo) btn_ExitSlowMo->SetActive(false);
  if (TutorialController* tutorial = TutorialController::instance) tutorial->NextStep();
}

void UI_Controller::ShowAlertDead() {
  if (!alertDeadTutorial) return;
  // HudStep does the fading: the alert is fully visible after about one second, is told to hide
  // after three and is gone about a second later.
  isAlertDeadTutorial = true;
  Invoke("HideAlertDead", 3);
}

void UI_Controller::HideAlertDead() {
  if (alertDeadTutorial) isAlertDeadTutorial = false;
}

// Trick::SaveStatAndReward calls this for two-wheel, air and flip tricks, which can follow each
// other closely.
void UI_Controller::PlayAnimMoney() {
  if (animMoney) animMoney->SetTrigger("add");
  if (audioMoney) {
    // Stopping first makes the sound start over when the previous one is still playing.
    audioMoney->Stop();
    audioMoney->Play();
  }
}
