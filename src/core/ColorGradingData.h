#pragma once
// Keeps the colour-grading effect's eight shaders loaded for the whole game:
// the first one registers and survives scene loads; a later copy destroys its object.

#include "platform/engine.h"

class ColorGradingData : public Component {
 public:
  static inline Ref<ColorGradingData> instance;
  std::string shaderBase, shaderBlend, shaderBlendCache, shaderMask, shaderMaskBlend, shaderDepthMask,
      shaderDepthMaskBlend, shaderProcessOnly;

  void Awake() override;
  void OnDestroy() override;
  void Describe(FieldVisitor& f) override;
};
