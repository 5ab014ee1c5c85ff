/*
 * Supplies a graphic with its own blur material and copies blurSize into it each frame, so the
 * strength can change while the window is open.
 */
#include "garage/UIBlur.h"

#include "platform/render.h"

#include <cmath>

DUSTLINE_COMPONENT(UIBlur)

void UIBlur::Describe(FieldVisitor& f) { f("blurSize", blurSize); }

void UIBlur::OnEnable() {
  if (myMaterial) return;
  myMaterial = std::make_shared<Material>("UIBlur");
  myMaterial->shader = kShader;
  myMaterial->SetFloat(kBlurProperty, blurSize);
}

void UIBlur::Update() {
  // A NaN or infinite strength is sent to the shader as 0.
  if (myMaterial) myMaterial->SetFloat(kBlurProperty, std::isfinite(blurSize) ? blurSize : 0.0f);
}

Material* UIBlur::GetModifiedMaterial(Material* baseMaterial) {
  // Before the first enable there is no blur material, and the graphic keeps its base one.
  return myMaterial ? myMaterial.get() : baseMaterial;
}
