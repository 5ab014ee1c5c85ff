#pragma once
// The tricks a run measures, read by medals, achievements and daily tasks.
enum class TrickType : int { TwoWheels = 0, Air = 1, CollisionNum = 2, CollisionForce = 3, Crates = 4, Money = 5, Flips = 6 };
