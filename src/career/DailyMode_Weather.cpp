/*
 * Runs a night storm whose lightning is a pulse in the colour grading's blend. Setup turns on the
 * mode's objects and the rain, hands the grading its texture and draws the first wait; Update then
 * feeds frame time to Step while the Weather rule runs. Step goes through the wait, a flash, a
 * pause and a second flash, then draws a new wait.
 */
#include "career/DailyMode_Weather.h"

#include "career/DailyModeController.h"
#include "platform/render.h"
#include "run/WeatherManager.h"

DUSTLINE_COMPONENT(DailyMode_Weather)

void DailyMode_Weather::Awake() {
  if (instance && instance.Get() != this) Object::Destroy(instance->gameObject);
  instance = this;
}

void DailyMode_Weather::Describe(FieldVisitor& f) {
  f("objs", objs);
  f("lutTexture", lutTexture);
  f("camEffect", camEffect);
  f("timerBolt", timerBolt);
  f("effectMin", effectMin);
  f("bolt_1", bolt_1);
  f("bolt_2", bolt_2);
  f("speed_effectMin", speed_effectMin);
  f("speed_bolt", speed_bolt);
  f("timer_bolt_pause", timer_bolt_pause);
}

void DailyMode_Weather::Setup() {
  if (objs) objs->SetActive(true);
  if (WeatherManager* weather = WeatherManager::instance) weather->SetWeather(WeatherType::Night_Rain);
  else Log::Warning("DailyMode_Weather: no weather manager; the storm has no sky");
  if (camEffect) {
    camEffect->on = true;
    camEffect->lut = lutTexture;
    camEffect->blend = effectMin;
  }
  timer = Random::Range(timerBolt.x, timerBolt.y);
  Log::Debug("SetupMode...OK!");
}

void DailyMode_Weather::Update() {
  if (DailyModeController::RuleRuns(DailyModeType::Weather)) Step(Time::deltaTime);
}

void DailyMode_Weather::Step(float dt) {
  if (!camEffect) return;
  float& blend = camEffect->blend;
  switch (boltState) {
    case 0:
      if (timer > 0) timer -= dt;
      else boltState = 1;
      break;
    case 1:
    case 2:
    case 3:
      // The flash, its pause and the second flash follow on in one frame once each is done.
      if (boltState == 1) {
        if (blend < bolt_1) {
          // The decay at the end of Step runs in this frame too, so with the default speeds the
          // net rise is 10 - 1 = 9 per second: 0.1 to 0.5 takes about 0.044 s.
          blend += speed_bolt * dt;
          break;
        }
        timer = timer_bolt_pause;
        boltState = 2;
      }
      if (boltState == 2) {
        // Only the decay acts during the pause: with the defaults the blend falls by about 0.25,
        // from 0.5 to 0.25, before the second flash.
        if (timer > 0) {
          timer -= dt;
          break;
        }
        boltState = 3;
      }
      if (blend < bolt_2) {
        blend += speed_bolt * dt;
        break;
      }
      boltState = 0;
      timer = Random::Range(timerBolt.x, timerBolt.y);
      break;
  }
  if (blend > effectMin) blend -= speed_effectMin * dt;
}

int DailyMode_Weather::Finish(bool win) { return win ? 1 : 0; }
