#pragma once
// The physics the game is written against: bodies, colliders, triggers and collision
// callbacks, ray casts by layer mask, layer collision rules, joints, global gravity,
// wheel colliders and the orientation controller. Bullet does the work underneath.

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Joint.h"
#include "platform/physics/RopeJoint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PIDOrientationController.h"
#include "platform/physics/PhysicMaterials.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TrackProfileCollider.h"
#include "platform/physics/WheelCollider.h"
