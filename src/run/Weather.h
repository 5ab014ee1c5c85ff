#pragma once
// One weather preset of a level: sky, sun, fog, ambient light, rain and the
// camera's colour grading and bloom. `WeatherOld` is the older manager's
// smaller preset. Sky materials are named from the content's material library.

#include "platform/engine/Fields.h"
#include "platform/math.h"
#include "run/WeatherType.h"

#include <memory>
#include <string>

class Light;
class Material;

DUSTLINE_ENUM_NAMES(WeatherType, {0, "Night_Clear"}, {1, "Morning_Clear"}, {2, "Day_Clear"}, {3, "Evening_Clear"},
                    {4, "Night_Rain"}, {5, "Morning_Rain"}, {6, "Day_Rain"}, {7, "Evening_Rain"})

const char* WeatherTypeName(WeatherType type);

// The sky, sun and fog of a preset: all the older manager's preset holds, and
// what both managers put on the scene first.
class WeatherOld {
 public:
  Vector3 lightRot{50, -30, 0};
  float lightInt = 1;
  Color lightColor = Color::White();
  std::string sky;  // the sky material's name
  Color skyColor = Color::White();
  Color fogColor = Color(0.7f, 0.75f, 0.8f, 1);
  float fogEnd = 300;
  // The manager's own copy of the sky material, made when the manager wakes,
  // so blending never changes the material another scene starts from.
  std::shared_ptr<Material> skyMaterial;

  void Describe(FieldVisitor& f);
  // Sky material and tint, the sun (when the level has one) and the fog; with
  // `setFog` the fog is switched on, else it stays as the scene has it.
  void ApplySkySunFog(Light* sun, bool setFog) const;
};

class Weather : public WeatherOld {
 public:
  WeatherType weather = WeatherType::Day_Clear;
  Color aColor = Color::White();
  bool isRain = false;
  float shadowStrength = 1;
  bool isColorGrading = false;
  std::string LutTexture;
  float BlendAmount = 0.65f;
  bool isBloom = false;
  float bloomIntensity = 0.05f;
  float bloomRadius = 1;

  void Describe(FieldVisitor& f);
};
