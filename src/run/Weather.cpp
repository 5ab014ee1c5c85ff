/*
 * Names weather types, lists the preset fields for the field visitor, and puts a preset's sky, sun
 * and fog into the shared render settings. Weather adds its own fields around those of WeatherOld,
 * and ApplySkySunFog serves both, leaving ambient light, rain and camera effects to the caller.
 */
#include "run/Weather.h"

#include "platform/render.h"

const char* WeatherTypeName(WeatherType type) {
  for (const auto& [value, name] : EnumNames<WeatherType>::values) {
    if (value == static_cast<int>(type)) return name;
  }
  // A number outside the table falls back to this name, so callers never get null.
  return "Day_Clear";
}

void Weather::Describe(FieldVisitor& f) {
  f("weather", weather);
  WeatherOld::Describe(f);
  f("aColor", aColor);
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

void WeatherOld::ApplySkySunFog(Light* sun, bool setFog) const {
  RenderSettings::skyMaterial = skyMaterial;
  RenderSettings::skybox = sky;
  if (sun != nullptr) {
    sun->transform->SetEulerAngles(lightRot);
    sun->color = lightColor;
    sun->intensity = lightInt;
  }
  RenderSettings::fog = setFog || RenderSettings::fog;
  RenderSettings::fogColor = fogColor;
  RenderSettings::fogEndDistance = fogEnd;
  if (skyMaterial) skyMaterial->SetColor("_Tint", skyColor);
}
