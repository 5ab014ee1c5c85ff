#pragma once
// The older weather manager: the base preset (or a random one) at start and
// the distance fog; nothing else.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "run/Weather.h"

#include <vector>

class Light;

class WeatherManagerOld : public Component {
 public:
  static inline Ref<WeatherManagerOld> instance;

  std::vector<WeatherOld> weathers;
  Ref<Light> dirLight;
  bool setFog = false;
  float distActivFog = 2000;
  bool baseWeather = true;
  float endFog = 50;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Describe(FieldVisitor& f) override;

  void SetWeather(bool base);
  void Apply(size_t index);
};
