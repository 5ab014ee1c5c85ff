// Cameras, lights, render settings and screen effects.

#include "platform/render.h"

#include "platform/device.h"

#include <algorithm>
#include <cmath>

Camera* Camera::Main() {
  // Takes the first tagged object that has an enabled Camera; a tagged object without one is
  // passed over and the search goes on.
  for (GameObject* g : GameObject::FindGameObjectsWithTag("MainCamera"))
    if (auto* c = g->GetComponent<Camera>(); c && c->Enabled()) return c;
  return nullptr;
}

namespace {
// The camera's frame through a screen point: forward + right * a + up * b,
// one unit deep.
Vector3 ThroughScreen(const Camera& cam, Vector3 screenPoint) {
  // Held to at least 1 so that a screen reported as 0 wide or high cannot cause a division by zero
  // here or in the aspect ratio.
  const float w = static_cast<float>(std::max(1, Device::ScreenWidth()));
  const float h = static_cast<float>(std::max(1, Device::ScreenHeight()));
  // Maps pixels to -1..1 with 0 at the centre: on a 1920 wide screen x = 0 gives -1, 960 gives 0
  // and 1920 gives 1.
  const float nx = 2 * screenPoint.x / w - 1, ny = 2 * screenPoint.y / h - 1;
  const Transform* t = cam.transform;
  if (cam.orthographic) return t->Forward();
  // fieldOfView is the full vertical angle in degrees, so this is half the view's height one unit
  // ahead. At 60 it is about 0.577, and at 1920 x 1080 the right edge lies about 1.026 to the
  // side.
  const float tanHalf = std::tan(cam.fieldOfView * Mathf::Deg2Rad / 2);
  // Left unnormalized on purpose of its callers: the forward part stays exactly 1, so
  // ScreenToWorldPoint can multiply by z and get a depth along the camera's forward axis, not
  // along the slanted ray.
  return t->Forward() + t->Right() * (nx * tanHalf * (w / h)) + t->Up() * (ny * tanHalf);
}
Vector3 OrthoOffset(const Camera& cam, Vector3 screenPoint) {
  const float w = static_cast<float>(std::max(1, Device::ScreenWidth()));
  const float h = static_cast<float>(std::max(1, Device::ScreenHeight()));
  const float nx = 2 * screenPoint.x / w - 1, ny = 2 * screenPoint.y / h - 1;
  // orthographicSize is half the view's height in world units. With 5 on a 1920 x 1080 screen the
  // top edge is 5 up and the right edge about 8.89 to the side.
  return cam.transform->Right() * (nx * cam.orthographicSize * (w / h)) + cam.transform->Up() * (ny * cam.orthographicSize);
}
}  // namespace

Ray Camera::ScreenPointToRay(Vector3 screenPoint) const {
  // Orthographic rays are parallel: the screen point moves the origin, and the direction is the
  // same for all of them.
  if (orthographic) return Ray{transform->Position() + OrthoOffset(*this, screenPoint), transform->Forward()};
  return Ray{transform->Position(), ThroughScreen(*this, screenPoint).Normalized()};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screenPoint) const {
  if (orthographic)
    return transform->Position() + OrthoOffset(*this, screenPoint) + transform->Forward() * screenPoint.z;
  return transform->Position() + ThroughScreen(*this, screenPoint) * screenPoint.z;
}

void Camera::Describe(FieldVisitor& f) {
  f("fieldOfView", fieldOfView);
  f("nearClipPlane", nearClipPlane);
  f("farClipPlane", farClipPlane);
  f("orthographic", orthographic);
  f("orthographicSize", orthographicSize);
  f("backgroundColor", backgroundColor);
  f("depth", depth);
}

DUSTLINE_ENUM_NAMES(Light::Type, {0, "Spot"}, {1, "Directional"}, {2, "Point"})

void Light::Describe(FieldVisitor& f) {
  f("type", type);
  f("color", color);
  f("intensity", intensity);
  f("range", range);
  f("shadows", shadows);
  f("shadowStrength", shadowStrength);
}

// These values repeat the initial ones in the header. A field added there needs a line here too,
// or its last value outlives the reset.
void RenderSettings::Reset() {
  skybox.clear();
  fog = false;
  fogColor = Color(0.5f, 0.5f, 0.5f, 1);
  fogStartDistance = 0;
  fogEndDistance = 300;
  fogDensity = 0.01f;
  ambientSkyColor = Color(0.2f, 0.2f, 0.2f, 1);
  ambientLight = Color(0.2f, 0.2f, 0.2f, 1);
  skyMaterial.reset();
}

DUSTLINE_ON_ENGINE_RESET([] { RenderSettings::Reset(); })

void SceneRenderSettings::Awake() {
  // Only these five settings are overwritten; fog start, fog density, ambientLight and skyMaterial
  // keep what they held before the scene.
  RenderSettings::skybox = skybox;
  RenderSettings::fog = fog;
  RenderSettings::fogColor = fogColor;
  RenderSettings::fogEndDistance = fogEndDistance;
  RenderSettings::ambientSkyColor = ambientSkyColor;
}

void SceneRenderSettings::Describe(FieldVisitor& f) {
  f("skybox", skybox);
  f("fog", fog);
  f("fogColor", fogColor);
  f("fogEndDistance", fogEndDistance);
  f("ambientSkyColor", ambientSkyColor);
}

void ColorGrading::Describe(FieldVisitor& f) {
  f("on", on);
  f("lut", lut);
  f("blend", blend);
}

void Bloom::Describe(FieldVisitor& f) {
  f("on", on);
  f("intensity", intensity);
  f("radius", radius);
}

void ScreenShake::Describe(FieldVisitor& f) {
  f("on", on);
  f("speed", speed);
  f("amplitude", amplitude);
}

DUSTLINE_COMPONENT(Camera)
DUSTLINE_COMPONENT(Light)
DUSTLINE_COMPONENT(SceneRenderSettings)
DUSTLINE_COMPONENT(ColorGrading)
DUSTLINE_COMPONENT(Bloom)
DUSTLINE_COMPONENT(ScreenShake)

void LinkPresentationComponents() {}
