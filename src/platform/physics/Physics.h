#pragma once
// The physics queries and settings game code calls: ray casts by layer mask, global
// gravity and the layer collision rules.

#include "platform/physics/PhysicsTypes.h"

#include <limits>
#include <vector>

class Physics {
 public:
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  // --- gravity, changeable at run time ---
  static Vector3 Gravity();
  static void SetGravity(Vector3 g);

  // --- layer collision matrix ---
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  // Whether queries see triggers when they do not say (QueryTriggerInteraction::UseGlobal).
  static bool QueriesHitTriggers();
  static void SetQueriesHitTriggers(bool value);

  // --- ray casts ---
  // The nearest collider along `direction` from `origin` within `maxDistance` on the
  // layers of `layerMask`; false when none.
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Infinity,
                      int layerMask = PhysicsLayers::DefaultRaycastLayers,
                      QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                      int layerMask = PhysicsLayers::DefaultRaycastLayers,
                      QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::UseGlobal);
  // The same, passing over every collider of `ignore` (a car looking past itself).
  static bool RaycastIgnoring(const Rigidbody* ignore, Vector3 origin, Vector3 direction, RaycastHit& hit,
                              float maxDistance, int layerMask,
                              QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::UseGlobal);
  // Every collider along the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                                            int layerMask = PhysicsLayers::DefaultRaycastLayers,
                                            QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::UseGlobal);

  // --- stepping by hand (tools; the frame loop steps the world itself) ---
  static void Simulate(float dt);
};
