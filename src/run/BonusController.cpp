/*
 * Keeps one service alive across scene loads, holding the drawn offer and the player's choice.
 * Start draws the offer through StartGenerate, GenerateReward and Pick; Choose then stores an
 * index that ChosenBonus turns back into a kind. The offer and the chosen booster are both indices
 * into bonusesData, so its order must not change while they are held. A load of the menu drops the
 * choice but not the offer.
 */
#include "run/BonusController.h"

#include "core/stores/SettingsStore.h"
#include "platform/engine.h"
#include "platform/physics.h"

#include <algorithm>

DUSTLINE_COMPONENT(BonusController)

void Bonus::Describe(FieldVisitor& f) {
  f("icon", icon);
  f("bonusID", bonusID);
  f("bonusName", bonusName);
  f("chance", chance);
}

void TrailInfoDesc::Describe(FieldVisitor& f) {
  f("lang", lang);
  f("desc", desc);
}

void Trail::Describe(FieldVisitor& f) {
  f("effect", effect);
  f("icon", icon);
  f("desc", desc);
}

void BonusController::Describe(FieldVisitor& f) {
  f("bonusesData", bonusesData);
  f("trails", trails);
}

void BonusController::Awake() {
  if (instance && instance.Get() != this) {
    // A second copy removes only its component and leaves the first, with its choice, in charge;
    // Start and OnDestroy test for the same case.
    Object::Destroy(this);
    return;
  }
  instance = this;
  Object::DontDestroyOnLoad(gameObject);
}

void BonusController::Start() {
  if (instance.Get() != this) return;
  trail = -1;
  bonus = -1;
  // Three distinct boosters need three kinds a draw can reach; the offer still
  // fills from the fallback, but the chances are a designer's mistake.
  if (const int reachable = ReachableKinds(); reachable < 3)
    Log::Error("BonusController: the chances reach {} of the four drawn booster kinds; an offer needs three",
               reachable);
  StartGenerate();
  SceneManager::sceneLoaded.Add(this, "OnSceneLoaded", [this](Scene scene, LoadSceneMode) {
    if (scene.name != "menu") return;
    trail = -1;
    bonus = -1;
    // Gravity is global and outlasts a scene, so a run's change to it is undone here.
    Physics::SetGravity(Vector3{0, -9.81f, 0});
  });
}

void BonusController::OnDestroy() {
  if (instance.Get() == this) instance.Reset();
}

int BonusController::GenerateReward(bool repeat) {
  if (bonusesData.size() < 4) {
    Log::Error("BonusController: {} booster kinds, 4 are needed to draw", bonusesData.size());
    return -1;
  }
  auto offered = [this](int i) { return std::find(bonuses.begin(), bonuses.end(), i) != bonuses.end(); };
  int item = PickForDraw(static_cast<float>(Random::Range(0, 100)));
  if (repeat) {
    // Bounded: with zero chances some entries are never drawn, and four
    // entries cannot give more than four distinct offers.
    for (int tries = 0; (item < 0 || offered(item)) && tries < 1000; ++tries) item = GenerateReward(false);
    // Fallback when the repeated draws find nothing: takes the lowest of entries 0 to 3 not yet
    // offered.
    if (item < 0 || offered(item)) {
      for (int i = 0; i < 4 && (item < 0 || offered(item)); ++i) item = offered(i) ? item : i;
    }
  }
  return item;
}

namespace {
int Pick(const std::vector<Bonus>& data, const std::vector<int>& offeredList, float b) {
  if (data.size() < 4) return -1;
  auto offered = [&](int i) { return std::find(offeredList.begin(), offeredList.end(), i) != offeredList.end(); };
  const float c0 = data[0].chance, c1 = data[1].chance, c2 = data[2].chance;
  int item = -1;
  // With chances 40, 30 and 20 the ranges end at 40, 70 and 90, and the rest goes to entry 3,
  // whose own chance is not read. A draw of exactly 40 fits entries 0 and 1; the later test wins,
  // unless entry 1 is already offered.
  if (b <= c0 && !offered(0)) item = 0;
  if (b >= c0 && b <= c0 + c1 && !offered(1)) item = 1;
  if (b >= c0 + c1 && b <= c0 + c1 + c2 && !offered(2)) item = 2;
  if (b >= c0 + c1 + c2 && !offered(3)) item = 3;
  return item;
}
}  // namespace

int BonusController::PickForDraw(float b) const { return Pick(bonusesData, bonuses, b); }

int BonusController::ReachableKinds() const {
  bool reached[4] = {false, false, false, false};
  for (int b = 0; b < 100; ++b) {
    // With chances 100, 0 and 0 every draw gives entry 0, so the count is 1.
    const int item = Pick(bonusesData, {}, static_cast<float>(b));  // an empty offer: any kind may come
    if (item >= 0) reached[item] = true;
  }
  return static_cast<int>(std::count(std::begin(reached), std::end(reached), true));
}

std::string Trail::GetDesc() const {
  const std::string lang = SettingsStore::GetString("lang", "");
  for (const TrailInfoDesc& d : desc)
    if (d.lang == lang) return d.desc;
  return desc.empty() ? std::string() : desc.front().desc;
}

void BonusController::StartGenerate() {
  bonuses.clear();
  for (int i = 0; i < 3; ++i) {
    const int item = GenerateReward(true);
    // Stored at once so that the next draw skips it.
    if (item >= 0) bonuses.push_back(item);
  }
}

// A kind not found leaves the earlier choice as it was; the offer is not consulted.
bool BonusController::Choose(const std::string& bonusID) {
  for (size_t i = 0; i < bonusesData.size(); ++i) {
    if (bonusesData[i].bonusID == bonusID) {
      bonus = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

std::string BonusController::ChosenBonus() {
  BonusController* s = instance;
  if (s == nullptr || s->bonus < 0 || s->bonus >= static_cast<int>(s->bonusesData.size())) return "";
  return s->bonusesData[static_cast<size_t>(s->bonus)].bonusID;
}
