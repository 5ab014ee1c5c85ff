#pragma once
// The pre-run booster service: it draws the offer of three boosters, keeps the
// booster and trail the player chose across the load of the level scene and
// drops both when the menu loads again. The rules of the other run components
// ask it which booster holds ("Money", "Gravity", "Engine", "Fuel", "GodMode").

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <string>
#include <vector>

// A designer-made booster kind.
struct Bonus {
  std::string icon;       // without a picture the booster cannot be taken
  std::string bonusID;    // the kind the rules test
  std::string bonusName;  // localisation key of its name
  float chance = 0;       // draw weight in percent
  void Describe(FieldVisitor& f);
};

struct TrailInfoDesc {
  std::string lang;
  std::string desc;
  void Describe(FieldVisitor& f);
};

// A designer-made trail: an effect template that follows the car.
struct Trail {
  std::string effect;  // template name
  std::string icon;
  std::vector<TrailInfoDesc> desc;
  void Describe(FieldVisitor& f);
  // The description in the player's language (SettingsStore "lang"), else the
  // first one, else "".
  std::string GetDesc() const;
};

class BonusController : public Component {
 public:
  static inline Ref<BonusController> instance;

  // --- designer fields ---
  std::vector<Bonus> bonusesData;  // entries 0 to 3 are drawn
  std::vector<Trail> trails;

  // --- choice ---
  int trail = -1;               // index into trails; -1 none
  std::vector<int> bonuses;     // the offer, indices into bonusesData
  int bonus = -1;               // the chosen booster; -1 none

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Describe(FieldVisitor& f) override;

  // A new offer of three distinct boosters.
  void StartGenerate();
  // One draw (index into bonusesData, -1 none); with `repeat` it draws again
  // until it finds one not yet offered.
  int GenerateReward(bool repeat);
  // The pick of one draw `b` (0..99) against the chances of entries 0 to 3,
  // skipping the boosters already offered; -1 when the draw finds none.
  int PickForDraw(float b) const;
  // How many of entries 0 to 3 some draw can give; fewer than three leaves an
  // offer to the fallback, which the start logs as an error.
  int ReachableKinds() const;
  // Takes a booster of the data by its kind; false when there is none.
  bool Choose(const std::string& bonusID);

  // The chosen booster's kind, "" when there is none (or no service).
  static std::string ChosenBonus();
  static bool IsBonus(const std::string& bonusID) { return !bonusID.empty() && ChosenBonus() == bonusID; }
};
