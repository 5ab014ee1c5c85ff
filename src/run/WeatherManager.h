#pragma once
// The weather of a level scene: applies the location's weather (asked at scene
// load, 0.05 s later), or the daily mode's, or its own base preset; can blend
// to a random preset from time to time; closes the fog in beyond `distActivFog`.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "run/Weather.h"

#include <vector>

class Light;

class WeatherManager : public Component {
 public:
  static inline Ref<WeatherManager> instance;

  // --- designer fields ---
  std::vector<Weather> weathers;  // element 0 is the base preset
  Ref<Light> dirLight;
  bool setFog = false;
  float distActivFog = 2000;
  bool baseWeather = true;
  bool isRandom = false;
  float timerSetRandMin = 5, timerSetRandMax = 15;
  float timeChange = 0.1f;

  // --- runtime ---
  float timerSet = 0;
  bool isChange = false;
  Weather weatherCurr, weatherNext;
  Color colorSkyCurr = Color::White();
  bool isSetWeatherAlready = false;
  WeatherType weather_temp = WeatherType::Night_Clear;
  float endFog = 50;
  int applied = -1;  // the preset applied last (-1: none yet)

  WeatherManager();
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Describe(FieldVisitor& f) override;

  void Init();
  void SetWeatherLate(WeatherType type);
  void SetWeather(WeatherType type);
  void SetWeather(bool base);
  void Apply(size_t index);
  // One frame of `dt` seconds with the car at x (nullptr: no car).
  void Step(float dt, const float* carX);

  // "weather: <type>, rain on|off, fog end N".
  std::string Report() const;
};
