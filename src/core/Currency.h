#pragma once
// The six currencies the player holds. Stored and sent as their numbers.

enum class Currency : int {
  Money = 0,        // multiplayer money ("MP_money")
  Gold = 1,         // multiplayer gold ("MP_gold")
  Fuel = 2,         // multiplayer fuel tickets ("MP_fuel", with "fuelTimestamp")
  ExpSingle = 3,    // single-player experience ("exp")
  MoneySingle = 4,  // single-player money ("money")
  FuelSingle = 5,   // single-player fuel tickets ("fuelSingle")
};
