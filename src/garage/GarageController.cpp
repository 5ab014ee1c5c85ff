/*
 * Keeps one car standing in the showroom and ties it to the saved progress. A carousel step or a
 * stored index picks a catalogue entry, then Spawn replaces the model and publishes its
 * CarSettings as the shared instance. Upgrade levels, hub texts and paint are all read through
 * that instance, so it must be set before any of them is refreshed. Each tick compares the live
 * paint with baseColor to show or hide the buy buttons, and counts down to a delayed first Init
 * when the account was not loaded at start.
 */
#include "garage/GarageController.h"

#include "career/TutorialController.h"
#include "core/CarData.h"
#include "core/CarSettings.h"
#include "core/CarsList.h"
#include "core/Currency.h"
#include "core/Localisation.h"
#include "core/PlayerInfo.h"
#include "core/stores/ProgressStore.h"
#include "garage/GarageLinks.h"
#include "garage/PlayerInfoOffline.h"
#include "garage/UI_Garage_controller.h"
#include "multiplayer/MP_Car.h"
#include "online/ABController.h"
#include "online/ABTest.h"
#include "online/AnalyticEvents.h"
#include "online/PlayfabController.h"
#include "platform/backend.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "shop/RewardWorking.h"
#include "shop/UI_SingleShopController.h"

#include <fmt/format.h>

#include <cmath>


namespace {
constexpr int kMaxLevel = 20;
// Serves as both the minimum balance and the amount charged, so the check and the payment cannot
// drift apart.
constexpr int kColorPrice = 2000;
constexpr float kStartFallbackSeconds = 2.0f;
constexpr float kMPCarFinishSeconds = 0.2f;

CarsList* Catalogue() { return CarsList::instance.Get(); }

// Paint is stored in four bytes: colours that store alike are the same paint.
bool SamePaint(Color a, Color b) {
  // Clamps, scales and rounds one channel: 0.500 gives 127.5 and 0.501 gives 127.755, both 128, so
  // the two count as the same paint.
  const auto byte = [](float v) { return static_cast<int>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
  return byte(a.r) == byte(b.r) && byte(a.g) == byte(b.g) && byte(a.b) == byte(b.b) && byte(a.a) == byte(b.a);
}

void PushSave() {
  if (PlayfabController::instance) PlayfabController::instance->SaveDataToPlayfab();
}
}  // namespace

GarageController::GarageController() {
  // Also registered here so a showroom made in code (tools, tests) is found before its start.
  instance = this;
  // The text must match the one ChangeCarMP passes to Invoke and CancelInvoke, as the delayed call
  // is found by name.
  RegisterMethod("SetupCarMP_Invoke", [this] { SetupCarMP_Invoke(); });
}

GarageController::~GarageController() {
  // Cleared only while it still points here, so destroying an old showroom does not wipe out a
  // newer one that has taken its place.
  if (instance.Get() == this) instance = nullptr;
}

void GarageController::OnDestroy() {
  // The advert callback captures this object, so it must be gone before the object is.
  if (advertSubscribed && RewardWorking::instance) RewardWorking::instance->AdsFinished.RemoveAll(this);
  if (instance.Get() == this) instance = nullptr;
}

void GarageController::Describe(FieldVisitor& f) {
  f("basePrice", basePrice);
  f("btn_buyColor", btn_buyColor);
  f("sky", sky);
  f("skyColor", skyColor);
}

// --- lifecycle ---

void GarageController::Start() {
  if (AnalyticEvents* analytics = AnalyticEvents::instance) {
    // Moves the running session time into the stored total: with 100 stored and 35.8 on the timer
    // the sum is 135, the fraction being dropped. The timer is then zeroed so the next start does
    // not add the same seconds again.
    const int64_t sum = ProgressStore::GetLong("sessions_long", 0) + static_cast<int64_t>(analytics->timerSession);
    analytics->timerSession = 0;
    analytics->sumLongSessions = sum;
    analytics->SessionLong();
    ProgressStore::SetLong("sessions_long", sum);
    ProgressStore::Save();
  }
  UI_Garage_controller* hub = UI_Garage_controller::instance;
  if (hub) UI_Garage_controller::SetShown(hub->waitCar, true);
  // Has to come before Init, because ChangeCar shows nothing while carsSorted is empty.
  if (CarsList* list = Catalogue()) list->SetupCarsSorted();
  if (sky) sky->GetMaterial().SetColor("_Tint", skyColor);
  instance = this;
  if (GameObject* spawn = GameObject::FindWithTag("Respawn")) resp = spawn->transform;
  PlayfabController* account = PlayfabController::instance;
  // With a loaded account the car appears at once. Otherwise Tick calls Init after two seconds
  // whether or not the account has arrived, so the showroom does not stay empty; a model already
  // standing needs no such wait.
  if (account && account->isLoaded) {
    Init();
  } else if (!model) {
    isTimerCheckSpawn = true;
    timerCheckSpawn = kStartFallbackSeconds;
  }
  if (hub && (Backend::Get().IsClientLoggedIn() || (account && account->isLoaded)))
    UI_Garage_controller::SetShown(hub->waitCar, false);
}

void GarageController::Update() { Tick(Time::deltaTime); }

void GarageController::Tick(float deltaTime) {
  // Placed before the early return because the buttons must follow the paint on every tick, long
  // after the start countdown is over.
  UpdateBuyButtons();
  if (!isTimerCheckSpawn) return;
  timerCheckSpawn -= deltaTime;
  if (timerCheckSpawn > 0) return;
  // Cleared first so the countdown triggers Init a single time.
  isTimerCheckSpawn = false;
  Init();
}

// --- the shown car ---

void GarageController::Init() {
  // Runs before the guard, so a repeated Init still refreshes the levels and the hub while the car
  // itself is left alone.
  GetUpgrade();
  if (isInit || model) return;
  isInit = true;
  CarsList* list = Catalogue();
  // Spawn and CheckOpenedCar use this same key, spelling included; changing it in one place would
  // lose the player's chosen car.
  currentCar = ProgressStore::GetInt("currenCar", 0);
  if (list && (currentCar < 0 || currentCar >= static_cast<int>(list->cars.size()))) {
    Log::Error("GarageController: stored car {} is not in the catalogue of {}; showing car 0", currentCar,
               list->cars.size());
    currentCar = 0;
  }
  if (list && !list->cars.empty()) {
    // ChangeCar works from the carousel position, not the catalogue index, so the stored index is
    // translated before the zero step below.
    currentCarSorted = list->GetCarID_Sorted(CarsList::TemplateName(list->cars[static_cast<size_t>(currentCar)].Get()));
  }
  ChangeCar(0);
  PlayerInfoOffline::Setup();
  if (!PlayerInfoOffline::carNew.empty()) {
    PlayerInfoOffline::ShowNewCarWindow(PlayerInfoOffline::carNew);
    PlayerInfoOffline::Setup();
  }
  GarageLinks::PrizeWheelWindow();
  GarageLinks::SetStarterOfferTest();
  if (TutorialController* tutorial = TutorialController::instance) tutorial->PayMoney();
}

void GarageController::GetUpgrade() {
  CarSettings* settings = CarSettings::instance;
  if (settings == nullptr) return;
  // Upgrade keys are a prefix joined to the settings name, not the template name; a car named
  // "Foo" keeps its fuel level under "fooFoo" only if the prefix is "foo", so here it is
  // "fuelFoo". A missing key reads as level 0.
  const std::string& name = settings->name;
  fuelLevel = ProgressStore::GetInt("fuel" + name, 0);
  winchLevel = ProgressStore::GetInt("winch" + name, 0);
  speedLevel = ProgressStore::GetInt("speed" + name, 0);
  powerLevel = ProgressStore::GetInt("power" + name, 0);
  SetUpgradeOnUI();
}

// Decides whether a car may be remembered as the current one. Experience is only compared, not
// spent, and reaching the price exactly is enough: 500 opens a car priced 500.
bool GarageController::IsUsable(const CarSettings& settings, const std::string& templateName) {
  if (ProgressStore::GetBool(templateName, false)) return true;
  if (ProgressStore::GetInt("exp", 0) >= settings.price) return true;
  // The off-road pack does not hand out the timed off-road cars.
  if (settings.typeCar == 0 && settings.isCarTime) return false;
  // An empty flag means the car type has no pack, so nothing is looked up for it.
  const std::string pack = CarsList::PackFlag(settings.typeCar);
  return !pack.empty() && ProgressStore::GetBool(pack, false);
}

// Decides what the hub displays, using the experience value handed in rather than the stored one.
// It also accepts the settings name and the event, so an event car can appear open without Spawn
// storing it as the current car.
bool GarageController::ShowsUnlocked(const CarSettings& settings, const std::string& templateName, int expMirror) {
  if (ProgressStore::GetBool(settings.name, false) || ProgressStore::GetBool(templateName, false)) return true;
  if (expMirror >= settings.price) return true;
  const std::string pack = CarsList::PackFlag(settings.typeCar);
  if (!pack.empty() && ProgressStore::GetBool(pack, false)) return true;
  return IsAvailableByEvent(settings.name);
}

bool GarageController::IsAvailableByEvent(const std::string& settingsName) {
  // The count must exceed 49, so the 50th opens the car.
  return settingsName == "Schwimmwagen" && ProgressStore::GetInt("Pumpkins", 0) > 49;
}

void GarageController::Spawn() {
  CarsList* list = Catalogue();
  if (list == nullptr || currentCar < 0 || currentCar >= static_cast<int>(list->cars.size()) ||
      !list->cars[static_cast<size_t>(currentCar)]) {
    Log::Error("GarageController: no catalogue car {} to show", currentCar);
    return;
  }
  // The index was checked above, so a bad one leaves the present car standing instead of clearing
  // the showroom.
  if (model) Object::Destroy(model.Get());
  const GameObject* original = list->cars[static_cast<size_t>(currentCar)].Get();
  const std::string templateName = CarsList::TemplateName(original);
  const Vector3 at = resp ? resp->Position() : Vector3{};
  const Quaternion facing = resp ? resp->Rotation() : Quaternion::Identity();
  GameObject* spawned = Object::Instantiate(templateName, at, facing);
  if (spawned == nullptr) {
    Log::Error("GarageController: car template {} did not spawn", templateName);
    return;
  }
  model = spawned;
  car = spawned->GetComponentInChildren<VehicleController>(true);
  if (car) car->handbrakeInput = 1;  // the showroom car never rolls
  mp_car = spawned->GetComponentInChildren<MP_Car>(true);
  CarSettings* settings = spawned->GetComponentInChildren<CarSettings>(true);
  // Published before GetUpgrade, which reads the levels of whichever car this instance names.
  if (settings) CarSettings::instance = settings;
  GetUpgrade();
  if (settings) {
    GarageLinks::CameraHints(settings->distance, settings->height, settings->heightOffset);
    // The car puts its stored paint on when it starts, a frame after this spawn.
    if (Material* paint = Paint()) baseColor = ProgressStore::GetColor("color" + settings->name, paint->color());
    // Locked cars can be looked at but are not stored, which is what lets CheckOpenedCar return to
    // the last usable one.
    if (IsUsable(*settings, templateName)) {
      ProgressStore::SetInt("currenCar", currentCar);
      ProgressStore::Save();
    }
  }
  GarageLinks::SetupVolume();
  GarageLinks::CarouselViewCarInfo();
}

// Moves the carousel by i and shows the car found there; a step of 0 shows the present position
// again without a click. Timed cars that are not opened are passed over, and isForceFirst counts
// those passes so the loop must end.
void GarageController::ChangeCar(int i) {
  CarsList* list = Catalogue();
  if (list == nullptr || list->carsSorted.empty()) {
    Log::Error("GarageController: the carousel order is empty; no car to show");
    return;
  }
  const int count = static_cast<int>(list->carsSorted.size());
  for (;;) {
    if (i != 0) GarageLinks::PlaySound("click");
    currentCarSorted += i;
    // Wraps to the opposite end, not by remainder: with 10 cars, 9 + 1 gives 0 and 0 - 1 gives 9,
    // but 8 + 5 also gives 0.
    if (currentCarSorted >= count) currentCarSorted = 0;
    if (currentCarSorted < 0) currentCarSorted = count - 1;
    const GameObject* shown = list->carsSorted[static_cast<size_t>(currentCarSorted)].Get();
    // The carousel and the catalogue are separate lists, so the index is looked up again by
    // template name.
    currentCar = list->GetCarID(CarsList::TemplateName(shown));
    // Two passes are the limit. Stepping +1 from 4 with 5 and 6 locked, the third round gives up
    // and shows catalogue car 0 instead, with ChangeCar3 working out its carousel position.
    if (isForceFirst > 1) {
      currentCar = 0;
      ChangeCar3(0, false);
      isForceFirst = 0;
      return;
    }
    const CarSettings* settings = CarsList::SettingsOf(shown);
    bool opened = false;
    // Compares the object itself, so carsOpened must hold the same templates as carsSorted.
    for (const auto& c : list->carsOpened) opened |= c.Get() == shown;
    if (settings && settings->isCarTime && !opened) {
      // The next round applies i again. With a step of 0 it meets the same locked car, and only
      // this counter stops the loop from running forever.
      ++isForceFirst;
      continue;
    }
    break;
  }
  Spawn();
  isForceFirst = 0;
  GarageLinks::CarouselSpin(currentCarSorted);
  GarageLinks::CarouselViewCarInfo();
}

// Shows the car in currentCar; i only decides whether the click is heard. With isIgnoreOfferLimit
// set, the index goes straight to Spawn and the carousel position is left as it was.
void GarageController::ChangeCar3(int i, bool isIgnoreOfferLimit) {
  if (i != 0) GarageLinks::PlaySound("click");
  CarsList* list = Catalogue();
  if (list == nullptr || list->cars.empty()) {
    Log::Error("GarageController: the catalogue is empty; no car to show");
    return;
  }
  if (!isIgnoreOfferLimit) {
    if (list->carsSorted.empty()) {
      Log::Error("GarageController: the carousel order is empty; no car to show");
      return;
    }
    if (currentCar < 0 || currentCar >= static_cast<int>(list->cars.size())) currentCar = 0;
    const int count = static_cast<int>(list->carsSorted.size());
    currentCarSorted = list->GetCarID_Sorted(CarsList::TemplateName(list->cars[static_cast<size_t>(currentCar)].Get()));
    if (currentCarSorted >= count) currentCarSorted = 0;
    if (currentCarSorted < 0) currentCarSorted = count - 1;
    // Read back through the carousel list so that index and position name the same car even after
    // the position was clamped.
    currentCar = list->GetCarID(CarsList::TemplateName(list->carsSorted[static_cast<size_t>(currentCarSorted)].Get()));
  }
  Spawn();
}

// Goes back from a car that was only being viewed to the stored one. The car offered by the
// free-car test is the exception and stays on show.
void GarageController::CheckOpenedCar() {
  if (ABController::instance) {
    const ABTest* test = ABController::instance->GetAppliedTest(ABTest_Type::FreeCar);
    const std::string offerCar = GarageLinks::CarouselOfferCarName();
    if (test && !test->carName().empty() && !offerCar.empty() && CarSettings::instance &&
        CarSettings::instance->name == offerCar)
      return;
  }
  const int stored = ProgressStore::GetInt("currenCar", 0);
  // Avoids respawning a car that is already the stored one.
  if (currentCar == stored) return;
  currentCar = stored;
  CarsList* list = Catalogue();
  if (list && currentCar >= 0 && currentCar < static_cast<int>(list->cars.size()))
    currentCarSorted = list->GetCarID_Sorted(CarsList::TemplateName(list->cars[static_cast<size_t>(currentCar)].Get()));
  // The zero step starts from currentCarSorted, so that had to be updated first.
  ChangeCar(0);
}

// Shows a multiplayer car outside the catalogue flow: currentCar, the carousel position and the
// stored choice all keep their single-player values.
void GarageController::ChangeCarMP(const CarData& carData) {
  GarageLinks::PlaySound("click");
  if (model) Object::Destroy(model.Get());
  const Vector3 at = resp ? resp->Position() : Vector3{};
  const Quaternion facing = resp ? resp->Rotation() : Quaternion::Identity();
  GameObject* spawned = Object::Instantiate(carData.templateOffline, at, facing);
  if (spawned == nullptr) {
    Log::Error("GarageController: multiplayer car template {} did not spawn", carData.templateOffline);
    return;
  }
  model = spawned;
  car = spawned->GetComponentInChildren<VehicleController>(true);
  if (car) car->handbrakeInput = 1;
  mp_car = spawned->GetComponentInChildren<MP_Car>(true);
  PlayerInfo::GetCarProgress(carData.displayName, true);
  mpCarName = carData.displayName;
  // Drops a finish still pending from an earlier pick, so quick switching leaves one call, timed
  // from the newest car.
  CancelInvoke("SetupCarMP_Invoke");
  Invoke("SetupCarMP_Invoke", kMPCarFinishSeconds);
  CarSettings* settings = spawned->GetComponentInChildren<CarSettings>(true);
  if (settings) CarSettings::instance = settings;
  GetUpgrade();
  if (settings) GarageLinks::CameraHints(settings->distance, settings->height, settings->heightOffset);
  GarageLinks::SetupVolume();
}

void GarageController::SetupCarMP_Invoke() {
  CancelInvoke("SetupCarMP_Invoke");
  // The race car's look follows its progress record; an empty set-up text means "as recorded".
  if (mp_car) mp_car->setupText.clear();
  Log::Debug("GarageController: multiplayer car {} shown", mpCarName);
}

void GarageController::SetUpgradeOnUI() {
  UI_Garage_controller* hub = UI_Garage_controller::instance;
  if (hub == nullptr) return;
  using H = UI_Garage_controller;
  // Pairs a level with pointers to the hub members that display it, so one loop serves all four
  // upgrades.
  struct Row {
    int level;
    Ref<Image> H::*bar;
    Ref<Text> H::*label;
    Ref<Text> H::*price;
  };
  const Row rows[] = {{fuelLevel, &H::fuelProgress, &H::fuelLevel, &H::fuelPrice},
                      {winchLevel, &H::winchProgress, &H::winchLevel, &H::winchPrice},
                      {speedLevel, &H::speedProgress, &H::speedLevel, &H::speedPrice},
                      {powerLevel, &H::powerProgress, &H::powerLevel, &H::powerPrice}};
  const std::string levelWord = Localisation::instance ? Localisation::instance->GetText("level") : "level";
  for (const Row& row : rows) {
    // One is added to both sides so the bar is not empty at level 0: that gives 1/21, and level 20
    // gives 21/21.
    if (const Ref<Image>& bar = hub->*row.bar) bar->SetFillAmount(static_cast<float>(row.level + 1) / (kMaxLevel + 1));
    const Ref<Text>& priceLabel = hub->*row.price;
    // The button is found as the parent of its price label, so moving the label in the layout
    // changes what gets hidden at the top level.
    GameObject* priceButton =
        priceLabel && priceLabel->transform->Parent() ? priceLabel->transform->Parent()->gameObject : nullptr;
    if (row.level < kMaxLevel) {
      H::SetText(hub->*row.label, fmt::format("{} {}/{}", levelWord, row.level, kMaxLevel));
      if (priceButton) priceButton->SetActive(true);
    } else {
      H::SetText(hub->*row.label, "MAX");
      if (priceButton) priceButton->SetActive(false);
    }
    // The price grows with the next level: a basePrice of 100 at level 3 shows 400.
    H::SetText(priceLabel, std::to_string(basePrice * (row.level + 1)));
  }
  CarSettings* settings = CarSettings::instance;
  if (settings == nullptr) return;
  H::SetText(hub->carName, settings->name);
  H::SetText(hub->priceCar, std::to_string(settings->price));
  CarsList* list = Catalogue();
  // Ownership may be stored under the template name, so the settings name is translated first;
  // without a catalogue it stands in for both.
  const std::string templateName = list ? list->GetTemplateName(settings->name) : settings->name;
  const bool unlocked = ShowsUnlocked(*settings, templateName, hub->exp);
  H::SetShown(hub->lockCar, !unlocked);
  H::SetShown(hub->panelUpg, unlocked);
  H::SetShown(hub->btnPlay, unlocked);
  if (!unlocked) H::SetText(hub->price, GarageLinks::PriceID("TRACTORs"));
  H::SetText(hub->textPriceMaps, GarageLinks::PriceMaps());
  // The free-play offer lives on the carousel; without it no car is offered.
  if (!GarageLinks::CarouselExists() && ABController::instance) {
    if (ABTest* test = const_cast<ABTest*>(ABController::instance->GetAppliedTest(ABTest_Type::FreeCar)))
      test->SetCarName("");
  }
  GarageLinks::CarouselTryViewCarRepair();
}

// --- paint ---

Material* GarageController::Paint() const {
  CarSettings* settings = CarSettings::instance;
  if (settings == nullptr || !settings->carMat) return nullptr;
  // Points at the material itself, so a caller that sets a colour repaints the shown car without
  // storing anything.
  return &settings->carMat->GetMaterial();
}

void GarageController::UpdateBuyButtons() {
  Material* paint = Paint();
  if (paint == nullptr) return;
  // The buttons appear only while the paint differs from the owned colour once rounded; the second
  // also needs the advert upgrade to be available.
  const bool preview = !SamePaint(paint->color(), baseColor);
  if (!btn_buyColor.empty()) UI_Garage_controller::SetShown(btn_buyColor[0], preview);
  if (btn_buyColor.size() > 1) UI_Garage_controller::SetShown(btn_buyColor[1], preview && GarageLinks::CanAdvertUpgrade());
}

void GarageController::SetColor(GameObject* swatch) {
  GarageLinks::PlaySound("color");
  const Image* image = swatch != nullptr ? swatch->GetComponent<Image>() : nullptr;
  Material* paint = Paint();
  if (paint == nullptr || image == nullptr) return;
  // A preview only: baseColor and the store stay as they are until BuyedColor runs, and the next
  // tick offers the purchase.
  paint->SetMainColor(image->color);
}

void GarageController::BackToBaseColor() {
  GarageLinks::PlaySound("click");
  Material* paint = Paint();
  if (paint == nullptr) return;
  // The instance needs no check here, because Paint returns null when there is none.
  paint->SetMainColor(ProgressStore::GetColor("color" + CarSettings::instance->name, paint->color()));
}

void GarageController::BuyColor() {
  GarageLinks::PlaySound("click");
  UI_Garage_controller* hub = UI_Garage_controller::instance;
  // Exactly 2000 is enough. A missing hub is treated like too little money and leads to the shop.
  if (hub == nullptr || hub->money < kColorPrice) {
    if (UI_SingleShopController* shop = UI_SingleShopController::instance) {
      shop->OpenMainWindow();
      shop->OpenWindow("coins");
    }
    return;
  }
  if (AnalyticEvents::instance) AnalyticEvents::instance->Coins(kColorPrice, "", "upgrade_color");
  PlayerInfo::SetCurrency(Currency::MoneySingle, false, kColorPrice);
  BuyedColor();
}

void GarageController::BuyColorAds() {
  RewardWorking* ads = RewardWorking::instance;
  GarageLinks::PlaySound("click");
  if (ads == nullptr) return;
  ads->Placement = "rew_pve_upgrade_color";
  // One subscription however often the button is tapped before the advert ends.
  ads->AdsFinished.Remove(this, "BuyedColor");
  // Subscribed before the advert is started, so its end cannot be missed.
  ads->AdsFinished.Add(this, "BuyedColor", [this] { BuyedColor(); });
  // Tells OnDestroy that there is a subscription to take back.
  advertSubscribed = true;
  ads->RewardedAds();
}

// Final step of both the coin and the advert purchase: makes the previewed colour the owned one.
void GarageController::BuyedColor() {
  // Otherwise an advert watched later for something else would store whatever paint is being
  // previewed then.
  if (RewardWorking::instance) RewardWorking::instance->AdsFinished.Remove(this, "BuyedColor");
  advertSubscribed = false;
  Material* paint = Paint();
  if (paint == nullptr) return;
  // Once the two match, the next tick hides the buy buttons.
  baseColor = paint->color();
  ProgressStore::SetInt("colorTaskprogress", ProgressStore::GetInt("colorTaskprogress", 0) + 1);
  ProgressStore::SetColor("color" + CarSettings::instance->name, paint->color());
  // Written locally before the push, so the colour is in the local store first.
  ProgressStore::Save();
  PushSave();
}

DUSTLINE_COMPONENT(GarageController)
// What the showroom's buttons call.
DUSTLINE_METHOD(GarageController, ChangeCar)
DUSTLINE_METHOD(GarageController, SetColor)
DUSTLINE_METHOD(GarageController, BackToBaseColor)
DUSTLINE_METHOD(GarageController, BuyColor)
DUSTLINE_METHOD(GarageController, BuyColorAds)
DUSTLINE_METHOD(GarageController, CheckOpenedCar)
DUSTLINE_METHOD(GarageController, CloseWaitCar)
DUSTLINE_METHOD(GarageController, ChangeCarContinue)
