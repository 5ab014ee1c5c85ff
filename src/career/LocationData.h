#pragma once
// One career location as the designer made it: the level scene it plays, its
// par time, the car that earns the car star, its weather, its early-purchase
// price, its optional quest and the car that finishing it grants.
// Values come from data/catalogue/locations.json, never from code.

#include "run/QuestType.h"
#include "run/WeatherType.h"
#include "core/IData.h"
#include "platform/math.h"

#include <string>

class LocationData : public IData {
 public:
  // --- designer fields ---
  std::string Id;            // "Location_<area>_<position>"
  std::string icon_;         // sprite name
  std::string displayName_;  // localisation key or plain name shown in the windows
  std::string sceneName;     // level scene loaded for a run
  float time = 0;            // par time in seconds
  Vector2 posInMap;          // item position in the list layout
  std::string carForStar;    // template name of the star car
  WeatherType weather = WeatherType::Day_Clear;
  int price = 0;             // single-player money to buy it early
  QuestType quest_Type = QuestType::None;
  std::string quest_Img;
  std::string quest_Desc;
  int quest_Exp = 0;
  int quest_Money = 0;
  int quest_ValMax = 0;
  float quest_Koef = 1;
  int bestTime = 0;                 // kept in the record; nothing reads it
  std::string bestTime_Reward_Car;  // template name granted on finish while not owned
  Vector2 levelMapPos;              // item position on the scrolling level map
  bool isDanger = false;

  // --- display (the common definition interface: read-only) ---
  std::string GetDisplayName() const override { return displayName_; }
  std::string GetIcon() const override { return icon_; }

  // The par time as "MM:SS" (minutes and seconds each 0..59, two digits).
  std::string timeInString() const;
  // "Area_" and the area digit of the id; "" (logged) for an id too short to carry one.
  std::string GetAreaName() const;
  // Same rule for any location id.
  static std::string AreaNameOf(const std::string& locationId);
};
