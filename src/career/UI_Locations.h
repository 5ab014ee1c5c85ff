#pragma once
// The career window of the hub: the areas and their locations with stars and
// conditions, the purchase of locked areas and locations with single-player
// money, and the Play control (connectivity, the offline allowance, fuel
// tickets) that starts the selected location. Two layouts, chosen by the
// designer: a list of areas whose locations show as a row, or one scrolling
// level map of every location, which moves itself to the selected one (and,
// on the first builds, tours the map once).
// A screen of the menu scene: registered from construction, since it starts hidden.

#include "career/AreaInfo.h"
#include "career/LocationInfo.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class GameObject;
class Image;
class ScrollRect;
class Text;
class Transform;
class UI_Locations_AreaItem;
class UI_Locations_LocationItem;

class UI_Locations : public Component {
 public:
  // The last window made; absent once it is gone.
  static inline Ref<UI_Locations> instance;
  static constexpr int kFirstBuyArea = 2, kLastBuyArea = 5;  // areas with a buy button on the map
  static constexpr float kItemOffsetX = -250;                // list layout: item x from posInMap
  static constexpr Vector2 kMapOffset{1245, 205};            // map layout: item position from levelMapPos
  static constexpr float kMapItemScale = 0.3f;
  static constexpr float kStopDistance = 10;                 // the map's move ends closer than this

  UI_Locations();
  ~UI_Locations() override;
  void Describe(FieldVisitor& f) override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // --- designer fields: panels ---
  Ref<GameObject> go_Upgrades;        // the hub panel shown on leaving
  Ref<GameObject> go_Areas, go_Locations, go_Locations_Info, go_alertFuel;
  Ref<GameObject> go_Play;  // the window's own Play of the selection: shown while it can be played
  // --- templates and containers ---
  std::string areaItemTemplate = "AreaItem";
  std::string locationItemTemplate = "LocationItem";
  Ref<Transform> tr_ParentAreas, tr_ParentLocations;
  // --- info panel ---
  Ref<Text> txt_Location_Name, txt_Location_Time, txt_Location_CarForStar, txt_Price, txt_Cars, txt_Best, txt_Rules;
  Ref<Image> img_Location_Icon, img_Best;
  Ref<GameObject> go_Location_Lock, go_Location_Available;
  std::vector<Ref<GameObject>> go_Location_Stars, go_Location_StarsQuest;
  // --- map layout ---
  Ref<GameObject> levelMap;        // the map; its image takes touches
  bool isLevelMap = false;
  Ref<ScrollRect> levelMapScroll;
  Ref<Transform> levelMapContent;  // the scrolled content
  float speedLerp = 25;
  int maxNumEnterInMapWindow = 5;
  Ref<Transform> btnBuyArea_Parent;
  std::array<Ref<GameObject>, kLastBuyArea - kFirstBuyArea + 1> btnBuyArea;      // "btnBuyArea_2".."_5"
  std::array<Ref<Text>, kLastBuyArea - kFirstBuyArea + 1> btnBuyArea_price;      // "btnBuyArea_2_price"..

  // --- state ---
  std::vector<Ref<UI_Locations_AreaItem>> listAreas_GOs;
  std::vector<Ref<UI_Locations_LocationItem>> listLocations_Items;
  std::shared_ptr<AreaInfo> areaCurr;
  std::shared_ptr<LocationInfo> locationCurr;  // the selected location
  Ref<UI_Locations_LocationItem> locationForSelect;
  int numLocationsAvailableInArea = 0;
  int numLocation = 0;  // items made since the last reset
  bool isCanBuy = true;
  float timerCanBuy = 1;
  bool isCheckInet = true;     // the next refused press runs a reachability check first
  bool alertFuelShown = false; // the no-fuel alert is up
  Vector2 levelMapContentLerpPos;
  bool isLevelMapTap = false;  // true: the automatic move is off
  bool isWaitMoveEnd = false;
  float dist = 0;
  int numEnterInMapWindow = 0;
  bool isOverviewMap = false;

  // --- controls ---
  // The Play control. Returns true when the run was started.
  bool Click_Play();
  void Click_LocationSelect(UI_Locations_LocationItem* item);
  void Click_Buy();
  // A map buy button; its name is the area's id.
  void Click_Buy_Area(GameObject* button);
  void Click_Back();
  void ResetAfterBuy();
  void OnTap() {}

  // --- building ---
  void Setup();
  void OpenArea(const std::shared_ptr<AreaInfo>& area);
  // Destroys the location items and starts empty lists.
  void ResetLocations();

  // --- delayed steps, called by name ---
  void isCheckInetTrue() { isCheckInet = true; }
  void isLevelMapTapTrue();
  void isWaitMoveEndTrue() { isWaitMoveEnd = true; }
  void OverViewMap();
  void CancelMove();

 private:
  void OpenWindowState();  // the opening steps
  void CloseWindowState(); // the hiding steps
  void OpenMapAreas();     // map layout: every area's locations on the map
  void PlaceBuyButtons();
  float MapTargetX(const LocationData& location) const;
  void SetMapTouches(bool on);
  void ShowInfo(UI_Locations_LocationItem& item);
  bool building = false;     // an area opened while building starts no second build
  bool pushAfterBuild = false;
  bool pressFromCheck = false;
};
