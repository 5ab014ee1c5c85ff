#pragma once
// What the player would see and hear, headless: cameras, lights, render
// settings, materials, renderers, screen effects, particles, lines, sounds and
// animators keep their state as components (render settings as one static
// record), so tests read it. A window front end can draw from the same state.

#include "platform/engine.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// --- materials ---

// A material: a shader's named properties ("_Color", "_Tint", "_MainTex" with
// its offset and scale, floats). Renderers share one unless a copy is asked for.
class Material {
 public:
  Material() = default;
  explicit Material(std::string name_) : name(std::move(name_)) {}
  std::string name;
  std::string shader;

  Color GetColor(const std::string& property) const;  // white when unset
  void SetColor(const std::string& property, Color c) { colors[property] = c; }
  float GetFloat(const std::string& property) const;  // 0 when unset
  void SetFloat(const std::string& property, float v) { floats[property] = v; }
  std::string GetTexture(const std::string& property) const;
  void SetTexture(const std::string& property, std::string texture) { textures[property] = std::move(texture); }
  Vector2 GetTextureOffset(const std::string& property) const;
  void SetTextureOffset(const std::string& property, Vector2 offset) { offsets[property] = offset; }
  Vector2 GetTextureScale(const std::string& property) const;  // (1, 1) when unset
  void SetTextureScale(const std::string& property, Vector2 scale) { scales[property] = scale; }
  bool HasProperty(const std::string& property) const;

  // The main colour, "_Color".
  Color color() const { return GetColor("_Color"); }
  void SetMainColor(Color c) { SetColor("_Color", c); }
  // Blends every colour and float toward `a`..`b` by t (0..1): this becomes a at 0, b at 1.
  void Lerp(const Material& a, const Material& b, float t);

  std::map<std::string, Color> colors;
  std::map<std::string, float> floats;
  std::map<std::string, std::string> textures;
  std::map<std::string, Vector2> offsets;
  std::map<std::string, Vector2> scales;
};

// Draws the object with a material.
class Renderer : public Component {
 public:
  bool enabledRenderer = true;  // drawn or not, apart from the component's own flag
  bool IsVisible() const { return enabledRenderer && IsActiveAndEnabled(); }
  // The shared material; setting it shares.
  std::shared_ptr<Material> sharedMaterial = std::make_shared<Material>();
  // The renderer's own material: the first call copies the shared one.
  Material& GetMaterial();
  void SetMaterial(const Material& m);
  std::string materialName;  // designer field: the material's name
  int sortingOrder = 0;
  void Describe(FieldVisitor& f) override;

 private:
  bool ownMaterial = false;
};

// --- cameras and light ---

// A half line from a point along a direction of length 1.
struct Ray {
  Vector3 origin;
  Vector3 direction;
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
 public:
  float fieldOfView = 60;
  float nearClipPlane = 0.3f, farClipPlane = 1000;
  bool orthographic = false;
  float orthographicSize = 5;
  Color backgroundColor = Color(0.19f, 0.30f, 0.47f, 1);
  int depth = 0;
  // The active camera tagged "MainCamera"; nullptr when none.
  static Camera* Main();
  // Screen points are pixels from the bottom left of the device's screen; z of
  // ScreenToWorldPoint is the distance in front of the camera.
  Ray ScreenPointToRay(Vector3 screenPoint) const;
  Vector3 ScreenToWorldPoint(Vector3 screenPoint) const;
  void Describe(FieldVisitor& f) override;
};

class Light : public Component {
 public:
  enum class Type : int { Spot = 0, Directional = 1, Point = 2 };
  Type type = Type::Directional;
  Color color = Color::White();
  float intensity = 1;
  float range = 10;
  bool shadows = true;
  float shadowStrength = 1;  // 0..1
  void Describe(FieldVisitor& f) override;
};

// The scene's look: sky, fog and ambient light. One record for the world.
struct RenderSettings {
  static inline std::string skybox;
  static inline bool fog = false;
  static inline Color fogColor = Color(0.5f, 0.5f, 0.5f, 1);
  static inline float fogStartDistance = 0;
  static inline float fogEndDistance = 300;
  static inline float fogDensity = 0.01f;
  static inline Color ambientSkyColor = Color(0.2f, 0.2f, 0.2f, 1);
  static inline Color ambientLight = Color(0.2f, 0.2f, 0.2f, 1);
  // The sky's material (skybox names it); none until a scene sets one.
  static inline std::shared_ptr<Material> skyMaterial;
  static void Reset();
};

// The content's named materials (data/render/materials.json): sky materials
// and the like that scenes name instead of carrying them.
class MaterialLibrary {
 public:
  // A copy of the named material, which the caller may change freely; none
  // (logged) when there is no such material.
  static std::shared_ptr<Material> Copy(const std::string& name);
  static bool Has(const std::string& name);
};

// Applies render settings when its scene loads (designer fields of a scene).
class SceneRenderSettings : public Component {
 public:
  std::string skybox;
  bool fog = false;
  Color fogColor = Color(0.5f, 0.5f, 0.5f, 1);
  float fogEndDistance = 300;
  Color ambientSkyColor = Color(0.2f, 0.2f, 0.2f, 1);
  void Awake() override;
  void Describe(FieldVisitor& f) override;
};

// --- screen effects on a camera ---

class ColorGrading : public Component {
 public:
  bool on = false;
  std::string lut;     // the lookup texture's name
  float blend = 0;     // 0..1
  void Describe(FieldVisitor& f) override;
};

class Bloom : public Component {
 public:
  bool on = false;
  float intensity = 1;
  float radius = 1;
  void Describe(FieldVisitor& f) override;
};

class ScreenShake : public Component {
 public:
  bool on = false;
  float speed = 1;
  Vector2 amplitude{0, 0};
  void Describe(FieldVisitor& f) override;
};

// --- effects ---

class ParticleSystem : public Component {
 public:
  bool playOnAwake = true;
  bool loop = true;
  float duration = 1;        // seconds of one cycle, for non-looping systems
  float emissionRate = 10;   // particles per second
  float emissionMultiplier = 1;  // scales emissionRate (0: no particles)
  bool emissionEnabled = true;
  float startSpeedMin = 5, startSpeedMax = 5;  // of each new particle
  Color startColor = Color::White();
  void Play();
  void Stop();
  void Pause();
  bool IsPlaying() const { return playing; }
  // Particles emitted in all, as time passes while playing.
  float EmittedCount() const { return emitted; }
  void Emit(int count) { emitted += count; }
  void Awake() override;
  void Update() override;
  void Describe(FieldVisitor& f) override;

 private:
  bool playing = false;
  float playedSeconds = 0;
  float emitted = 0;
};

class LineRenderer : public Component {
 public:
  std::vector<Vector3> positions;
  float startWidth = 0.1f, endWidth = 0.1f;
  Color startColor = Color::White(), endColor = Color::White();
  bool useWorldSpace = true;
  int PositionCount() const { return static_cast<int>(positions.size()); }
  void SetPositionCount(int n) { positions.resize(n < 0 ? 0 : static_cast<size_t>(n)); }
  void SetPosition(int index, Vector3 p);
  Vector3 GetPosition(int index) const;
  void Describe(FieldVisitor& f) override;
};

// --- sound ---

class AudioSource : public Component {
 public:
  std::string clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = false;
  float clipSeconds = 1;  // how long the clip lasts, for non-looping play
  void Play();
  void Stop();
  void Pause();
  bool IsPlaying() const { return playing; }
  // Plays a clip over whatever plays; recorded.
  void PlayOneShot(const std::string& oneShotClip, float volumeScale = 1);
  std::vector<std::string> oneShots;  // every one-shot clip played, in order
  int playCount = 0;                  // Play calls
  void Awake() override;
  void Update() override;
  void Describe(FieldVisitor& f) override;

 private:
  bool playing = false;
  float playedSeconds = 0;
};

// --- animation ---

// An animator: parameters set by the game are recorded; states change when a
// trigger names one ("state" of a trigger is the trigger's name unless the
// designer mapped it).
class Animator : public Component {
 public:
  struct Transition {
    std::string trigger;
    std::string state;
    void Describe(FieldVisitor& f) {
      f("trigger", trigger);
      f("state", state);
    }
  };
  struct Clip {
    std::string name;
    float length = 0;  // seconds
    void Describe(FieldVisitor& f) {
      f("name", name);
      f("length", length);
    }
  };
  std::string defaultState = "Idle";
  std::vector<Transition> transitions;
  std::vector<Clip> clips;
  // The length of the clip of that name; 0 (logged) when there is none.
  float ClipLength(const std::string& name) const;
  float speed = 1;

  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetBool(const std::string& name, bool v) { bools[name] = v; }
  void SetFloat(const std::string& name, float v) { floats[name] = v; }
  void SetInteger(const std::string& name, int v) { ints[name] = v; }
  bool GetBool(const std::string& name) const;
  float GetFloat(const std::string& name) const;
  int GetInteger(const std::string& name) const;
  bool IsTriggerSet(const std::string& name) const;
  void Play(const std::string& state) { currentState = state; }
  const std::string& CurrentState() const { return currentState; }
  // Every trigger set, in order.
  std::vector<std::string> triggerLog;
  void Awake() override;
  void Describe(FieldVisitor& f) override;

 private:
  std::string currentState;
  std::map<std::string, bool> bools;
  std::map<std::string, float> floats;
  std::map<std::string, int> ints;
  std::map<std::string, bool> triggers;
};
