/*
 * Puts the player's stored upgrades, paint, size and suspension on a single-player car. Start
 * first notes the car's unmodified values, then GetUpgrade reads the stored levels and
 * recalculates from those values, so it can run again after each garage change.
 * SetSizeAndSuspension does the same for wheels and track. Calling GetUpgrade before Start would
 * work from base values of 0. A car with a DailyMode_Car component skips the player's keys, and a
 * race car skips the stored size.
 */
#include "core/CarSettings.h"

#include "career/DailyMode_Car.h"
#include "core/CarsList.h"
#include "core/PlayerInfo.h"
#include "core/stores/ProgressStore.h"
#include "garage/UI_Garage_controller.h"
#include "multiplayer/MP_Controller.h"
#include "core/stores/SettingsStore.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/vehicle.h"
#include "run/BonusController.h"
#include "run/CarPhysicController.h"
#include "run/VehicleRules.h"
#include "run/Winch.h"

#include <fmt/format.h>

#include <cmath>

DUSTLINE_COMPONENT(CarSettings)

namespace {

// Colours are kept with 8 bits per channel, as the store keeps them.
Color Quantised(Color c) {
  // A channel of 0.5 becomes 127.5, rounds to 128 and comes back as about 0.502.
  auto q = [](float v) { return std::round(Mathf::Clamp01(v) * 255.0f) / 255.0f; };
  return Color{q(c.r), q(c.g), q(c.b), q(c.a)};
}

// Both sides are rounded first, so a colour that has been through the store still equals its
// source.
bool SameColor(Color a, Color b) {
  const Color qa = Quantised(a), qb = Quantised(b);
  return qa.r == qb.r && qa.g == qb.g && qa.b == qb.b && qa.a == qb.a;
}

}  // namespace

void CarInfoDesc::Describe(FieldVisitor& f) {
  f("lang", lang);
  f("desc", desc);
}

void CarSettings::Describe(FieldVisitor& f) {
  f("isCarTime", isCarTime);
  f("isCarOffer", isCarOffer);
  f("icon", icon);
  f("fuelMax", fuelMax);
  f("name", name);
  f("desc", desc);
  f("typeCar", typeCar);
  f("price", price);
  f("baseColor", baseColor);
  f("carMat", carMat);
  f("goCrate", goCrate);
  f("goCrateParticle", goCrateParticle);
  f("distance", distance);
  f("height", height);
  f("heightOffset", heightOffset);
  f("isTractor", isTractor);
  f("effectPos", effectPos);
  f("minSize", minSize);
  f("maxSize", maxSize);
  f("priceSize", priceSize);
  f("minSuspension", minSuspension);
  f("maxSuspension", maxSuspension);
  f("priceSuspension", priceSuspension);
  f("maxDistWheel", maxDistWheel);
  f("kRot", kRot);
}

void CarSettings::Awake() { instance = this; }

void CarSettings::BindControllers() {
  // Controllers already bound are kept, so this can be called before each use at little cost.
  if (!car_Controller) car_Controller = gameObject->GetComponent<VehicleRules>();
  if (!vehicle) vehicle = gameObject->GetComponent<VehicleController>();
}

void CarSettings::Start() {
  // Awake has already claimed the reference; claiming it again makes the car that started last the
  // current one.
  instance = this;
  BindControllers();
  // The base values must be taken before GetUpgrade overwrites the live ones. Otherwise a second
  // set-up would compound: 60 at level 4 is 72, and 72 taken as the base would give 86.4.
  baseFuel = fuelMax;
  if (Winch* w = gameObject->GetComponent<Winch>()) baseWinch = w->power;
  if (VehicleController* v = vehicle) {
    baseSpeed = v->maxspeed;
    basePower = v->engineTorque;
  } else if (car_Controller) {
    baseSpeed = car_Controller->TopSpeed();
    basePower = car_Controller->EngineTorque();
  }
  if (CarsList::instance && GetComponent<DailyMode_Car>() == nullptr) {
    const std::string templateName = CarsList::instance->GetTemplateName(name);
    const int found = templateName.empty() ? -1 : CarsList::instance->FindCarID(templateName);
    // A car not found in the catalogue gets index 0, which matters only when KeySuffix falls back
    // to the index.
    id = found >= 0 ? found : 0;
  }
  GetUpgrade();
  AttachTrail();
  // Back from a race that asked for it: the showroom car reopens the multiplayer menu.
  if (SceneManager::GetActiveScene().name == "menu" && PlayerInfo::isNeedOpenMPInGarage &&
      UI_Garage_controller::instance && MP_Controller::instance) {
    // Cleared before the menu opens, so one request opens it once.
    PlayerInfo::isNeedOpenMPInGarage = false;
    UI_Garage_controller::instance->Click_MP_MainMenu();
  }
}

void CarSettings::AttachTrail() {
  const BonusController* bonuses = BonusController::instance;
  // The chosen trail is an index into the list; a negative or too large one means no trail.
  if (bonuses == nullptr || bonuses->trail < 0 || bonuses->trail >= static_cast<int>(bonuses->trails.size())) return;
  const std::string& effect = bonuses->trails[static_cast<size_t>(bonuses->trail)].effect;
  if (effect.empty()) return;
  GameObject* copy = Object::Instantiate(effect, transform);
  if (copy == nullptr) return;
  if (effectPos) {
    copy->transform->SetPosition(effectPos->transform->Position());
  } else {
    copy->transform->SetLocalPosition(Vector3{});
  }
}

bool CarSettings::IsRaceCar() const { return VehicleRules::RaceCarOf(*gameObject) != nullptr; }

int CarSettings::ShowroomConstraints(int constraints) {
  // Adds the locks to those already set, leaving x rotation and vertical movement as they were.
  return constraints | FreezePositionX | FreezePositionZ | FreezeRotationY | FreezeRotationZ;
}

void CarSettings::ScaleWheels(float s, float p) {
  if (!vehicle) return;
  for (const auto& wheel : vehicle->wheels) {
    if (!wheel) continue;
    // Always from the sizes the wheel was made with, so repeated set-ups do not compound.
    wheel->radius = wheel->defSize * s;
    if (WheelCollider* col = wheel->Collider()) {
      col->radius = wheel->defSize * s;
      col->suspensionDistance = wheel->defSuspension * p;
    }
    if (wheel->wheelModel) wheel->wheelModel->SetLocalScale(wheel->defSizeWheel * s);
  }
}

void CarSettings::SetTrack(float offset) {
  if (!vehicle) return;
  // Only the sideways position changes; height and lengthwise position stay as they are.
  auto place = [](const Ref<VehicleWheel>& wheel, float x) {
    if (!wheel) return;
    const Vector3 p = wheel->transform->LocalPosition();
    wheel->transform->SetLocalPosition(Vector3{x, p.y, p.z});
  };
  place(vehicle->frontRightWheel, offset);
  place(vehicle->rearRightWheel, offset);
  place(vehicle->frontLeftWheel, -offset);
  place(vehicle->rearLeftWheel, -offset);
}

float CarSettings::Upgraded(float base, int level) { return base * (1.0f + 0.05f * static_cast<float>(level)); }

std::string CarSettings::KeySuffix(const std::string& settingsName, int carId) {
  // The settings name wins when its fuel key exists or when neither key does. Only a save with,
  // say, "fuel3" and no fuel key under the name uses "3", and that suffix then serves the other
  // upgrade keys too.
  if (ProgressStore::HasKey("fuel" + settingsName) || !ProgressStore::HasKey("fuel" + std::to_string(carId))) {
    return settingsName;
  }
  return std::to_string(carId);
}

float CarSettings::ClampPercent(float value, float minValue, float maxValue) {
  // Only a bound that replaces the value is rounded; a value inside the range passes unchanged,
  // such as 117.5 in 80..200.
  if (value < minValue) value = std::round(minValue);
  if (value > maxValue) value = std::round(maxValue);
  return value;
}

float CarSettings::TrackFactor(float sizePercent, float maxDist) {
  if (sizePercent <= 100) return 1;
  if (!(maxDist > 0)) return 1;  // a designer value of 0 would divide by zero
  // With maxDist 150, size 180 gives 1.2, while size 120 gives 0.8 and is raised to 1, so the
  // track never narrows.
  return std::max(sizePercent / maxDist, 1.0f);
}

void CarSettings::GetUpgrade() {
  // A daily mode's car is no catalogue car: the player's keys are not its keys.
  if (GetComponent<DailyMode_Car>() != nullptr) {
    BindControllers();
    fuelMax = baseFuel;
    color = baseColor;
    if (car_Controller) car_Controller->fuel = fuelMax;
    if (carMat) carMat->GetMaterial().SetMainColor(color);
    return;
  }
  const std::string suffix = KeySuffix(name, id);
  fuelLevel = ProgressStore::GetInt("fuel" + suffix, 0);
  winchLevel = ProgressStore::GetInt("winch" + suffix, 0);
  speedLevel = ProgressStore::GetInt("speed" + suffix, 0);
  powerLevel = ProgressStore::GetInt("power" + suffix, 0);
  color = Quantised(ProgressStore::GetColor("color" + suffix, baseColor));

  BindControllers();
  fuelMax = Upgraded(baseFuel, fuelLevel);
  if (Winch* w = gameObject->GetComponent<Winch>()) w->power = Upgraded(baseWinch, winchLevel);
  if (car_Controller) {
    // The tank is filled to the upgraded capacity, so each set-up also refuels the car.
    car_Controller->fuel = fuelMax;
    car_Controller->SetTopSpeed(Upgraded(baseSpeed, speedLevel));
    car_Controller->SetEngineTorque(Upgraded(basePower, powerLevel));
  } else if (VehicleController* v = vehicle) {
    v->maxspeed = Upgraded(baseSpeed, speedLevel);
    v->engineTorque = Upgraded(basePower, powerLevel);
  }
  if (auto* presets = gameObject->GetComponent<CarPhysicController>())
    presets->RefreshDefault(Upgraded(basePower, powerLevel), Upgraded(baseSpeed, speedLevel), fuelMax);

  if (carMat) {
    Material& paint = carMat->GetMaterial();
    if (SameColor(color, paint.color())) ProgressStore::SetColor("color" + name, color);
    paint.SetMainColor(color);
  }

  // A race car's size comes with its race record, not from the single-player keys.
  if (!IsRaceCar()) {
    currSize = static_cast<float>(ProgressStore::GetInt("Size" + name, 100));
    currSuspension = static_cast<float>(ProgressStore::GetInt("Suspension" + name, 100));
    // The wheel offset is read once, before SetTrack moves the wheels. Read again later, an offset
    // of 0.8 widened by 1.2 to 0.96 would become the new base and grow at each set-up.
    if (!hasDefDistWheel && vehicle && vehicle->frontRightWheel) {
      defDistWheel = vehicle->frontRightWheel->transform->LocalPosition().x;
      hasDefDistWheel = true;
    }
    SetSizeAndSuspension();
  }
  ProgressStore::Save();
}

void CarSettings::CheckContent(const std::function<void(const std::string&)>& report) {
  const auto fail = [&](const std::string& what) {
    report(fmt::format("car {}: {}; the defaults stand", name, what));
  };
  // Both bounds are replaced together: 110..180 becomes 80..200, because 100 is the size the car
  // was made with.
  if (minSize > 100 || maxSize < 100) {
    fail(fmt::format("size range {}..{} does not hold 100", minSize, maxSize));
    minSize = 80;
    maxSize = 200;
  }
  if (minSuspension > 100 || maxSuspension < 100) {
    fail(fmt::format("suspension range {}..{} does not hold 100", minSuspension, maxSuspension));
    minSuspension = 80;
    maxSuspension = 200;
  }
  // Written as a negated test so that a value that is not a number is caught too.
  if (!(maxDistWheel > 0)) {
    fail(fmt::format("maxDistWheel {} is not above 0", maxDistWheel));
    maxDistWheel = 150;
  }
}

void CarSettings::SetSizeAndSuspension() {
  currSize = ClampPercent(currSize, minSize, maxSize);
  currSuspension = ClampPercent(currSuspension, minSuspension, maxSuspension);
  BindControllers();
  // Percents become factors here: size 120 scales the wheels by 1.2.
  ScaleWheels(currSize / 100.0f, currSuspension / 100.0f);
  if (!isTractor) SetTrack(TrackFactor(currSize, maxDistWheel) * defDistWheel);
  if (SceneManager::GetActiveScene().name == "menu") {
    // Prefers the body the vehicle controller drives and falls back to one on this object. The
    // locks are applied only in the menu scene, where the car stands on show.
    if (Rigidbody* body = vehicle && vehicle->Body() != nullptr ? vehicle->Body() : GetComponent<Rigidbody>()) {
      body->SetConstraints(ShowroomConstraints(body->constraints));
    }
  }
}

std::string CarSettings::GetDesc() const {
  if (!SettingsStore::HasKey("lang")) return "";
  const std::string lang = SettingsStore::GetString("lang", "");
  // The first entry in the stored language wins; there is no fallback to another language.
  for (const CarInfoDesc& d : desc) {
    if (d.lang == lang) return d.desc;
  }
  return "";
}
