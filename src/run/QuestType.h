#pragma once
// The optional quest of a location. Stored with the location: the numbers are on disk.
enum class QuestType : int { None = 0, Flips = 1, Push = 2, HP = 3, Keys = 4 };
