/*
 * Applies a weather preset to the scene at once, or drifts towards a randomly drawn one. Init,
 * delayed from Start, makes the default choice unless SetWeather by type has already found a
 * match; both routes end in Apply. Update passes the car's x to Step, which blends towards
 * weatherNext, runs the random timer and then settles the fog distance. endFog holds the preset's
 * fog distance apart from the render setting, which Step rewrites every frame.
 */
#include "run/WeatherManager.h"

#include "platform/engine.h"
#include "platform/render.h"
#include "run/CameraController.h"
#include "run/VehicleRules.h"

#include <fmt/format.h>

DUSTLINE_COMPONENT(WeatherManager)

namespace {

constexpr float kClosedFog = 40;  // fog end distance the fog closes in to beyond distActivFog

GameObject* RainObject() {
  CameraController* rig = CameraController::instance;
  return rig != nullptr && rig->rain ? rig->rain.Get() : nullptr;
}

}  // namespace

WeatherManager::WeatherManager() {
  RegisterMethod("Init", [this] { Init(); });
  RegisterMethod("SetWeatherInvoke", [this] { SetWeather(weather_temp); });
}

void WeatherManager::Describe(FieldVisitor& f) {
  f("weathers", weathers);
  f("dirLight", dirLight);
  f("setFog", setFog);
  f("distActivFog", distActivFog);
  f("baseWeather", baseWeather);
  f("isRandom", isRandom);
  f("timerSetRandMin", timerSetRandMin);
  f("timerSetRandMax", timerSetRandMax);
  f("timeChange", timeChange);
}

void WeatherManager::Awake() {
  Singleton::Register(instance, this);
  for (Weather& w : weathers) w.skyMaterial = MaterialLibrary::Copy(w.sky);
}

void WeatherManager::OnDestroy() {
  if (instance.Get() == this) instance.Reset();
}

void WeatherManager::Start() {
  Invoke("Init", 0.05f);
  if (isRandom) timerSet = Random::Range(timerSetRandMin, timerSetRandMax);
}

void WeatherManager::Init() {
  // Init and a type asked for through SetWeatherLate can run in either order: a type already
  // applied is kept here, and a later one replaces the preset chosen here.
  if (!isSetWeatherAlready) SetWeather(baseWeather);
}

void WeatherManager::SetWeatherLate(WeatherType type) {
  // Read only when the delayed call runs, so of two requests within 0.05 s the later type is used.
  weather_temp = type;
  Invoke("SetWeatherInvoke", 0.05f);
}

void WeatherManager::SetWeather(WeatherType type) {
  for (size_t i = 0; i < weathers.size(); ++i) {
    // The loop does not stop at a match: presets sharing a type are applied in turn and the last
    // one stays. With no match the flag is left alone, so a pending Init still makes its own
    // choice.
    if (weathers[i].weather != type) continue;
    Apply(i);
    isSetWeatherAlready = true;
  }
}

void WeatherManager::SetWeather(bool base) {
  if (weathers.empty()) {
    Log::Warning("WeatherManager: no weather presets; the scene keeps its own look");
    return;
  }
  Apply(base ? 0 : static_cast<size_t>(Random::Range(0, static_cast<int>(weathers.size()))));
}

void WeatherManager::Apply(size_t index) {
  if (index >= weathers.size()) return;
  const Weather& w = weathers[index];
  applied = static_cast<int>(index);
  // Both ends get the same preset, so a blend already running heads for this one instead of its
  // old target.
  weatherCurr = weatherNext = w;
  colorSkyCurr = w.skyColor;
  w.ApplySkySunFog(dirLight.Get(), setFog);
  if (Light* sun = dirLight.Get()) sun->shadowStrength = w.shadowStrength;
  endFog = w.fogEnd;
  RenderSettings::ambientSkyColor = w.aColor;
  // Without a rain object there is nothing to show: the preset stands as it is.
  if (GameObject* rain = RainObject()) rain->SetActive(w.isRain);
  // Grading and bloom are set here only; the blend in Step leaves them as they are.
  if (Camera* cam = Camera::Main()) {
    if (ColorGrading* grading = cam->gameObject->GetComponent<ColorGrading>()) {
      grading->on = w.isColorGrading;
      grading->lut = w.LutTexture;
      grading->blend = w.BlendAmount;
    }
    if (Bloom* bloom = cam->gameObject->GetComponent<Bloom>()) {
      bloom->on = w.isBloom;
      bloom->intensity = w.bloomIntensity;
      bloom->radius = w.bloomRadius;
    }
  }
}

void WeatherManager::Update() {
  VehicleRules* car = VehicleRules::instance;
  if (car == nullptr) {
    Step(Time::deltaTime, nullptr);
    return;
  }
  const float x = car->transform->Position().x;
  Step(Time::deltaTime, &x);
}

void WeatherManager::Step(float dt, const float* carX) {
  if (isChange) {
    // Each frame covers a share of the remaining gap: at dt 0.02 and timeChange 0.1, t is 0.002,
    // so the change is quickest at first and slows near the target.
    const float t = Mathf::Clamp01(dt * timeChange);
    if (RenderSettings::skyMaterial && weatherNext.skyMaterial && RenderSettings::skyMaterial != weatherNext.skyMaterial) {
      Material& sky = *RenderSettings::skyMaterial;
      sky.Lerp(sky, *weatherNext.skyMaterial, t);
    }
    if (Light* sun = dirLight.Get()) {
      const Quaternion to = Quaternion::Euler(weatherNext.lightRot);
      sun->transform->SetEulerAngles(Quaternion::Lerp(sun->transform->Rotation(), to, t).EulerAngles());
      sun->color = Color::Lerp(sun->color, weatherNext.lightColor, t);
      sun->intensity = Mathf::Lerp(sun->intensity, weatherNext.lightInt, t);
      sun->shadowStrength = Mathf::Lerp(sun->shadowStrength, weatherNext.shadowStrength, t);
    }
    RenderSettings::fogColor = Color::Lerp(RenderSettings::fogColor, weatherNext.fogColor, t);
    RenderSettings::fogEndDistance = Mathf::Lerp(RenderSettings::fogEndDistance, weatherNext.fogEnd, t);
    colorSkyCurr = Color::Lerp(colorSkyCurr, weatherNext.skyColor, t);
    if (weatherNext.skyMaterial) weatherNext.skyMaterial->SetColor("_Tint", colorSkyCurr);
    endFog = Mathf::Lerp(endFog, weatherNext.fogEnd, t);
  }

  if (isRandom) {
    // The change timer runs on the scaled clock, as the run does.
    timerSet -= dt;
    if (!(timerSet > 0)) {
      // Redrawn before the list is checked, so an empty list warns once per interval rather than
      // every frame.
      timerSet = Random::Range(timerSetRandMin, timerSetRandMax);
      if (weathers.empty()) {
        Log::Warning("WeatherManager: no presets to change to");
      } else {
        weatherCurr = weatherNext;
        // The tint starts from the old target's colour even if the last blend had not got that
        // far.
        colorSkyCurr = weatherCurr.skyColor;
        weatherNext = weathers[static_cast<size_t>(Random::Range(0, static_cast<int>(weathers.size())))];
        // Rain switches at once while the sky, sun and fog blend.
        if (GameObject* rain = RainObject()) rain->SetActive(weatherNext.isRain);
        isChange = true;
      }
    }
  }

  // Beyond distActivFog the fog closes in gradually: from 300 at dt 0.02 the first step gives 300
  // - 260 * 0.02 = 294.8. Short of that point, or without a car, the distance returns to endFog in
  // one frame.
  if (setFog && carX != nullptr && *carX > distActivFog) {
    RenderSettings::fogEndDistance = Mathf::Lerp(RenderSettings::fogEndDistance, kClosedFog, dt);
  } else {
    RenderSettings::fogEndDistance = endFog;
  }
}

std::string WeatherManager::Report() const {
  const GameObject* rain = RainObject();
  return fmt::format("weather: {}, rain {}, fog end {:g}", applied >= 0 ? WeatherTypeName(weatherCurr.weather) : "none",
                     rain != nullptr && rain->ActiveSelf() ? "on" : "off", RenderSettings::fogEndDistance);
}
