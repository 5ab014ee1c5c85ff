#pragma once
// The weather a location is played in. Named by number in the location records.
enum class WeatherType : int {
  Night_Clear = 0,
  Morning_Clear = 1,
  Day_Clear = 2,
  Evening_Clear = 3,
  Night_Rain = 4,
  Morning_Rain = 5,
  Day_Rain = 6,
  Evening_Rain = 7,
};
