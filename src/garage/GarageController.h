#pragma once
// The 3D showroom of the "menu" scene: the one car model on the scene's spawn
// point, which single-player car is shown and which is the player's current car,
// the upgrade panel of the shown car with its levels and prices, the lock of a
// car the player cannot drive yet, and the car's paint (preview, purchase for
// money or for a rewarded advert). Registered in `instance` from its start while
// the "menu" scene is loaded.

#include "platform/engine.h"
#include "platform/math.h"

#include <string>
#include <vector>

class Button;
class CarData;
class CarSettings;
class Image;
class MP_Car;
class Material;
class Renderer;
class VehicleController;

class GarageController : public Component {
 public:
  static inline Ref<GarageController> instance;

  GarageController();
  ~GarageController() override;
  GarageController(const GarageController&) = delete;
  GarageController& operator=(const GarageController&) = delete;
  void Describe(FieldVisitor& f) override;

  // --- designer fields ---
  int basePrice = 1000;                 // the upgrade price unit
  std::vector<Ref<GameObject>> btn_buyColor;  // 0 buys the previewed paint for money, 1 for an advert
  Ref<Renderer> sky;
  Color skyColor = Color::White();

  // --- state ---
  Ref<Transform> resp;     // the spawn point, tagged "Respawn"
  int currentCar = 0;      // index of the shown car in the catalogue's `cars`
  int currentCarSorted = 0;  // index of the shown car in `carsSorted`
  Ref<VehicleController> car;
  Ref<MP_Car> mp_car;
  int fuelLevel = 0, winchLevel = 0, speedLevel = 0, powerLevel = 0;
  bool isInit = false;
  int isForceFirst = 0;    // unopened timed cars skipped in the current ChangeCar
  Color baseColor;         // the paint when spawned or last bought; another colour is a preview
  bool isTimerCheckSpawn = false;
  float timerCheckSpawn = 0;

  // --- lifecycle ---
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Tick(float deltaTime);

  // --- the shown car ---
  // Once per showroom after the player data are loaded; later calls only refresh the panel.
  void Init();
  void GetUpgrade();
  void ChangeCar(int i);
  void ChangeCar3(int i, bool isIgnoreOfferLimit);
  void ChangeCarMP(const CarData& carData);
  void SetupCarMP_Invoke();
  void CheckOpenedCar();
  void SetUpgradeOnUI();
  // The spawned model, or nullptr.
  GameObject* CarModel() const { return model.Get(); }

  // --- paint ---
  // Previews the colour of a swatch (an object with an Image).
  void SetColor(GameObject* swatch);
  void BackToBaseColor();
  void BuyColor();
  void BuyColorAds();
  void BuyedColor();
  void CloseWaitCar() {}
  void ChangeCarContinue() {}

  // Beyond ownership, packs and price: the seasonal car counts as unlocked at fifty pumpkins.
  static bool IsAvailableByEvent(const std::string& settingsName);
  // The store rule: the car may be stored as the player's current car.
  static bool IsUsable(const CarSettings& settings, const std::string& templateName);
  // The lock display rule of the upgrade panel.
  static bool ShowsUnlocked(const CarSettings& settings, const std::string& templateName, int expMirror);


 private:
  void Spawn();
  void UpdateBuyButtons();
  Material* Paint() const;
  Ref<GameObject> model;
  std::string mpCarName;  // display name of the multiplayer car shown, for its delayed finish
  bool advertSubscribed = false;
};
