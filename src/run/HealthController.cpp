/*
 * Tracks the cargo's health on the car and decides the HP quest by whether any is left. Setup
 * takes the target from the current location, fills the health and calls Init, which shows the bar
 * and the cargo and applies the cargo physics. Collisions then go through Hit, and Finish writes
 * the verdict to LevelController::isFinishQuest. Setup, Init and Hit do nothing on a pushable
 * object.
 */
#include "run/HealthController.h"

#include "career/LocationData.h"
#include "career/LocationInfo.h"
#include "career/LocationsController.h"
#include "core/CarSettings.h"
#include "platform/physics.h"
#include "run/CarPhysicController.h"
#include "run/LevelController.h"
#include "run/LocationQuest.h"
#include "run/UI_Controller.h"

#include <cmath>

DUSTLINE_COMPONENT(HealthController)

namespace {

const LocationData* CurrentLocation() {
  LocationsController* lc = LocationsController::instance;
  if (lc == nullptr || !lc->locationCurr) return nullptr;
  return lc->locationCurr->locationData.get();
}

}  // namespace

// Registered by name, the same name CancelInit uses to cancel a pending call.
HealthController::HealthController() { RegisterMethod("Init", [this] { Init(); }); }

void HealthController::Describe(FieldVisitor& f) {
  f("hpMax", hpMax);
  f("isFootball", isFootball);
}

void HealthController::Start() {
  Singleton::Register(instance, this);
  hp = hpMax;
  Transform* parent = transform->Parent();
  isPush = parent != nullptr && parent->gameObject->name == "Push";
}

void HealthController::OnDestroy() {
  if (instance.Get() == this) instance.Reset();
}

bool HealthController::OnCar() const { return gameObject->GetComponent<CarSettings>() != nullptr; }

void HealthController::Setup() {
  if (isPush) return;
  isCan = true;
  // hpMax is replaced before hp is filled; the other order would fill to the old maximum.
  if (const LocationData* loc = CurrentLocation()) hpMax = static_cast<float>(loc->quest_ValMax);
  hp = hpMax;
  Init();
}

void HealthController::ShowHealth() {
  UI_Controller* ui = UI_Controller::instance;
  if (ui == nullptr) return;
  // Health of 250 out of 1000 gives 0.25 and "25%"; health below zero shows 0%, and a maximum of
  // zero skips the division.
  const float fill = hpMax > 0 ? std::clamp(hp / hpMax, 0.0f, 1.0f) : 0.0f;
  if (ui->img_hp) ui->img_hp->SetFillAmount(fill);
  if (ui->txt_hp) ui->txt_hp->text = fmt::format("{}%", Mathf::RoundToInt(fill * 100.0));
}

void HealthController::Init() {
  if (isPush) return;
  if (UI_Controller* ui = UI_Controller::instance; ui != nullptr && ui->go_hp) ui->go_hp->SetActive(true);
  if (LevelController* level = LevelController::instance) LocationQuest::For(*level)->hpObj = this;
  // Init refreshes the maximum but not hp, so calling it alone keeps the damage taken.
  if (const LocationData* loc = CurrentLocation()) hpMax = static_cast<float>(loc->quest_ValMax);
  ShowHealth();
  if (CarSettings* car = gameObject->GetComponent<CarSettings>()) {
    if (car->goCrate) car->goCrate->SetActive(true);
    if (car->goCrateParticle) car->goCrateParticle->SetActive(false);
    if (auto* presets = gameObject->GetComponent<CarPhysicController>()) presets->SetPhysic(CarPhysicType::Cargo);
  }
}

void HealthController::CancelInit() { CancelInvoke("Init"); }

void HealthController::Hit(float relativeSpeed) {
  if (isPush || !isCan) return;
  const LocationData* loc = CurrentLocation();
  const float koef = loc != nullptr ? loc->quest_Koef : 1.0f;
  const bool hadCargo = hp > 0;
  // At speed 12 with a factor of 2, health of 100 drops to 76. A NaN speed would turn hp into NaN
  // for good, so it is skipped.
  if (std::isfinite(relativeSpeed)) hp -= relativeSpeed * koef;
  if (hp <= 0) {
    if (CarSettings* car = gameObject->GetComponent<CarSettings>()) {
      if (car->goCrate) car->goCrate->SetActive(false);
      if (car->goCrateParticle) car->goCrateParticle->SetActive(true);
      // The cargo is lost: the car drives as it was made again, with a full tank.
      // Once, as it goes: later knocks must not fill the tank again.
      auto* presets = gameObject->GetComponent<CarPhysicController>();
      if (presets != nullptr && hadCargo) presets->SetPhysic(CarPhysicType::Default);
    }
  }
  ShowHealth();
}

void HealthController::OnCollisionEnter(const Collision& collision) { Hit(collision.relativeVelocity.Magnitude()); }

void HealthController::Finish() {
  Log::Debug("HC Finish");
  LevelController* level = LevelController::instance;
  if (isFootball) {
    if (level != nullptr) level->isFinishQuest = true;
    return;
  }
  const LocationData* loc = CurrentLocation();
  // For other quest types isFinishQuest stays as it was.
  if (loc == nullptr || loc->quest_Type != QuestType::HP) return;
  Log::Debug("HP {}", hp);
  if (level != nullptr) level->isFinishQuest = hp > 0;
}
