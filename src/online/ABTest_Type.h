#pragma once
// The kinds of A/B test the features ask about. Stored as their numbers.

enum class ABTest_Type : int {
  NoName = 0,
  FreeCar = 1,
  RepairCar = 2,
  WindowOffer = 3,
  WindowSingleShopCars = 4,
  Bonus = 5,
};
