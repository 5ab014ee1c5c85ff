#include "core/CarSettings.h"

#include "core/CarsList.h"
#include "core/stores/ProgressStore.h"
#include "core/stores/SettingsStore.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "run/VehicleRules.h"

#include <cmath>

DUSTLINE_COMPONENT(CarSettings)

namespace {

// Colours are kept with 8 bits per channel, as the store keeps them.
Color Quantised(Color c) {
  auto q = [](float v) { return std::round(Mathf::Clamp01(v) * 255.0f) / 255.0f; };
  return Color{q(c.r), q(c.g), q(c.b), q(c.a)};
}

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

void CarSettings::Start() {
  instance = this;
  car_Controller = gameObject->GetComponent<VehicleRules>();
  baseFuel = fuelMax;
  if (car_Controller) {
    baseSpeed = car_Controller->TopSpeed();
    basePower = car_Controller->EngineTorque();
  }
  if (CarsList::instance) {
    const std::string templateName = CarsList::instance->GetTemplateName(name);
    const int found = templateName.empty() ? -1 : CarsList::instance->FindCarID(templateName);
    id = found >= 0 ? found : 0;
  }
  GetUpgrade();
}

float CarSettings::Upgraded(float base, int level) { return base * (1.0f + 0.05f * static_cast<float>(level)); }

std::string CarSettings::KeySuffix(const std::string& settingsName, int carId) {
  if (ProgressStore::HasKey("fuel" + settingsName) || !ProgressStore::HasKey("fuel" + std::to_string(carId))) {
    return settingsName;
  }
  return std::to_string(carId);
}

float CarSettings::ClampPercent(float value, float minValue, float maxValue) {
  if (value < minValue) value = std::round(minValue);
  if (value > maxValue) value = std::round(maxValue);
  return value;
}

float CarSettings::TrackFactor(float sizePercent, float maxDist) {
  if (sizePercent <= 100) return 1;
  if (!(maxDist > 0)) return 1;  // a designer value of 0 would divide by zero
  return std::max(sizePercent / maxDist, 1.0f);
}

void CarSettings::GetUpgrade() {
  const std::string suffix = KeySuffix(name, id);
  fuelLevel = ProgressStore::GetInt("fuel" + suffix, 0);
  winchLevel = ProgressStore::GetInt("winch" + suffix, 0);
  speedLevel = ProgressStore::GetInt("speed" + suffix, 0);
  powerLevel = ProgressStore::GetInt("power" + suffix, 0);
  color = Quantised(ProgressStore::GetColor("color" + suffix, baseColor));

  fuelMax = Upgraded(baseFuel, fuelLevel);
  if (car_Controller) {
    car_Controller->fuel = fuelMax;
    car_Controller->SetTopSpeed(Upgraded(baseSpeed, speedLevel));
    car_Controller->SetEngineTorque(Upgraded(basePower, powerLevel));
  }

  if (carMat) {
    Material& paint = carMat->GetMaterial();
    if (SameColor(color, paint.color())) ProgressStore::SetColor("color" + name, color);
    paint.SetMainColor(color);
  }

  currSize = static_cast<float>(ProgressStore::GetInt("Size" + name, 100));
  currSuspension = static_cast<float>(ProgressStore::GetInt("Suspension" + name, 100));
  if (!hasDefDistWheel && car_Controller) {
    defDistWheel = car_Controller->FrontRightWheelOffset();
    hasDefDistWheel = true;
  }
  SetSizeAndSuspension();
  ProgressStore::Save();
}

void CarSettings::SetSizeAndSuspension() {
  currSize = ClampPercent(currSize, minSize, maxSize);
  currSuspension = ClampPercent(currSuspension, minSuspension, maxSuspension);
  if (!car_Controller) return;
  const float s = currSize / 100.0f;
  const float p = currSuspension / 100.0f;
  car_Controller->ScaleWheels(s, p);
  if (!isTractor) car_Controller->SetTrack(TrackFactor(currSize, maxDistWheel) * defDistWheel);
}

std::string CarSettings::GetDesc() const {
  if (!SettingsStore::HasKey("lang")) return "";
  const std::string lang = SettingsStore::GetString("lang", "");
  for (const CarInfoDesc& d : desc) {
    if (d.lang == lang) return d.desc;
  }
  return "";
}
