// Materials and the renderers that draw with them.

#include "platform/render.h"

Color Material::GetColor(const std::string& property) const {
  // find keeps reading free of side effects: an unset property is not added, so HasProperty stays
  // false for it.
  auto it = colors.find(property);
  return it == colors.end() ? Color::White() : it->second;
}

float Material::GetFloat(const std::string& property) const {
  auto it = floats.find(property);
  return it == floats.end() ? 0.0f : it->second;
}

std::string Material::GetTexture(const std::string& property) const {
  auto it = textures.find(property);
  return it == textures.end() ? std::string() : it->second;
}

Vector2 Material::GetTextureOffset(const std::string& property) const {
  auto it = offsets.find(property);
  return it == offsets.end() ? Vector2{} : it->second;
}

Vector2 Material::GetTextureScale(const std::string& property) const {
  auto it = scales.find(property);
  // The default is 1 on both axes, not the zero used for offsets, since a scale of 0 would
  // collapse the texture.
  return it == scales.end() ? Vector2{1, 1} : it->second;
}

bool Material::HasProperty(const std::string& property) const {
  return colors.count(property) || floats.count(property) || textures.count(property) || offsets.count(property) ||
         scales.count(property);
}

// Runs over the keys of a, then over those only b has, with white or 0 standing in on the side
// that lacks one. A float of 4 only in b at t = 0.25 becomes 1. Textures, offsets, scales and
// properties found in neither stay untouched.
void Material::Lerp(const Material& a, const Material& b, float t) {
  t = Mathf::Clamp01(t);
  for (const auto& [key, ca] : a.colors) colors[key] = Color::Lerp(ca, b.GetColor(key), t);
  for (const auto& [key, cb] : b.colors)
    if (!a.colors.count(key)) colors[key] = Color::Lerp(Color::White(), cb, t);
  for (const auto& [key, fa] : a.floats) floats[key] = Mathf::LerpUnclamped(fa, b.GetFloat(key), t);
  for (const auto& [key, fb] : b.floats)
    if (!a.floats.count(key)) floats[key] = Mathf::LerpUnclamped(0.0f, fb, t);
}

Material& Renderer::GetMaterial() {
  if (!ownMaterial) {
    // The first use of a renderer's own material parts it from the shared one.
    sharedMaterial = std::make_shared<Material>(sharedMaterial ? *sharedMaterial : Material());
    // Later calls return this same copy, so changes made through the reference add up. A null
    // shared material is replaced by a blank one.
    ownMaterial = true;
  }
  return *sharedMaterial;
}

void Renderer::SetMaterial(const Material& m) {
  sharedMaterial = std::make_shared<Material>(m);
  // Marked as own because it is already a private copy; GetMaterial then hands it out without
  // copying again.
  ownMaterial = true;
}

void Renderer::Describe(FieldVisitor& f) {
  f("enabledRenderer", enabledRenderer);
  f("materialName", materialName);
  f("sortingOrder", sortingOrder);
  // Comes after the fields are visited, so a materialName filled in by the visitor is the one
  // used. A material that already has a name keeps it.
  if (sharedMaterial && sharedMaterial->name.empty()) sharedMaterial->name = materialName;
}

DUSTLINE_COMPONENT(Renderer)

void LinkMaterialComponents() {}
