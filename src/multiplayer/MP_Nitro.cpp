/*
 * Runs a car's nitro boost: a tank that must be full to start, a limited number of uses, the
 * thrust, the sound and the player's gauges. ApplyNitro switches the boost and announces it as a
 * race event, while Step, called each frame for a locally driven car, pushes the car, ends the
 * boost when its time is up and refills the tank. The flame is switched separately by ViewNitro.
 */
#include "multiplayer/MP_Nitro.h"

#include "multiplayer/MP_Car.h"
#include "multiplayer/MP_Controller.h"
#include "multiplayer/MP_Events.h"
#include "multiplayer/MP_UI.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"

#include <algorithm>
#include <cmath>
#include <string>

void MP_Nitro::Describe(FieldVisitor& f) {
  f("nitro_GO", nitro_GO);
  f("nitroSound", nitroSound);
  f("nitroSoundTransirion", nitroSoundTransirion);
  f("nitro_Max", nitro_Max);
  f("nitro_Add", nitro_Add);
  f("nitroForce", nitroForce);
  f("speedLimit", speedLimit);
  f("timerApply_Max", timerApply_Max);
  f("currApply", currApply);
}

void MP_Nitro::Awake() {
  rigidBody = gameObject->GetComponent<Rigidbody>();
  tr = transform;
  mp_Car = gameObject->GetComponent<MP_Car>();
  nitro_Curr = nitro_Max;
}

// Looks for MP_Car again in case it was added after Awake.
void MP_Nitro::Start() {
  if (!mp_Car) mp_Car = gameObject->GetComponent<MP_Car>();
  nitro_Curr = nitro_Max;
  if (nitro_GO) nitro_GO->SetActive(false);
  if (nitroSound) nitroSound->volume = 0;
}

// Adds a share of base times level to the base and rounds to the nearest whole number, halves to
// the even one by default: base 3, share 0.5, level 1 gives 4.5 and so 4; level 3 gives 7.5 and so
// 8.
int MP_Nitro::UsesFor(int nitroBase, float valKoef, int level) {
  const int product = nitroBase * level;  // a whole number before the share
  return int(std::nearbyint(float(nitroBase) + valKoef * float(product)));
}

void MP_Nitro::Init(int nitroBase, float valKoef, int level) {
  currApply = UsesFor(nitroBase, valKoef, level);
  ShowUses();
}

// The master also drives the bot's car, so being local is not enough to decide which car may write
// to the screen.
bool MP_Nitro::IsPlayersCar() const {
  const MP_Controller* race = MP_Controller::instance;
  return race && mp_Car && race->car_my_mp.Get() == mp_Car.Get();
}

void MP_Nitro::ShowUses() const {
  if (!IsPlayersCar() || !MP_UI::instance || !MP_UI::instance->txt_currNitroApply) return;
  MP_UI::instance->txt_currNitroApply->text = std::to_string(currApply);
}

void MP_Nitro::ApplyNitro(bool on) {
  const bool bot = mp_Car && mp_Car->isBot;
  if (on && nitro_Curr < nitro_Max) return;
  if (on && !bot && currApply < 1) return;
  // The tank stays full during a boost, so this check is what keeps a repeated call from spending
  // another use or sending another event.
  if (on == isNitro) return;
  isNitro = on;
  const bool owner = !mp_Car || mp_Car->IsLocal();
  if (owner && MP_Controller::instance && MP_Controller::instance->mp_Events && mp_Car)
    MP_Controller::instance->mp_Events->Send_Nitro(std::to_string(mp_Car->viewID), on);
  // The use is spent at the start of the boost; bots spend none.
  if (!bot && on) {
    --currApply;
    ShowUses();
  }
  timerApply_Curr = 0;
}

void MP_Nitro::ViewNitro(bool show) {
  if (nitro_GO) nitro_GO->SetActive(show);
}

void MP_Nitro::Update() {
  if (mp_Car && !mp_Car->IsLocal()) return;
  Step(Time::deltaTime);
}

void MP_Nitro::Step(float dt) {
  const bool players = IsPlayersCar();
  MP_UI* screen = players ? MP_UI::instance.Get() : nullptr;
  if (isNitro) {
    // Pushes only below the speed limit; above it the boost keeps running without thrust.
    if (rigidBody && rigidBody->Velocity().Magnitude() < speedLimit)
      rigidBody->AddForce(transform->Forward() * nitroForce);
    if (nitroSound && nitroSound->volume < 1) nitroSound->volume += dt * nitroSoundTransirion;
    if (timerApply_Curr < timerApply_Max) {
      timerApply_Curr += dt;
      // The bar shows the time left: 0.5 s into a 2 s boost it stands at 0.75.
      if (screen && screen->progress_Nitro)
        screen->progress_Nitro->SetFillAmount(1 - timerApply_Curr / std::max(timerApply_Max, 1e-6f));
    } else {
      // Emptying the tank makes the next boost wait for a refill.
      nitro_Curr = 0;
      ApplyNitro(false);
    }
  } else {
    // Without a use left the tank no longer refills, so after the last boost it stays empty.
    if (nitro_Curr < nitro_Max && currApply >= 1) nitro_Curr = std::min(nitro_Max, nitro_Curr + dt * nitro_Add);
    if (nitroSound && nitroSound->volume > 0) nitroSound->volume = std::max(0.0f, nitroSound->volume - dt * nitroSoundTransirion);
    if (screen && screen->progress_Nitro) screen->progress_Nitro->SetFillAmount(nitro_Curr / std::max(nitro_Max, 1e-6f));
  }
  if (screen && screen->txt_Nitro) screen->txt_Nitro->text = std::to_string(int(std::nearbyint(nitro_Curr))) + "%";
}

DUSTLINE_COMPONENT(MP_Nitro)
