/*
 * Publishes eight shader names through Describe and keeps one holder alive: Awake claims the
 * shared reference, and OnDestroy gives it up.
 */
#include "core/ColorGradingData.h"

DUSTLINE_COMPONENT(ColorGradingData)

void ColorGradingData::Describe(FieldVisitor& f) {
  f("shaderBase", shaderBase);
  f("shaderBlend", shaderBlend);
  f("shaderBlendCache", shaderBlendCache);
  f("shaderMask", shaderMask);
  f("shaderMaskBlend", shaderMaskBlend);
  f("shaderDepthMask", shaderDepthMask);
  f("shaderDepthMaskBlend", shaderDepthMaskBlend);
  f("shaderProcessOnly", shaderProcessOnly);
}

void ColorGradingData::Awake() {
  if (instance && instance.Get() != this) {
    Object::Destroy(gameObject);
    return;
  }
  instance = this;
  Object::DontDestroyOnLoad(gameObject);
}

void ColorGradingData::OnDestroy() {
  // A duplicate destroyed by Awake must not clear the survivor's reference.
  if (instance.Get() == this) instance.Reset();
}
