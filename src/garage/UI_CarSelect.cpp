/*
 * Runs the garage's car strip: which cells it holds, what a tap on each does, and the information,
 * repair and purchase controls around it. Init rebuilds the list of unbought pack cars and reloads
 * the strip, which then asks for its cells through the delegate methods. ClickItem turns a tap
 * into a garage change through currentCar and ChangeCar3, while carClick remembers the last car
 * tapped. Tick drives the delayed information panel and the once-a-second repair badge. Strip
 * positions count sorted cars first, then offers, then two shadow cells, and the index methods
 * here must agree on that order.
 */
#include "garage/UI_CarSelect.h"

#include "core/CarSettings.h"
#include "core/CarsList.h"
#include "core/Localisation.h"
#include "core/stores/ProgressStore.h"
#include "garage/CarRepairController.h"
#include "garage/GarageController.h"
#include "garage/GarageLinks.h"
#include "garage/UI_CarSelectItem.h"
#include "garage/UI_Garage_controller.h"
#include "garage/WinUpgradeController.h"
#include "online/ABController.h"
#include "online/ABTest.h"
#include "platform/log.h"
#include "shop/RewardWorking.h"
#include "shop/UI_SingleShopController.h"

#include <algorithm>

namespace {
constexpr float kCellSize = 200;
constexpr float kCarInfoDelay = 0.25f;

bool Contains(const std::vector<Ref<GameObject>>& list, const GameObject* car) {
  return std::any_of(list.begin(), list.end(), [&](const Ref<GameObject>& c) { return c.Get() == car; });
}
// The template name of the showroom car; "" without one.
std::string ShowroomTemplate() {
  // The settings carry the name of the spawned object; it is turned into a template name so that
  // it can be compared with catalogue entries.
  CarsList* list = CarsList::instance;
  CarSettings* settings = CarSettings::instance;
  return list != nullptr && settings != nullptr ? list->GetTemplateName(settings->name) : "";
}
}  // namespace

UI_CarSelect::UI_CarSelect() {
  // Invoke and CancelInvoke find the method by this text, so the three spellings must stay the
  // same.
  RegisterMethod("SpinInvoke", [this] { SpinInvoke(); });
}

UI_CarSelect::~UI_CarSelect() {
  if (instance.Get() == this) instance = nullptr;
}

void UI_CarSelect::Describe(FieldVisitor& f) {
  f("go_carInfo", go_carInfo);
  f("txt_speed", txt_speed); f("txt_power", txt_power); f("txt_fuel", txt_fuel); f("txt_desc", txt_desc);
  f("txt_speedName", txt_speedName); f("txt_powerName", txt_powerName); f("txt_fuelName", txt_fuelName);
  f("hScroller", hScroller);
  f("hScrollerTweenType", hScrollerTweenType);
  f("hScrollerScrollerOffset", hScrollerScrollerOffset);
  f("hScrollerCellOffset", hScrollerCellOffset);
  f("isUseSpacing", isUseSpacing);
  f("hScrollerTweenTime", hScrollerTweenTime);
  f("btnPlayOffer", btnPlayOffer); f("btnPlayOfferOpen", btnPlayOfferOpen);
  f("repairGO", repairGO); f("repairTime", repairTime);
  f("cellNormal", cellNormal); f("cellOffer", cellOffer); f("cellShadow", cellShadow);
  f("btnCarTime", btnCarTime); f("btnLock", btnLock);
  f("btnBuyCarsPackDisable", btnBuyCarsPackDisable);
  f("btnBuyCarsPack", btnBuyCarsPack);
  f("btnBuyCarsPack_Price", btnBuyCarsPack_Price);
  f("packsNameInIAP", packsNameInIAP);
  f("packsNameInPrefs", packsNameInPrefs);
}

void UI_CarSelect::Awake() { instance = this; }

void UI_CarSelect::OnEnable() {
  instance = this;
  Init();
}

// Forgetting the tapped car makes the first tap after reopening count as a new choice, even on the
// same car.
void UI_CarSelect::OnDisable() { carClick = nullptr; }

void UI_CarSelect::Update() { Tick(Time::deltaTime); }

// --- the strip's delegate ---

int UI_CarSelect::SortedCount() const {
  CarsList* list = CarsList::instance;
  return list != nullptr ? static_cast<int>(list->carsSorted.size()) : 0;
}

// The 2 stands for the closing shadow cells. With 5 sorted cars and 3 offers the strip has 10
// cells: 0 to 4 normal, 5 to 7 offers, 8 and 9 shadows.
int UI_CarSelect::GetNumberOfCells(RecyclingListView&) { return SortedCount() + static_cast<int>(carOffers.size()) + 2; }

float UI_CarSelect::GetCellViewSize(RecyclingListView&, int) { return kCellSize; }

ListViewCell* UI_CarSelect::GetCellView(RecyclingListView& view, int dataIndex, int) {
  CarsList* list = CarsList::instance;
  const int n = SortedCount();
  const int offers = static_cast<int>(carOffers.size());
  const std::string& cellTemplate = dataIndex < n ? cellNormal : dataIndex - n < offers ? cellOffer : cellShadow;
  auto* cell = dynamic_cast<UI_CarSelectItem*>(view.GetCellView(cellTemplate));
  // The cast fails when the view returns nothing or a cell without the car component; the strip
  // then gets no cell for this index.
  if (cell == nullptr) {
    Log::Error("UI_CarSelect: cell template \"{}\" holds no car cell", cellTemplate);
    return nullptr;
  }
  if (dataIndex < n) {
    // The -1 marks a car outside the packs; ClickItem tests carType >= 0 to recognise pack cars.
    cell->SetData(list->carsSorted[static_cast<size_t>(dataIndex)].Get(), -1);
    cell->gameObject->name = "Normal " + std::to_string(dataIndex);
  } else if (dataIndex - n < offers) {
    GameObject* car = carOffers[static_cast<size_t>(dataIndex - n)].Get();
    const CarSettings* settings = CarsList::SettingsOf(car);
    cell->SetData(car, settings != nullptr ? settings->typeCar : 0);
    cell->gameObject->name = "Offer " + std::to_string(dataIndex);
  } else {
    // True for the first shadow cell only: with 5 cars and 3 offers, index 8 gives 0 and index 9
    // gives 1.
    cell->SetDataShadow(dataIndex - n - offers == 0);
    cell->gameObject->name = "Shadow " + std::to_string(dataIndex);
  }
  return cell;
}

// Returns a pointer into the catalogue's own list, or null for an unknown type or without a
// catalogue. Callers read it at once and do not keep it.
const std::vector<Ref<GameObject>>* UI_CarSelect::PackCars(int type) {
  CarsList* list = CarsList::instance;
  if (list == nullptr) return nullptr;
  switch (type) {
    case 0: return &list->suvs;
    case 1: return &list->trucks;
    case 2: return &list->tractors;
    case 3: return &list->wars;
    default: return nullptr;
  }
}

// Looks for the showroom car among the sorted cars, then among the offers, whose positions start
// after the sorted ones. If neither holds it, the garage's own sorted index is used, or 0 without
// a garage.
int UI_CarSelect::ShowroomDataIndex() const {
  const std::string templateName = ShowroomTemplate();
  CarsList* list = CarsList::instance;
  if (list != nullptr)
    for (size_t i = 0; i < list->carsSorted.size(); ++i)
      if (CarsList::TemplateName(list->carsSorted[i].Get()) == templateName) return static_cast<int>(i);
  for (size_t i = 0; i < carOffers.size(); ++i)
    if (CarsList::TemplateName(carOffers[i].Get()) == templateName) return SortedCount() + static_cast<int>(i);
  return GarageController::instance ? GarageController::instance->currentCarSorted : 0;
}

// --- operations ---

void UI_CarSelect::Init() {
  carOffers.clear();
  for (int type = 0; type < 4; ++type) {
    // A pack type with no entry in packsNameInPrefs counts as not bought, so its cars stay among
    // the offers.
    const bool bought = type < static_cast<int>(packsNameInPrefs.size()) &&
                        ProgressStore::GetBool(packsNameInPrefs[static_cast<size_t>(type)], false);
    if (bought) continue;
    if (const auto* cars = PackCars(type)) carOffers.insert(carOffers.end(), cars->begin(), cars->end());
  }

  // The free play of a locked car for an advert, under the free-car test.
  CarSettings* settings = CarSettings::instance;
  const std::string templateName = ShowroomTemplate();
  const ABTest* test = ABController::instance ? ABController::instance->GetAppliedTest(ABTest_Type::FreeCar) : nullptr;
  // The button appears only for an active free-car test that names the showroom car. An empty name
  // is ruled out separately, because ShowroomTemplate also returns "" when there is no car.
  UI_Garage_controller::SetShown(btnPlayOffer, test != nullptr && test->isActive && test->isAction() &&
                                                   !test->carName().empty() && test->carName() == templateName);
  UI_Garage_controller::SetShown(btnPlayOfferOpen, false);
  // Two cases override the test. If the free play was taken for this very car, the open button
  // replaces the offer. If it was taken for another car and the one on show has no owned flag,
  // both buttons go and the lock panel is shown.
  if (settings != nullptr && !clickPlayOfferCarName.empty() && clickPlayOfferCarName == settings->name) {
    UI_Garage_controller::SetShown(btnPlayOffer, false);
    UI_Garage_controller::SetShown(btnPlayOfferOpen, true);
  } else if (settings != nullptr && isClickPlayOfferCar && !ProgressStore::GetBool(settings->name, false) &&
             !ProgressStore::GetBool(templateName, false)) {
    UI_Garage_controller::SetShown(btnPlayOffer, false);
    UI_Garage_controller::SetShown(btnPlayOfferOpen, false);
    if (UI_Garage_controller* hub = UI_Garage_controller::instance) UI_Garage_controller::SetShown(hub->lockCar, true);
  }

  TryViewCarRepair();

  if (!hScroller) return;
  const int showroom = ShowroomDataIndex();
  hScroller->SetDelegate(this, this);
  // The first load starts at the beginning of the strip. Later loads keep the relative position:
  // 300 of a scroll size of 1200 reloads at 0.25. A size of 0 would divide by zero and uses 0
  // instead.
  if (!isInit) {
    hScroller->ReloadData(0);
    isInit = true;
  } else {
    // The order and the packs may have changed (a new car, a purchase): every
    // cell is asked for again where the strip stands.
    const float size = hScroller->ScrollSize();
    hScroller->ReloadData(size > 0 ? hScroller->ScrollPosition() / size : 0);
  }
  // The strip moves only when the showroom car's position has changed. Cancelling first leaves a
  // single pending spin when Init runs several times within the delay.
  if (currentCarID != showroom) {
    currentCarID = showroom;
    CancelInvoke("SpinInvoke");
    Invoke("SpinInvoke", 0.25f);
  }
  ViewCarInfo();
}

void UI_CarSelect::Spin(int itemID) {
  // A hidden strip drops the request before currentCarID is touched, so the next enable still sees
  // a difference in Init and schedules the move.
  if (!gameObject->ActiveInHierarchy() || !hScroller) return;
  if (itemID == -1) itemID = GarageController::instance ? GarageController::instance->currentCarSorted : 0;
  currentCarID = itemID;
  hScroller->SetDelegate(this, this);
  hScroller->JumpToDataIndex(itemID, hScrollerScrollerOffset, hScrollerCellOffset, isUseSpacing, hScrollerTweenType,
                             hScrollerTweenTime, {}, RecyclingListView::JumpDirection::Closest);
}

void UI_CarSelect::SpinInvoke() {
  // Clears any further pending call, so one delayed request leads to one spin.
  CancelInvoke("SpinInvoke");
  Spin(currentCarID);
}

void UI_CarSelect::ViewCarInfo() {
  if (!go_carInfo) return;
  if (CarSettings::instance == nullptr) {
    go_carInfo->SetActive(false);
    return;
  }
  // Each call restarts the delay, so quick changes of car write the panel once, 0.25 s after the
  // last one. Without a car the panel is hidden at once.
  timerCarInfo = kCarInfoDelay;
  isTimerCarInfo = true;
}

void UI_CarSelect::WriteCarInfo() {
  CarSettings* car = CarSettings::instance;
  // Checked again because the car may have gone during the delay.
  if (car == nullptr || !go_carInfo) return;
  // GetUpgrade runs before the level fields are read for the three figures below.
  car->GetUpgrade();
  go_carInfo->SetActive(true);
  UI_Garage_controller::SetText(txt_speed,
                                std::to_string(WinUpgradeController::WholeUpgraded(car->baseSpeed, car->speedLevel)) + " km/h");
  UI_Garage_controller::SetText(txt_power,
                                std::to_string(WinUpgradeController::WholeUpgraded(car->basePower, car->powerLevel)) + " W");
  UI_Garage_controller::SetText(txt_fuel,
                                std::to_string(WinUpgradeController::WholeUpgraded(car->baseFuel, car->fuelLevel)) + " L");
  UI_Garage_controller::SetText(txt_desc, car->GetDesc());
  if (Localisation* texts = Localisation::instance) {
    UI_Garage_controller::SetText(txt_speedName, texts->GetText("speed"));
    UI_Garage_controller::SetText(txt_powerName, texts->GetText("power"));
    UI_Garage_controller::SetText(txt_fuelName, texts->GetText("fuel"));
  }
}

void UI_CarSelect::Tick(float deltaTime) {
  // The flag makes the countdown fire once; without it the panel would be written on every frame
  // after the delay ran out.
  if (isTimerCarInfo) {
    timerCarInfo -= deltaTime;
    if (timerCarInfo <= 0) {
      isTimerCarInfo = false;
      WriteCarInfo();
    }
  }
  timerRepair += deltaTime;
  if (timerRepair >= 1) {
    // Restarts from 0 and drops the overshoot, so the refresh comes at least a second apart. That
    // is enough for the badge text and for freeing the Play button soon after a repair ends.
    timerRepair = 0;
    const bool repairing = carRepair != nullptr && carRepair->isRepair();
    UI_Garage_controller::SetShown(repairGO, repairing);
    if (repairing) UI_Garage_controller::SetText(repairTime, carRepair->GetTimerAsString());
    UpdatePlayButton();
  }
}

void UI_CarSelect::TryViewCarRepair() {
  // Cleared first, so a car without a repair entry does not inherit the badge of the car shown
  // before it.
  carRepair = nullptr;
  if (CarRepairController* repair = CarRepairController::instance) {
    carRepair = repair->GetCarRepair(ShowroomTemplate());
    if (carRepair != nullptr) {
      // The car in view is not announced as repaired by the popup.
      auto& done = repair->carsRepaired;
      done.erase(std::remove(done.begin(), done.end(), carRepair), done.end());
    }
  }
  const bool repairing = carRepair != nullptr && carRepair->isRepair();
  UI_Garage_controller::SetShown(repairGO, repairing);
  if (repairing) UI_Garage_controller::SetText(repairTime, carRepair->GetTimerAsString());
  // Updates the Play button at once; waiting for Tick could leave the previous car's state on it
  // for up to a second.
  UpdatePlayButton();
}

// A car in repair cannot start a run; the badge's advert skip is the way out.
void UI_CarSelect::UpdatePlayButton() {
  UI_Garage_controller* hub = UI_Garage_controller::instance;
  if (hub == nullptr || !hub->btnPlay) return;
  // Without a repair entry the button becomes usable again, so this call both blocks and releases
  // it.
  if (auto* play = hub->btnPlay->GetComponent<Button>())
    play->interactable = !(carRepair != nullptr && carRepair->isRepair());
}

void UI_CarSelect::Select(GameObject* carTemplate, int stripIndex, bool isIgnoreOfferLimit) {
  // Set before the garage changes the car, so any code that runs during the change already sees
  // the new choice.
  carClick = carTemplate;
  Spin(stripIndex);
  // Spin leaves currentCarID alone when the strip is hidden, so the position is stored here as
  // well.
  currentCarID = stripIndex;
  CarsList* list = CarsList::instance;
  if (GarageController* garage = GarageController::instance) {
    // ChangeCar3 is called with a step of 0, so the wanted car must already be in currentCar.
    if (list != nullptr) garage->currentCar = list->GetCarID(CarsList::TemplateName(carTemplate));
    garage->ChangeCar3(0, isIgnoreOfferLimit);
  }
}

// Shows the one button whose position equals the pack type: type 2 shows the third and hides the
// rest. Prices are filled for all packs, up to the shorter of the two lists.
void UI_CarSelect::ShowPackButtons(int type) {
  for (size_t i = 0; i < btnBuyCarsPack.size(); ++i)
    UI_Garage_controller::SetShown(btnBuyCarsPack[i], static_cast<int>(i) == type);
  for (size_t i = 0; i < btnBuyCarsPack_Price.size() && i < packsNameInIAP.size(); ++i)
    UI_Garage_controller::SetText(btnBuyCarsPack_Price[i], GarageLinks::PriceID(packsNameInIAP[i]));
}

// Hides the lock, pack and timed-car buttons first, then each kind of cell shows what it needs.
// The order of the tests matters: shadow cells have no car to read, and pack cars are handled
// before the timed and ordinary ones.
void UI_CarSelect::ClickItem(UI_CarSelectItem* cell) {
  if (cell == nullptr) return;
  UI_Garage_controller::SetShown(btnLock, false);
  for (const Ref<GameObject>& b : btnBuyCarsPack) UI_Garage_controller::SetShown(b, false);
  UI_Garage_controller::SetShown(btnCarTime, false);
  UI_Garage_controller* hub = UI_Garage_controller::instance;
  if (cell->isShadow) {
    if (!cell->IsLeague()) {
      Log::Error("UI_CarSelect: the offer teaser opens nothing");
      return;
    }
    if (hub != nullptr) {
      hub->DisableAllWindows();
      UI_Garage_controller::SetShown(hub->winLeague, true);
    }
    // The league cell opens a window without choosing a car, so carClick and currentCar stay as
    // they were.
    if (GarageController::instance) GarageController::instance->CheckOpenedCar();
    return;
  }
  CarSettings* settings = cell->Settings();
  CarsList* list = CarsList::instance;
  if (settings == nullptr || list == nullptr) return;
  GameObject* car = cell->car.Get();
  const std::string templateName = CarsList::TemplateName(car);
  const bool opened = Contains(list->carsOpened, car);
  const auto showDisable = [&](bool shown) {
    for (const Ref<GameObject>& b : btnBuyCarsPackDisable) UI_Garage_controller::SetShown(b, shown);
  };

  // For pack cars the buttons come before the repeat test: they were hidden above, and a second
  // tap on the same car must bring them back without changing the car again.
  if (cell->carType >= 0) {  // a car of a pack not bought
    UI_Garage_controller::SetShown(btnLock, true);
    showDisable(false);
    carTypeForBtnBuyCarsPack = cell->carType;
    ShowPackButtons(cell->carType);
    if (carClick.Get() == car) return;
    carClick = car;
    // The position comes from the offers, not from GetCarID_Sorted, because pack cars lie after
    // the sorted part of the strip.
    const int at = GetCarID_Offers(templateName);
    Spin(at);
    currentCarID = at;
    if (GarageController* garage = GarageController::instance) {
      garage->currentCar = list->GetCarID(templateName);
      garage->ChangeCar3(0, true);  // shown although it is not in the carousel order
    }
    // Set again after ChangeCar3, so the state of this cell has the last word whatever the change
    // did to the buttons.
    UI_Garage_controller::SetShown(btnLock, true);
    ShowPackButtons(cell->carType);
    return;
  }
  // An unopened timed car follows the same pattern as a pack car, with its own button in place of
  // the pack ones. Once it is on the opened list it is treated as an ordinary car.
  if (settings->isCarTime && !opened) {
    UI_Garage_controller::SetShown(btnLock, true);
    showDisable(false);
    UI_Garage_controller::SetShown(btnCarTime, true);
    if (carClick.Get() == car) return;
    Select(car, list->GetCarID_Sorted(templateName), false);
    UI_Garage_controller::SetShown(btnLock, true);
    UI_Garage_controller::SetShown(btnCarTime, true);
    return;
  }
  if (carClick.Get() == car) return;
  Select(car, list->GetCarID_Sorted(templateName), false);
  // Decided from the opened list as read before the change. The disabled pack buttons accompany
  // the lock of an ordinary car, while the two branches above hide them.
  UI_Garage_controller::SetShown(btnLock, !opened);
  showDisable(!opened);
}

// Turns a place among the offers into a strip position: with 5 sorted cars the second offer, at 1,
// gives 6. A name that is not among them gives 0.
int UI_CarSelect::GetCarID_Offers(const std::string& templateName) const {
  for (size_t i = 0; i < carOffers.size(); ++i)
    if (CarsList::TemplateName(carOffers[i].Get()) == templateName) return static_cast<int>(i) + SortedCount();
  return 0;
}

void UI_CarSelect::Click_BtnBuyCarsPack() {
  if (UI_SingleShopController* shop = UI_SingleShopController::instance) {
    shop->OpenMainWindow();
    shop->OpenWindow("cars");
  }
  // Uses the pack type stored at the last tap on a pack car. The shop and its cars page are opened
  // before the pack information is asked for.
  GarageLinks::OpenPackInfo(carTypeForBtnBuyCarsPack);
}

void UI_CarSelect::ClickPlayOfferCar() {
  // The free play can be started once: nothing in this class sets the flag back.
  if (isClickPlayOfferCar) return;
  isClickPlayOfferCar = true;
  // Stores the object name, not the template name, because Init compares it with the settings'
  // name in the same form.
  if (CarSettings::instance) clickPlayOfferCarName = CarSettings::instance->name;
  RewardWorking* ads = RewardWorking::instance;
  if (ads == nullptr) return;
  // Removing first keeps a single subscription under this name.
  ads->AdsFinished.Remove(this, "PlayOfferCar");
  ads->AdsFinished.Add(this, "PlayOfferCar", [this] { PlayOfferCar(); });
  ads->RewardedAds();
}

void UI_CarSelect::PlayOfferCar() {
  // AdsFinished also serves other rewards, such as the repair skip; without this removal a later
  // advert would open the upgrade window again.
  if (RewardWorking* ads = RewardWorking::instance) ads->AdsFinished.Remove(this, "PlayOfferCar");
  if (UI_Garage_controller* hub = UI_Garage_controller::instance) {
    UI_Garage_controller::SetShown(hub->winCars, false);
    UI_Garage_controller::SetShown(hub->winUpgradeCar, true);
  }
}

void UI_CarSelect::ClickSkipCarRepair() {
  CarRepairController* repair = CarRepairController::instance;
  RewardWorking* ads = RewardWorking::instance;
  // All three conditions are checked before subscribing, so a refused tap leaves no handler
  // waiting for somebody else's advert.
  if (repair == nullptr || !repair->isCan || ads == nullptr) return;
  // One subscription however often the badge is tapped before the advert pays.
  ads->AdsFinished.Remove(this, "SkipRepairCar");
  ads->AdsFinished.Add(this, "SkipRepairCar", [this] { SkipRepairCar(); });
  ads->RewardedAds();
}

void UI_CarSelect::SkipRepairCar() {
  if (RewardWorking* ads = RewardWorking::instance) ads->AdsFinished.Remove(this, "SkipRepairCar");
  if (CarRepairController* repair = CarRepairController::instance) repair->AddRepairToCar(ShowroomTemplate());
  // Reads the repair state again right after the reward, so the badge and the Play button follow
  // without waiting for the next Tick refresh.
  TryViewCarRepair();
}

DUSTLINE_COMPONENT(UI_CarSelect)
DUSTLINE_METHOD(UI_CarSelect, Click_BtnBuyCarsPack)
DUSTLINE_METHOD(UI_CarSelect, ClickPlayOfferCar)
DUSTLINE_METHOD(UI_CarSelect, ClickSkipCarRepair)
