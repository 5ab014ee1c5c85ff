#include "run/Weather.h"

const char* WeatherTypeName(WeatherType type) {
  for (const auto& [value, name] : EnumNames<WeatherType>::values) {
    if (value == static_cast<int>(type)) return name;
  }
  return "Day_Clear";
}

void Weather::Describe(FieldVisitor& f) {
  f("weather", weather);
  f("lightRot", lightRot);
  f("lightInt", lightInt);
  f("lightColor", lightColor);
  f("aColor", aColor);
  f("sky", sky);
  f("skyColor", skyColor);
  f("fogColor", fogColor);
  f("fogEnd", fogEnd);
  f("isRain", isRain);
  f("shadowStrength", shadowStrength);
  f("isColorGrading", isColorGrading);
  f("LutTexture", LutTexture);
  f("BlendAmount", BlendAmount);
  f("isBloom", isBloom);
  f("bloomIntensity", bloomIntensity);
  f("bloomRadius", bloomRadius);
}

void WeatherOld::Describe(FieldVisitor& f) {
  f("lightRot", lightRot);
  f("lightInt", lightInt);
  f("lightColor", lightColor);
  f("sky", sky);
  f("skyColor", skyColor);
  f("fogColor", fogColor);
  f("fogEnd", fogEnd);
}
