/*
 * Applies one preset when the scene starts, then keeps only the fog distance up to date. Awake
 * copies the sky materials, Start picks a preset through SetWeather, and Apply stores its fog
 * distance in endFog. Past distActivFog, Update eases the fog towards 40; otherwise it goes
 * straight back to endFog.
 */
#include "run/WeatherManagerOld.h"

#include "platform/engine.h"
#include "platform/render.h"
#include "run/VehicleRules.h"

DUSTLINE_COMPONENT(WeatherManagerOld)

void WeatherManagerOld::Describe(FieldVisitor& f) {
  f("weathers", weathers);
  f("dirLight", dirLight);
  f("setFog", setFog);
  f("distActivFog", distActivFog);
  f("baseWeather", baseWeather);
}

void WeatherManagerOld::Awake() {
  for (WeatherOld& w : weathers) w.skyMaterial = MaterialLibrary::Copy(w.sky);
}

void WeatherManagerOld::OnDestroy() {
  if (instance.Get() == this) instance.Reset();
}

void WeatherManagerOld::Start() {
  Singleton::Register(instance, this);
  SetWeather(baseWeather);
}

void WeatherManagerOld::SetWeather(bool base) {
  if (weathers.empty()) {
    Log::Warning("WeatherManagerOld: no weather presets; the scene keeps its own look");
    return;
  }
  Apply(base ? 0 : static_cast<size_t>(Random::Range(0, static_cast<int>(weathers.size()))));
}

void WeatherManagerOld::Apply(size_t index) {
  if (index >= weathers.size()) return;
  const WeatherOld& w = weathers[index];
  w.ApplySkySunFog(dirLight.Get(), setFog);
  // Update overwrites the render setting each frame, so the preset's distance has to be kept here
  // too.
  endFog = w.fogEnd;
}

void WeatherManagerOld::Update() {
  VehicleRules* car = VehicleRules::instance;
  if (setFog && car != nullptr && car->transform->Position().x > distActivFog) {
    RenderSettings::fogEndDistance = Mathf::Lerp(RenderSettings::fogEndDistance, 40, Time::deltaTime);
  } else {
    RenderSettings::fogEndDistance = endFog;
  }
}
