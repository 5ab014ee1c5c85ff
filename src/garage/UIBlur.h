#pragma once
// Blurs what lies behind a window: the graphic on this object is drawn with a
// Gaussian-blur material whose strength follows `blurSize`.

#include "platform/engine.h"
#include "platform/ui.h"

#include <memory>

class Material;

class UIBlur : public Component, public IMaterialModifier {
 public:
  static constexpr const char* kShader = "Vertigo/UIGaussianBlur";
  static constexpr const char* kBlurProperty = "_blurSizeXY";

  float blurSize = 5;
  std::shared_ptr<Material> myMaterial;  // made at the first enable, kept after

  void Describe(FieldVisitor& f) override;
  void OnEnable() override;
  void Update() override;
  // Whatever the graphic would be drawn with, it is drawn with the blur.
  Material* GetModifiedMaterial(Material* baseMaterial) override;
};
