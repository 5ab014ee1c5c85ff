/*
 * Drives the daily run's display each frame and reports an empty tank. Update passes the frame
 * time to Step, which stops at once when there is no controller or the run is finished. Step fades
 * the bomb panel first, since that needs no car, then reads the car's VehicleRules for the lamp,
 * distance and needles, and last shows the counter of today's mode. ViewWelcome and Click_Play
 * frame the start: one raises the welcome panel, the other lowers it and tells the controller to
 * play.
 */
#include "career/UI_DailyMode_Game.h"

#include "career/DailyModeController.h"
#include "career/DailyMode_Circus.h"
#include "career/DailyMode_Danger.h"
#include "career/DailyMode_Gravity.h"
#include "career/DailyMode_LevelController.h"
#include "core/CarSettings.h"
#include "core/Localisation.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "run/VehicleRules.h"

#include <cmath>

DUSTLINE_COMPONENT(UI_DailyMode_Game)
DUSTLINE_METHOD(UI_DailyMode_Game, Click_Play)

namespace {

std::string Localised(const std::string& key) {
  return Localisation::instance ? Localisation::instance->GetText(key) : key;
}

// Checks the state first because Step calls this every frame. It only ever shows, so a counter
// once raised stays up.
void Show(const Ref<GameObject>& object) {
  if (object && !object->ActiveSelf()) object->SetActive(true);
}

// Covers a part of the remaining angle each frame: at dt 0.02 the factor is 0.1, so a needle 50
// degrees away moves 5. It eases in and never jumps.
void TurnNeedle(const Ref<Transform>& needle, float target, float dt) {
  if (!needle) return;
  const float z = Mathf::LerpAngle(needle->LocalEulerAngles().z, target, 5 * dt);
  needle->SetLocalEulerAngles(Vector3{0, 0, z});
}

}  // namespace

UI_DailyMode_Game::UI_DailyMode_Game() = default;

UI_DailyMode_Game::~UI_DailyMode_Game() {
  if (instance.Get() == this) instance.Reset();
}

void UI_DailyMode_Game::Describe(FieldVisitor& f) {
  f("winLoadDailyMode", winLoadDailyMode);
  f("ArrowSpeed", ArrowSpeed);
  f("ArrowFuel", ArrowFuel);
  f("lowFuel", lowFuel);
  f("dist", dist);
  f("go_Welcome", go_Welcome);
  f("txt_Welcome_Name", txt_Welcome_Name);
  f("txt_Welcome_Desc", txt_Welcome_Desc);
  f("img_Welcome_Icon", img_Welcome_Icon);
  f("go_TimeFly", go_TimeFly);
  f("txt_TimeFly", txt_TimeFly);
  f("go_Salto", go_Salto);
  f("txt_Salto", txt_Salto);
  f("bombCanvas", bombCanvas);
  f("bombAlphaSpeed", bombAlphaSpeed);
  f("bombBar", bombBar);
}

void UI_DailyMode_Game::Start() { Singleton::Register(instance, this); }

// A full tank gives -190, half a tank -130 and an empty one -70. The negated test also catches a
// fuelMax that is not a number, which would otherwise spoil the angle.
float UI_DailyMode_Game::FuelAngle(float fuel, float fuelMax) {
  if (!(fuelMax > 0)) return -70;
  return std::max(fuel, 0.0f) / fuelMax * -120.0f - 70.0f;
}

// Standing still gives -360, 90 km/h gives -490 and 180 km/h gives -620. The value is not clamped,
// so higher speeds turn the needle further.
float UI_DailyMode_Game::SpeedAngle(float speedKmh) { return speedKmh / -180.0f * 260.0f - 360.0f; }

// With a fuelMax of 50 the limit is 10: the lamp lights below 10 and goes out above it.
bool UI_DailyMode_Game::LowFuelLamp(bool shown, float fuel, float fuelMax) {
  const float limit = 0.2f * fuelMax;
  if (!shown && fuel < limit) return true;
  if (shown && fuel > limit) return false;
  return shown;
}

void UI_DailyMode_Game::Update() { Step(Time::deltaTime); }

void UI_DailyMode_Game::Step(float dt) {
  DailyModeController* service = DailyModeController::instance;
  if (service == nullptr || service->isFinish) return;

  if (bombCanvas) {
    DailyMode_Danger* danger = DailyMode_Danger::instance;
    if (danger != nullptr && isBomb) {
      // Alpha moves by bombAlphaSpeed per second and is clamped at both ends, so at speed 1 a full
      // fade takes one second. Clearing isBomb or losing the Danger rule fades the panel out from
      // wherever it stands.
      if (bombCanvas->alpha < 1) bombCanvas->alpha = std::min(1.0f, bombCanvas->alpha + bombAlphaSpeed * dt);
      if (bombBar)
        bombBar->SetFillAmount(danger->timerForWaitBang > 0 ? danger->timerBang / danger->timerForWaitBang : 0.0f);
    } else if (bombCanvas->alpha > 0) {
      bombCanvas->alpha = std::max(0.0f, bombCanvas->alpha - bombAlphaSpeed * dt);
    }
  }

  GameObject* car = DailyModeController::ModeCar();
  VehicleRules* rules = car != nullptr ? car->GetComponent<VehicleRules>() : nullptr;
  if (rules == nullptr) return;
  const CarSettings* settings = car->GetComponent<CarSettings>();
  // The car's own settings win; the rules' value serves a car without them.
  const float fuelMax = settings != nullptr ? settings->fuelMax : rules->fuelMax;
  if (lowFuel) {
    const bool shown = lowFuel->ActiveSelf();
    const bool next = LowFuelLamp(shown, rules->fuel, fuelMax);
    if (next != shown) lowFuel->SetActive(next);
  }
  if (dist) {
    const DailyMode_LevelController* level = DailyMode_LevelController::instance;
    // Measured in a straight line from the respawn point, or from the world origin when there is
    // none. Floor drops the fraction, so 12.9 reads "12 m.".
    const Vector3 from = level != nullptr && level->tr_Respawn ? level->tr_Respawn->Position() : Vector3{};
    dist->text = std::to_string(static_cast<int>(std::floor(Vector3::Distance(car->transform->Position(), from)))) + " m.";
  }
  // Exactly zero fuel does not end the run, only a value below it. Throttle and brake are cleared
  // on both the controller and the rules before Finish, so neither keeps the last input. The
  // return leaves the needles where they are.
  if (rules->fuel < 0) {
    if (rules->controller) {
      rules->controller->throttleInput = 0;
      rules->controller->brakeInput = 0;
    }
    rules->throttleInput = 0;
    rules->brakeInput = 0;
    service->Finish(FinishType::NoFuel);
    return;
  }
  TurnNeedle(ArrowFuel, FuelAngle(rules->fuel, fuelMax), dt);
  TurnNeedle(ArrowSpeed, SpeedAngle(rules->Speed()), dt);
  const DailyModeData* today = service->TodayData();
  if (today == nullptr) return;
  if (today->mode == DailyModeType::Gravity && DailyMode_Gravity::instance) {
    Show(go_TimeFly);
    if (txt_TimeFly)
      txt_TimeFly->text = std::to_string(static_cast<int>(std::nearbyint(DailyMode_Gravity::instance->timeInAir)));
  }
  if (today->mode == DailyModeType::Circus && DailyMode_Circus::instance) {
    Show(go_Salto);
    if (txt_Salto) txt_Salto->text = std::to_string(DailyMode_Circus::instance->count);
  }
}

// The panel opens even when there is no data for today; its texts and icon then stay as they were.
void UI_DailyMode_Game::ViewWelcome() {
  DailyModeController* service = DailyModeController::instance;
  const DailyModeData* today = service != nullptr ? service->TodayData() : nullptr;
  if (go_Welcome) go_Welcome->SetActive(true);
  if (today == nullptr) return;
  if (txt_Welcome_Name) txt_Welcome_Name->text = Localised(today->displayName);
  if (txt_Welcome_Desc) txt_Welcome_Desc->text = Localised(today->description);
  if (img_Welcome_Icon) img_Welcome_Icon->sprite = today->icon;
}

void UI_DailyMode_Game::Click_Play() {
  if (go_Welcome) go_Welcome->SetActive(false);
  if (DailyModeController* service = DailyModeController::instance) service->PlayGame();
}
