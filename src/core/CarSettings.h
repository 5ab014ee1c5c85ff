#pragma once
// One single-player car's designer data and the upgrades applied to it. Every car
// template carries one on its root: names, type and price for the catalogue, the
// paint, the garage camera placement, the size and suspension ranges, and the
// operations that put the player's stored upgrade levels, paint, size and
// suspension on the car when it is created (and again after each garage change).

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math.h"

#include <string>
#include <vector>

class GameObject;
class Renderer;
class VehicleController;
class VehicleRules;

// A car description in one language.
struct CarInfoDesc {
  std::string lang;
  std::string desc;
  void Describe(FieldVisitor& f);
};

class CarSettings : public Component {
 public:
  // The car whose settings were set up most recently (the garage, the run and the
  // size window act on it).
  static inline Ref<CarSettings> instance;

  // --- designer fields, in the order the content names them ---
  bool isCarTime = false;   // obtained through the timed car assembly
  bool isCarOffer = false;  // obtained only through a car offer or purchase
  std::string icon;         // picture name in lists, rewards and windows
  float fuelMax = 60;       // designer capacity; after set-up the upgraded one
  std::string name;         // the settings name: suffix of the per-car store keys
  std::vector<CarInfoDesc> desc;
  int typeCar = 0;          // 0 SUV, 1 truck, 2 tractor, 3 war
  int price = 0;            // experience at which an ordinary car opens
  Color baseColor{0.5f, 0.5f, 0.5f, 1};
  Ref<Renderer> carMat;            // the body whose material is the paint ("_Color")
  Ref<GameObject> goCrate;         // a crate carried on the car (quests)
  Ref<GameObject> goCrateParticle;  // its break effect
  int fuelLevel = 0, winchLevel = 0, speedLevel = 0, powerLevel = 0;
  float distance = 4, height = 1, heightOffset = 0;  // garage camera placement
  Ref<VehicleRules> car_Controller;  // the car's driving rules (fuel), taken at start
  Ref<VehicleController> vehicle;    // the car's platform controller: engine and wheels
  bool isTractor = false;       // the track is never widened
  Ref<GameObject> effectPos;    // where a trail effect is attached
  float baseSpeed = 0, baseFuel = 0, basePower = 0, baseWinch = 0;
  float currSize = 100, minSize = 80, maxSize = 200;
  int priceSize = 4000;
  float currSuspension = 100, minSuspension = 80, maxSuspension = 200;
  int priceSuspension = 4000;
  float defDistWheel = 100;  // lateral wheel offset, taken from the car at its first set-up
  float maxDistWheel = 150;  // size percent from which the track widens
  float kRot = 1;            // how strongly the pedals turn the car in the air

  // --- lifecycle ---
  void Awake() override;
  void Start() override;
  void Describe(FieldVisitor& f) override;
  // Size and suspension ranges must hold 100 % and the track bound be positive:
  // the size window prices by the distance from 100 and the track divides by it.
  void CheckContent(const std::function<void(const std::string&)>& report) override;

  // --- set-up ---
  // Applies the stored levels, paint, size and suspension to this car and saves.
  void GetUpgrade();
  // Clamps the size and suspension percents and scales wheels and track by them.
  void SetSizeAndSuspension();
  // The description in the language stored under the settings key "lang"; "" if none.
  std::string GetDesc() const;

  Color GetColor() const { return color; }
  int GetId() const { return id; }

  // --- the rules behind the set-up, shared with the garage ---
  // base x (1 + 0.05 x level): level 20 doubles the base.
  static float Upgraded(float base, int level);
  // Which suffix the per-car keys of this car use: the settings name, unless only an
  // older save keyed by the catalogue index exists.
  static std::string KeySuffix(const std::string& settingsName, int id);
  // The size or suspension percent inside its designer range (bounds rounded).
  static float ClampPercent(float value, float minValue, float maxValue);
  // How far the track widens at a size percent: 1 up to `maxDistWheel`, then linear.
  static float TrackFactor(float sizePercent, float maxDistWheel);
  // Rigid-body locks the showroom puts on a car: no sliding along x and z, no
  // turning about y and z.
  static int ShowroomConstraints(int constraints);

 private:
  Color color{0.5f, 0.5f, 0.5f, 1};  // the applied paint
  int id = 0;                        // the car's index in the catalogue
  bool hasDefDistWheel = false;      // defDistWheel taken from the wheels already

  // Takes the car's controllers when they are not bound yet.
  void BindControllers();
  // Wheels and their models by the size factor s, suspension travel by p.
  void ScaleWheels(float s, float p);
  // Right wheels at +offset, left wheels at -offset on the car's lateral axis.
  void SetTrack(float offset);
  // The car is a race car (it has a race identity).
  bool IsRaceCar() const;
  void AttachTrail();
};
