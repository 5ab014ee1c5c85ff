#pragma once
// The table of surface kinds by name (grip and bounce), from data/physics/materials.json
// and whatever game code or tests add. Colliders name their material; wheels report the
// material of the ground they stand on, so game code can tell dirt from asphalt.

#include "platform/physics/PhysicsTypes.h"

#include <string>
#include <string_view>

class PhysicMaterials {
 public:
  // The material of that name; nullptr (logged once per name) when the table lacks it.
  static const PhysicMaterial* Find(std::string_view name);
  // Adds or replaces a material; returns its lasting address.
  static const PhysicMaterial* Add(const PhysicMaterial& material);
  // Reads a table text {"materials": [{"name", "dynamicFriction", "staticFriction",
  // "bounciness", "frictionCombine", "bounceCombine"}]} (combine modes "Average",
  // "Minimum", "Multiply", "Maximum"); malformed entries are logged and skipped. False when the text is unreadable.
  static bool LoadText(std::string_view json, std::string_view sourceName);
  // Forgets everything; the default file is read again on next use.
  static void Reset();
};
