#pragma once
// Builds objects from content files: scenes (data/scenes/<name>.json) and
// templates (data/templates/<name>.json).
//
// A scene file:                          A template file is one object:
//   {"name": "level_1",                    {"name": "TestCar", "tag": "Player",
//    "objects": [ OBJECT, ... ]}            "components": [...], "children": [...]}
//
// OBJECT:
//   {"name": "Car", "tag": "Player", "layer": 8 or "Default", "active": true,
//    "position": [x, y, z], "rotation": [ex, ey, ez] (Euler degrees), "scale": [x, y, z],
//    "components": [{"type": "CarSettings", "fuelMax": 12, "respawn": {"ref": "Level/Respawn"}}],
//    "children": [OBJECT, ...]}
//   or {"template": "TestCar", "name": ..., "position": ..., ...} to place a template
//   instance (its name, tag, layer, active flag and pose may be overridden).
//
// Values: numbers, "text", true/false, [x, y] / [x, y, z] / [r, g, b, a] (or
// {"x":..} / {"r":..}), "#RRGGBB(AA)" colours, enums as numbers or names,
// arrays, records as {"field": value}. A reference is {"ref": "A/B"}: a path
// from the file's root objects (in a template, from the template's root; "."
// is the root itself), or "/A/B" for a path from the roots of the loaded scenes;
// null or "" for none. A reference field of a component type takes that
// component from the named object.
//
// Bad content never stops a load: an unreadable file, an unknown component,
// an unknown field, a wrong value or an unresolved reference is reported as
// "<file>: <object path>: <what>" (logged, and returned to the caller), and the
// rest of the file still loads.

#include "platform/math.h"

#include <string>
#include <string_view>
#include <vector>

class GameObject;
class Transform;

struct LoadResult {
  std::vector<GameObject*> roots;  // the objects made at the top of the file
  std::vector<std::string> errors;
  bool Ok() const { return errors.empty(); }
};

class ContentLoader {
 public:
  // --- templates ---
  // An instance of a template, made in the active scene (or under `parent`),
  // Awake and OnEnable done. nullptr when the template cannot be read at all.
  static GameObject* InstantiateTemplate(std::string_view name, const Vector3* position,
                                         const Quaternion* rotation, Transform* parent,
                                         std::vector<std::string>* errors = nullptr);
  // Tests: a template defined by text; it hides a file of the same name until Reset.
  static void DefineTemplate(std::string name, std::string json);
  static bool TemplateExists(std::string_view name);
  // Forgets the cached template files and the defined ones.
  static void Reset();

  // --- scenes (used by SceneManager) ---
  // Builds the objects of a scene document into the scene `sceneHandle`;
  // `fileLabel` names the file in errors.
  static LoadResult BuildScene(std::string_view json, const std::string& fileLabel, int sceneHandle);

  // --- files ---
  // The content root: DUSTLINE_DATA_DIR unless set.
  static std::string DataDirectory();
  static void SetDataDirectory(std::string directory);
  // Reads a whole file; false when missing or unreadable.
  static bool ReadFile(const std::string& path, std::string& out);
};
