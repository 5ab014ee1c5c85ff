/*
 * Builds the location choice from the progress held by LocationsController and turns a selection
 * into a purchase or a run. Showing the window leads through OpenWindowState to Setup, which makes
 * the area items and, in the map layout, the locations of the areas too; in the list layout
 * OpenArea fills the row for one area. Click_LocationSelect keeps locationCurr here and in the
 * controller in step, and the info panel, Click_Buy and Click_Play work from it. Update moves the
 * map towards levelMapContentLerpPos and runs down the purchase guard. Hiding the window drops the
 * items and the selection.
 */
#include "career/UI_Locations.h"

#include "career/CareerLinks.h"
#include "career/LocationsController.h"
#include "career/UI_Locations_AreaItem.h"
#include "career/UI_Locations_LocationItem.h"
#include "core/PlayerInfo.h"
#include "core/stores/ProgressStore.h"
#include "core/stores/SettingsStore.h"
#include "platform/engine.h"
#include "platform/ui.h"

#include <cmath>

DUSTLINE_COMPONENT(UI_Locations)
DUSTLINE_METHOD(UI_Locations, Click_Play)
DUSTLINE_METHOD(UI_Locations, Click_Buy)
DUSTLINE_METHOD(UI_Locations, Click_Back)
DUSTLINE_METHOD(UI_Locations, ResetAfterBuy)
DUSTLINE_METHOD(UI_Locations, OnTap)
DUSTLINE_METHOD(UI_Locations, Click_Buy_Area)  // the button passes itself: its name is the area id

namespace {
void Show(const Ref<GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}
void SetText(const Ref<Text>& t, const std::string& value) {
  if (t) t->text = value;
}
// The star objects: object i shows while i < count.
void ShowStars(const std::vector<Ref<GameObject>>& stars, int count) {
  for (size_t i = 0; i < stars.size(); ++i) Show(stars[i], static_cast<int>(i) < count);
}
// The build order on the map. It matters: items are numbered through in this order, the first item
// made is the zero point of MapTargetX, and the first area with a match supplies the default
// selection.
const char* kAreaOrder[] = {"Area_1", "Area_2", "Area_3", "Area_4", "Area_5", "Area_6"};
constexpr const char* kLastLocation = "Location_5_9";
}  // namespace

UI_Locations::UI_Locations() {
  // Registered from construction: the reachability check presses Play again
  // through `instance`, also before the window's first frame.
  instance = this;
  // Invoke and CancelInvoke find these steps by name, so each string must match the one used at
  // the calls.
  RegisterMethod("isCheckInetTrue", [this] { isCheckInetTrue(); });
  RegisterMethod("isLevelMapTapTrue", [this] { isLevelMapTapTrue(); });
  RegisterMethod("isWaitMoveEndTrue", [this] { isWaitMoveEndTrue(); });
  RegisterMethod("OverViewMap", [this] { OverViewMap(); });
  RegisterMethod("CancelMove", [this] { CancelMove(); });
}

UI_Locations::~UI_Locations() {
  // A window made later has already replaced the reference, and the older one must not clear it.
  if (instance.Get() == this) instance.Reset();
}

void UI_Locations::Describe(FieldVisitor& f) {
  f("go_Upgrades", go_Upgrades);
  f("go_Areas", go_Areas);
  f("go_Locations", go_Locations);
  f("go_Locations_Info", go_Locations_Info);
  f("go_alertFuel", go_alertFuel);
  f("go_Play", go_Play);
  f("areaItemTemplate", areaItemTemplate);
  f("locationItemTemplate", locationItemTemplate);
  f("tr_ParentAreas", tr_ParentAreas);
  f("tr_ParentLocations", tr_ParentLocations);
  f("txt_Location_Name", txt_Location_Name);
  f("txt_Location_Time", txt_Location_Time);
  f("txt_Location_CarForStar", txt_Location_CarForStar);
  f("txt_Price", txt_Price);
  f("txt_Cars", txt_Cars);
  f("txt_Best", txt_Best);
  f("txt_Rules", txt_Rules);
  f("img_Location_Icon", img_Location_Icon);
  f("img_Best", img_Best);
  f("go_Location_Lock", go_Location_Lock);
  f("go_Location_Available", go_Location_Available);
  f("go_Location_Stars", go_Location_Stars);
  f("go_Location_StarsQuest", go_Location_StarsQuest);
  f("levelMap", levelMap);
  f("isLevelMap", isLevelMap);
  f("levelMapScroll", levelMapScroll);
  f("levelMapContent", levelMapContent);
  f("speedLerp", speedLerp);
  f("maxNumEnterInMapWindow", maxNumEnterInMapWindow);
  f("btnBuyArea_Parent", btnBuyArea_Parent);
  // The field names count from 2 and the arrays from 0: "btnBuyArea_2" and "btnBuyArea_2_price"
  // fill index 0, "btnBuyArea_5" fills index 3.
  for (int a = kFirstBuyArea; a <= kLastBuyArea; ++a) {
    const std::string name = "btnBuyArea_" + std::to_string(a);
    f(name.c_str(), btnBuyArea[static_cast<size_t>(a - kFirstBuyArea)]);
    f((name + "_price").c_str(), btnBuyArea_price[static_cast<size_t>(a - kFirstBuyArea)]);
  }
}

// --- showing and hiding ---

void UI_Locations::OnEnable() {
  isCanBuy = true;
  OpenWindowState();
}
void UI_Locations::OnDisable() { CloseWindowState(); }

// Purchases are allowed again when the window is shown, not when a purchase
// rebuilds it: that would lift the 3 s guard at once.
void UI_Locations::OpenWindowState() {
  // The map layout needs no reset here, as OpenMapAreas does it before it builds.
  if (!isLevelMap) ResetLocations();
  LocationsController* service = LocationsController::instance;
  if (!service) return;
  service->PrepareProgress();
  Setup();
}

// Forgetting locationCurr matters: OpenArea would otherwise pick the same location again instead
// of working out the default one. The speed goes back to 25 in case the window is hidden during
// the tour, which runs at 1.
void UI_Locations::CloseWindowState() {
  ResetLocations();
  locationForSelect.Reset();
  areaCurr.reset();
  locationCurr.reset();
  speedLerp = 25;
  isWaitMoveEnd = false;
  isLevelMapTap = false;
}

// Closing first drops the old items and selection, so the window is rebuilt from the current
// progress.
void UI_Locations::ResetAfterBuy() {
  CloseWindowState();
  OpenWindowState();
}

// An item's Ref may already be empty, so each is tested before its object is destroyed. With
// numLocation back at 0 the next item made is number 1.
void UI_Locations::ResetLocations() {
  for (auto& item : listLocations_Items)
    if (item) Object::Destroy(item->gameObject);
  listLocations_Items.clear();
  numLocation = 0;
}

// --- building ---

void UI_Locations::Setup() {
  // The building flag stops a second build from starting inside this one. Each build that gets
  // past it counts as an entry, including the rebuild after a purchase, and the count is stored.
  LocationsController* service = LocationsController::instance;
  if (!service || building) return;
  numEnterInMapWindow = SettingsStore::GetInt("numEnterInMapWindow", 0) + 1;
  SettingsStore::SetInt("numEnterInMapWindow", numEnterInMapWindow);
  SettingsStore::Save();
  // With a maximum of 5, a stored count of 3 becomes 4 and the tour is on; a stored 4 becomes 5
  // and it is off from then on.
  isOverviewMap = numEnterInMapWindow < maxNumEnterInMapWindow;
  if (service->areasProgress.empty()) service->LoadData("", "");

  building = true;
  pushAfterBuild = false;
  for (auto& item : listAreas_GOs)
    if (item) Object::Destroy(item->gameObject);
  listAreas_GOs.clear();
  std::shared_ptr<AreaInfo> current, next;
  const auto& areas = service->areasProgress;
  for (size_t i = 0; i < areas.size(); ++i) {
    const auto& area = areas[i];
    if (!area) continue;
    // An area opens by itself once the one before it is finished; the first has no predecessor and
    // is left out. The save is only noted here and pushed once after the loop, however many areas
    // open.
    if (i > 0 && areas[i - 1] && areas[i - 1]->IsAllLocationsIsFinish() && !area->isBuyed) {
      area->SetProgress(true);
      pushAfterBuild = true;
    }
    if (tr_ParentAreas) {
      if (GameObject* go = Object::Instantiate(areaItemTemplate, tr_ParentAreas.Get())) {
        go->transform->SetLocalScale({1, 1, 1});
        go->transform->SetLocalPosition({});
        if (auto* item = go->GetComponent<UI_Locations_AreaItem>()) {
          item->Setup(area);
          listAreas_GOs.emplace_back(item);
        }
      } else {
        Log::Error("UI_Locations: no area item template \"{}\"", areaItemTemplate);
      }
    }
    // Later areas overwrite earlier ones, so the last area that is owned but unfinished counts as
    // current. If it ends the list, next is null and the rules text stays empty.
    if (area->isBuyed && !area->IsAllLocationsIsFinish()) {
      current = area;
      next = i + 1 < areas.size() ? areas[i + 1] : nullptr;
    }
  }
  if (pushAfterBuild) CareerLinks::PushSave();

  // "…%…%…": the current area's name and the next one's in the two gaps.
  std::string rules;
  if (current && next && current->areaData && next->areaData) {
    // For "Do % for %" a is 3 and b is 9, so the pieces are "Do ", " for " and an empty tail, with
    // the two names between them. A text with fewer than two marks leaves the rules empty.
    const std::string text = CareerLinks::Localised("howToOpenArea");
    const size_t a = text.find('%');
    const size_t b = a == std::string::npos ? a : text.find('%', a + 1);
    if (b != std::string::npos) {
      rules = text.substr(0, a) + CareerLinks::Localised(current->areaData->GetDisplayName()) +
              text.substr(a + 1, b - a - 1) + CareerLinks::Localised(next->areaData->GetDisplayName()) +
              text.substr(b + 1);
    }
  }
  SetText(txt_Rules, rules);
  // Runs while building is still set, so nothing it triggers can start Setup again.
  if (isLevelMap) OpenMapAreas();
  building = false;
}

// Resets once and then lets OpenArea append area after area, so numLocation runs on across them.
// Area_6 joins only when its access flag is stored.
void UI_Locations::OpenMapAreas() {
  ResetLocations();
  LocationsController* service = LocationsController::instance;
  if (!service) return;
  const bool withArea6 = ProgressStore::GetBool("accessArea6", false);
  for (const char* id : kAreaOrder) {
    if (std::string(id) == "Area_6" && !withArea6) continue;
    if (auto area = service->GetAreaProgress(id)) OpenArea(area);
  }
}

void UI_Locations::OpenArea(const std::shared_ptr<AreaInfo>& area) {
  LocationsController* service = LocationsController::instance;
  if (!service || !area || !area->areaData) return;
  // Only the row shows a single area and must start empty. On the map a reset here would delete
  // the areas already placed.
  if (!isLevelMap) ResetLocations();
  areaCurr = area;
  service->areaCurr = area;
  numLocationsAvailableInArea = service->GetNumLocationsAvailableInArea(area->Id());
  Show(go_Areas, false);
  Show(go_Locations, true);
  Show(go_Locations_Info, false);

  bool selected = false, firstTapped = false;
  int selectedIndex = 0;
  const auto& locations = area->areaData->locations;
  for (size_t b = 0; b < locations.size(); ++b) {
    if (!locations[b] || !tr_ParentLocations) continue;
    auto info = service->GetLocationProgress(locations[b]->Id);
    if (!info) continue;
    ++numLocation;
    GameObject* go = Object::Instantiate(locationItemTemplate, tr_ParentLocations.Get());
    auto* item = go ? go->GetComponent<UI_Locations_LocationItem>() : nullptr;
    // A template without the item component ends this area's build; its stray object is destroyed,
    // since it is not in the list that ResetLocations clears.
    if (!item) {
      Log::Error("UI_Locations: no location item template \"{}\"", locationItemTemplate);
      if (go) Object::Destroy(go);
      return;
    }
    go->name = info->Id();
    const LocationData& data = *info->locationData;
    RectTransform& rect = RectTransform::Of(*go);
    rect.SetAnchors({0, 0});
    rect.SetAnchoredPosition({data.posInMap.x + kItemOffsetX, data.posInMap.y});
    const int pos = static_cast<int>(b);
    // The index is compared inclusively: with 2 available, indices 0, 1 and 2 pass and later ones
    // need to be bought. pos counts from 0 within the area's data, while numLocation counts the
    // items made, from 1.
    item->Setup(info, pos <= numLocationsAvailableInArea || info->isBuyed, numLocation);
    listLocations_Items.emplace_back(item);

    // A location already selected is found again by id. Otherwise the default is the one at the
    // available count, or the last location once its area is finished. As soon as one is chosen
    // locationCurr is set, so on the map the areas that follow match only that id.
    const bool select = locationCurr ? locationCurr->Id() == info->Id()
                                     : pos == numLocationsAvailableInArea ||
                                           (info->Id() == kLastLocation && area->IsAllLocationsIsFinish());
    if (select) {
      // During the map's tour the selection waits: OverViewMap makes it later through
      // locationForSelect, once the map has been shown from its far end.
      if (!isOverviewMap) Click_LocationSelect(item);
      locationForSelect = Ref<UI_Locations_LocationItem>(item);
      locationCurr = info;
      selected = true;
      // The whole area finished: the row stands past its last location.
      selectedIndex = info->Id() == kLastLocation && area->IsAllLocationsIsFinish() ? static_cast<int>(locations.size()) : pos;
    }
    if (isLevelMap) {
      // Reparenting comes before the anchors and position, which are meant relative to the map.
      // They replace the row placement set above: a levelMapPos of (100, 50) lands at (1345, 255).
      if (levelMap) go->transform->SetParent(levelMap->transform, false);
      rect.SetAnchors({0, 0});
      rect.SetAnchoredPosition(data.levelMapPos + kMapOffset);
      go->transform->SetLocalScale({kMapItemScale, kMapItemScale, kMapItemScale});
      if (isOverviewMap && info->Id() == kLastLocation && levelMapScroll) {
        const Vector2 content = levelMapScroll->ContentPosition();
        // The tour starts at the far end. Content and target get the same position, so Update sees
        // no distance and holds still for the half second until OverViewMap sets the real target.
        levelMapContentLerpPos = {MapTargetX(data), content.y};
        levelMapScroll->SetContentPosition(levelMapContentLerpPos);
        Invoke("OverViewMap", 0.5f);
        CancelInvoke("isLevelMapTapTrue");
      }
    }
  }

  if (isLevelMap) {
    if (locationCurr) Show(go_Locations_Info, true);
    PlaceBuyButtons();
  } else {
    // Nothing matched, so the first item is tapped to give the info panel and Play a location to
    // work with. The row then stays at its start.
    if (!selected && !listLocations_Items.empty()) {
      listLocations_Items.front()->Click();
      firstTapped = true;
    }
    if (tr_ParentLocations) {
      const Vector3 p = tr_ParentLocations->LocalPosition();
      const int i = firstTapped ? 0 : selectedIndex;
      // Each index shifts the row by 250 to the left, so index 3 puts it at x -750; y and z are
      // kept.
      tr_ParentLocations->SetLocalPosition({kItemOffsetX * static_cast<float>(i), p.y, p.z});
    }
  }
}

// Runs after each area built on the map, so the buttons are put last among their siblings again. A
// button whose area has no progress entry is hidden, as is one whose area is bought or finished.
void UI_Locations::PlaceBuyButtons() {
  LocationsController* service = LocationsController::instance;
  if (!service) return;
  for (int a = kFirstBuyArea; a <= kLastBuyArea; ++a) {
    const size_t k = static_cast<size_t>(a - kFirstBuyArea);
    GameObject* button = btnBuyArea[k].Get();
    if (!button) continue;
    auto area = service->GetAreaProgress("Area_" + std::to_string(a));
    if (btnBuyArea_Parent) button->transform->SetAsLastSibling();  // drawn over the map
    button->SetActive(area && !area->isBuyed && !area->IsAllLocationsIsFinish());
    if (area && area->areaData) SetText(btnBuyArea_price[k], std::to_string(area->areaData->price_Money));
  }
}

// Content moves left as the view goes right, hence the minus sign. With the first item at 100, the
// location at 600 and a viewport 800 wide the target is -1300. Without items the zero point is 0.
float UI_Locations::MapTargetX(const LocationData& location) const {
  float firstX = 0;
  if (!listLocations_Items.empty() && listLocations_Items.front() && listLocations_Items.front()->locationInfo &&
      listLocations_Items.front()->locationInfo->locationData)
    firstX = listLocations_Items.front()->locationInfo->locationData->levelMapPos.x;
  const float width = levelMapScroll ? levelMapScroll->viewportWidth : 0;
  return -(location.levelMapPos.x - firstX + width);
}

// --- selection and the info panel ---

void UI_Locations::Click_LocationSelect(UI_Locations_LocationItem* item) {
  if (!item || !item->locationInfo || !item->locationInfo->locationData) {
    Log::Warning("UI_Locations: a location tap without a location");
    return;
  }
  for (auto& other : listLocations_Items)
    if (other) Show(other->go_Selected, other->locationInfo && other->locationInfo->Id() == item->locationInfo->Id());
  LocationsController* service = LocationsController::instance;
  locationForSelect = Ref<UI_Locations_LocationItem>(item);
  locationCurr = item->locationInfo;
  if (service) service->locationCurr = locationCurr;
  const LocationData& data = *locationCurr->locationData;
  if (isLevelMap) {
    if (service) {
      // The map shows several areas at once, so the area is taken from the location itself and not
      // from the one built last.
      areaCurr = service->GetAreaProgress(data.GetAreaName());
      service->areaCurr = areaCurr;
    }
    // Starts the automatic move and limits it to half a second, after which isLevelMapTapTrue
    // hands the map back. Reaching the target ends it sooner through isWaitMoveEnd. The tour skips
    // this, because the short limit would cut its slow glide.
    if (!isOverviewMap) {
      isLevelMapTap = false;
      Invoke("isLevelMapTapTrue", 0.5f);
      isWaitMoveEnd = true;
    }
    // The target keeps the current y, so the map only moves sideways.
    const float y = levelMapScroll ? levelMapScroll->ContentPosition().y : 0;
    levelMapContentLerpPos = {MapTargetX(data), y};
  }
  ShowInfo(*item);
}

// Expects an item with both location info and data; Click_LocationSelect has checked them.
void UI_Locations::ShowInfo(UI_Locations_LocationItem& item) {
  const LocationInfo& info = *item.locationInfo;
  const LocationData& data = *info.locationData;
  SetText(txt_Location_Name, CareerLinks::Localised(data.GetDisplayName()));
  SetText(txt_Location_Time, CareerLinks::Localised("finishLessTime") + " " + data.timeInString());
  SetText(txt_Location_CarForStar, CareerLinks::Localised("finishInThe") + " " + CareerLinks::CarDisplayName(data.carForStar));
  if (img_Location_Icon) img_Location_Icon->sprite = data.GetIcon();
  Show(go_Location_Lock, !item.isCanPlay);
  Show(go_Location_Available, item.isCanPlay);
  Show(go_Play, item.isCanPlay);
  SetText(txt_Price, std::to_string(data.price));
  ShowStars(go_Location_Stars, info.stars());
  const auto marks = info.starsArr();
  // Stops at the shorter of the two lists, so the designer may place fewer quest stars than there
  // are marks.
  for (size_t i = 0; i < go_Location_StarsQuest.size() && i < marks.size(); ++i)
    Show(go_Location_StarsQuest[i], marks[i] != 0);
  SetText(txt_Cars, CareerLinks::Localised("finishDifCar") + " " + std::to_string(info.cars.size()) + "/5 " +
                        info.GetCarsAsString());
  Show(go_Locations_Info, true);
  if (img_Best) img_Best->gameObject->SetActive(false);
  if (txt_Best) txt_Best->gameObject->SetActive(false);
}

// --- purchases ---

void UI_Locations::Click_Buy() {
  // Ignores further presses until the guard ends, so a quick double press cannot pay twice.
  if (!isCanBuy) return;
  if (!locationCurr || !locationCurr->locationData) {
    Log::Warning("UI_Locations: buy without a selected location");
    return;
  }
  const int price = locationCurr->locationData->price;
  // The stored money, not the hub's copy of it, which may be stale.
  if (ProgressStore::GetInt("money", 0) < price) {
    CareerLinks::OpenCoinsShop();
  } else {
    isCanBuy = false;
    // Update counts these seconds down and then allows purchases again.
    timerCanBuy = 3;
    CareerLinks::ReportLocationPurchase(*locationCurr);
    building = true;  // the rebuild below is the only one
    ResetLocations();
    locationCurr->SetProgress(true, false, -1, "");
    // The spending goes through the hub's copy: bring it to the stored amount first.
    CareerLinks::SetHubMoney(ProgressStore::GetInt("money", 0));
    PlayerInfo::SetCurrency(Currency::MoneySingle, false, price);
    building = false;
    if (isLevelMap) {
      OpenMapAreas();
    } else {
      OpenArea(areaCurr);
    }
    CareerLinks::PushSave();
  }
  // Reached after a purchase and after the shop was opened alike. The selection is dropped with
  // the old items, and the new build chooses its own.
  CloseWindowState();
  OpenWindowState();
}

void UI_Locations::Click_Buy_Area(GameObject* button) {
  LocationsController* service = LocationsController::instance;
  auto area = button && service ? service->GetAreaProgress(button->name) : nullptr;
  if (!area) {
    Log::Warning("UI_Locations: the buy button \"{}\" names no area", button ? button->name : std::string());
    return;
  }
  // A purchase refreshes the window through the area's progress; one refused
  // for money keeps the map as it is (the shop opens over it).
  area->Buy();
}

// --- leaving ---

void UI_Locations::Click_Back() {
  const bool rowShown = go_Locations && go_Locations->ActiveSelf();
  const bool areasShown = go_Areas && go_Areas->ActiveSelf();
  // In the list layout the first press goes from the row back to the areas and the next one
  // leaves. The map has no such step and leaves at once.
  if (!isLevelMap && rowShown && !areasShown) {
    Show(go_Areas, true);
    Show(go_Locations, false);
    return;
  }
  Show(go_Upgrades, true);
  gameObject->SetActive(false);
}

// --- frames and the map's movement ---

void UI_Locations::Update() {
  const float dt = Time::deltaTime;
  if (!isCanBuy) {
    timerCanBuy -= dt;
    if (timerCanBuy <= 0) {
      isCanBuy = true;
      timerCanBuy = 1;
    }
  }
  if (!isLevelMap || !levelMapScroll) return;
  Vector2 content = levelMapScroll->ContentPosition();
  // Measured before this frame's step, so an arrival is noticed on the following frame.
  dist = Vector2::Distance(content, levelMapContentLerpPos);
  if (!isLevelMapTap && dist >= kStopDistance) {
    // Each frame covers a share of the remaining way: at speed 25 and dt 0.02 that is half of it,
    // at the tour's speed 1 only a fiftieth. The way never quite reaches zero, which is why the
    // move ends at kStopDistance.
    content.x = Mathf::Lerp(content.x, levelMapContentLerpPos.x, dt * speedLerp);
    levelMapScroll->SetContentPosition(content);
  }
  // Arrival turns the automatic move off so that it no longer pulls against the player's
  // scrolling. For the tour CancelMove also restores speed and touches.
  if (isWaitMoveEnd && !isLevelMapTap && dist < kStopDistance) {
    isLevelMapTap = true;
    if (isOverviewMap) CancelMove();
  }
}

void UI_Locations::SetMapTouches(bool on) {
  if (!levelMap) return;
  if (auto* image = levelMap->GetComponent<Image>()) image->raycastTarget = on;
}

void UI_Locations::isLevelMapTapTrue() {
  // Drops other pending calls of the same name, so that none left from an earlier tap ends a later
  // move.
  CancelInvoke("isLevelMapTapTrue");
  isLevelMapTap = true;
}

// The second half of the tour: a slow glide from the far end to the selected location with touches
// off. isOverviewMap must still be true here, or the selection would start its half-second limit.
// Arrival counts only after 0.5 s, and CancelMove ends the tour after 2 s even if the target was
// not reached.
void UI_Locations::OverViewMap() {
  SetMapTouches(false);
  speedLerp = 1;
  if (locationForSelect) Click_LocationSelect(locationForSelect.Get());
  Invoke("isWaitMoveEndTrue", 0.5f);
  Invoke("CancelMove", 2.0f);
}

// Undoes everything the tour changed, so touches and the normal speed return whether it arrived or
// ran out of time.
void UI_Locations::CancelMove() {
  isWaitMoveEnd = false;
  isOverviewMap = false;
  isLevelMapTap = true;
  speedLerp = 25;
  CancelInvoke("isLevelMapTapTrue");
  SetMapTouches(true);
}

// --- Play ---

bool UI_Locations::Click_Play() {
  if (!locationCurr || !locationCurr->locationData) {
    Log::Warning("UI_Locations: Play without a selected location");
    return false;
  }
  // Connectivity first: the offline allowance and the no-ads product stand in for it.
  bool allowed = CareerLinks::IsDisableAds() || CareerLinks::AdRating() != 0 ||
                 CareerLinks::IsInternet();
  if (!allowed) {
    // Only the first refused press asks the checker. pressFromCheck marks the repeated press, so
    // if that one is refused too it goes on to the window instead of asking again.
    if (isCheckInet && !pressFromCheck) {
      bool handed = CareerLinks::CheckInternetFromPlay([this](bool verdict) { isCheckInet = verdict; },
                                                       [this] {
                                                         pressFromCheck = true;
                                                         Click_Play();
                                                         pressFromCheck = false;
                                                       });
      if (handed) return false;
      isCheckInet = false;  // no checker to ask: fall through to the window
    }
    CareerLinks::ShowNoInternetWindow();
    // Lets a press made a second or more later run the check again.
    Invoke("isCheckInetTrue", 1.0f);
    return false;
  }

  if (CareerLinks::FuelTicketsInUse()) {
    if (CareerLinks::FuelSingle() <= 0) {
      Log::Error("Не хватает бензина!");
      alertFuelShown = true;
      if (go_alertFuel) go_alertFuel->SetActive(true);
      return false;
    }
    CareerLinks::SpendFuelTicket();
  }

  const std::string carName = CareerLinks::GarageCarSettingsName();
  if (!carName.empty()) {
    ProgressStore::SetString("curCarName", carName);
    // Name and index come from the same car and are stored together, so they cannot name different
    // ones.
    ProgressStore::SetInt("currenCar", CareerLinks::CatalogueIndexOfSettingsName(carName));
  } else {
    // No garage car shown and none stored (a fresh job without the hub): the
    // run drives its own default car rather than a car named "".
    Log::Debug("UI_Locations: no garage car; the run takes its default car");
  }
  // Stored and pushed before the scene is loaded, so the chosen car is on record when the run
  // begins.
  ProgressStore::Save();
  CareerLinks::PushSave();

  Log::Debug("Грузим сцену локации {}: {}", locationCurr->locationData->GetDisplayName(),
             locationCurr->locationData->sceneName);
  if (LocationsController::instance) LocationsController::instance->LoadLocationLevel(locationCurr);
  return true;
}
