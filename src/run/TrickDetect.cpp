/*
 * Feeds the car's seven trick records and answers questions about their totals. Awake creates the
 * records, Start finds the car's parts and schedules InitTricks, and from then on Update counts
 * grounded wheels and hands them to MeasureStep, which feeds the timed tricks and advances each
 * window. Collisions and outside callers add to the same records through AddCollision and AddStat.
 * Totals are read through the static instance, which follows the car that started last.
 */
#include "run/TrickDetect.h"

#include "career/TutorialController.h"
#include "core/AllData.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/vehicle.h"
#include "run/HeadController.h"

#include <algorithm>
#include <cmath>

DUSTLINE_COMPONENT(TrickDetect)

TrickDetect::TrickDetect() { RegisterMethod("InitTricks", [this] { InitTricks(); }); }

TrickDetect::~TrickDetect() = default;

void TrickDetect::Describe(FieldVisitor& f) {
  f("headController", headController);
  f("carController", carController);
  f("rb", rb);
  f("rewardSetting_TwoWheels", rewardSetting_TwoWheels);
  f("rewardSetting_Air", rewardSetting_Air);
  f("rewardSetting_CollisionNum", rewardSetting_CollisionNum);
  f("rewardSetting_CollisionForce", rewardSetting_CollisionForce);
  f("rewardSetting_Crates", rewardSetting_Crates);
  f("rewardSetting_Money", rewardSetting_Money);
  f("rewardSetting_Flips", rewardSetting_Flips);
  f("min_TwoWheels", min_TwoWheels);
  f("min_Air", min_Air);
  f("min_CollisionNum", min_CollisionNum);
  f("min_CollisionForce", min_CollisionForce);
  f("min_Crates", min_Crates);
  f("min_Money", min_Money);
  f("min_Flips", min_Flips);
}

// Records are owned by the unique_ptr members, while `tricks` holds plain pointers to them. The
// list must stay in TrickType order, because Get uses the type's number as its index.
void TrickDetect::MakeRecords() {
  auto make = [this](TrickType type, int reward, float minimum) {
    return std::make_unique<Trick>(type, static_cast<float>(reward), minimum, this);
  };
  trick_TwoWheels = make(TrickType::TwoWheels, rewardSetting_TwoWheels, min_TwoWheels);
  trick_Air = make(TrickType::Air, rewardSetting_Air, min_Air);
  trick_CollisionNum = make(TrickType::CollisionNum, rewardSetting_CollisionNum, min_CollisionNum);
  trick_CollisionForce = make(TrickType::CollisionForce, rewardSetting_CollisionForce, min_CollisionForce);
  trick_Crates = make(TrickType::Crates, rewardSetting_Crates, min_Crates);
  trick_Money = make(TrickType::Money, rewardSetting_Money, min_Money);
  trick_Flips = make(TrickType::Flips, rewardSetting_Flips, min_Flips);
  tricks = {trick_TwoWheels.get(), trick_Air.get(),    trick_CollisionNum.get(), trick_CollisionForce.get(),
            trick_Crates.get(),    trick_Money.get(), trick_Flips.get()};
}

void TrickDetect::Awake() {
  MakeRecords();
  // The medal questions read this car's totals.
  AllData::SetTrickProgressSource([](TrickType type) { return TrickDetect::GetProgress(type); });
}

void TrickDetect::Start() {
  instance = this;
  // References already set by the designer are kept; only the empty ones are searched for.
  if (!carController) carController = gameObject->GetComponent<VehicleController>();
  if (!headController) headController = gameObject->GetComponentInChildren<HeadController>(true);
  if (!rb) rb = gameObject->GetComponent<Rigidbody>();
  Invoke("InitTricks", kInitDelay);
  isLevel = SceneManager::GetActiveScene().name != "menu";
  isCanAddStat = true;
}

void TrickDetect::OnDestroy() {
  // A new car may have registered before the old one is destroyed, and its entry must not be
  // cleared.
  if (instance.Get() == this) instance.Reset();
}

void TrickDetect::InitTricks() {
  // The designer values may have been changed since creation: take them now.
  const int rewards[] = {rewardSetting_TwoWheels, rewardSetting_Air,    rewardSetting_CollisionNum,
                         rewardSetting_CollisionForce, rewardSetting_Crates, rewardSetting_Money,
                         rewardSetting_Flips};
  const float minimums[] = {min_TwoWheels, min_Air, min_CollisionNum, min_CollisionForce,
                            min_Crates,    min_Money, min_Flips};
  // The records are updated in place, so pointers to them stay valid.
  for (size_t i = 0; i < tricks.size(); ++i) {
    tricks[i]->reward = static_cast<float>(rewards[i]);
    tricks[i]->statMin = minimums[i];
  }
  isInit = true;
}

Trick* TrickDetect::Get(TrickType type) const {
  const int i = static_cast<int>(type);
  // Also covers a call before Awake, when the list is still empty and every type gives nullptr.
  if (i < 0 || i >= static_cast<int>(tricks.size())) return nullptr;
  return tricks[static_cast<size_t>(i)];
}

bool TrickDetect::CanAddStat() const {
  // Before counting begins the car is still settling onto the track.
  // The tutorial's pitch lesson and its push (steps 10 and 11) are no tricks.
  if (const TutorialController* tutorial = TutorialController::instance; tutorial != nullptr && tutorial->IsTrickPaused())
    return false;
  // Trick::AddStat asks this on each feed, so a crate hit in the first 3 s finds a record but adds
  // nothing to it.
  return isInit && isCanAddStat;
}

void TrickDetect::AddStat(TrickType type, float num) {
  if (Trick* t = Get(type)) t->AddStat(num);
}

void TrickDetect::MeasureStep(float dt, int groundedWheels, int wheelCount, bool headTouching) {
  (void)wheelCount;
  const bool airborne = groundedWheels == 0;
  // The timed tricks are fed before the windows advance, so this frame's time already counts
  // toward the minimum. Air needs no wheel on the ground and no head contact; two-wheel driving
  // needs exactly two wheels down.
  if (airborne && !headTouching) trick_Air->AddStat(dt);
  if (groundedWheels == 2) trick_TwoWheels->AddStat(dt);
  // Windows of tricks fed by collisions, crates or flips run out here too.
  for (Trick* t : tricks) t->WindowStep(dt);
}

void TrickDetect::Update() {
  if (!isInit || !isLevel) return;
  int grounded = 0;
  int count = 0;
  if (VehicleController* c = carController) {
    for (const auto& wheel : c->wheels) {
      // Wheels without a collider are left out of both counts.
      if (!wheel || wheel->Collider() == nullptr) continue;
      ++count;
      if (wheel->IsGrounded()) ++grounded;
    }
  }
  const bool head = headController && headController->isCollideHead;
  MeasureStep(Time::deltaTime, grounded, count, head);
}

void TrickDetect::AddCollision(float relativeSpeed) {
  if (!isInit || !isLevel) return;
  trick_CollisionNum->AddStat(1);
  // Speeds add up within one window: with the default minimum of 10, hits at 6 and then 5 within a
  // second make 11 and count as a trick, while either one alone is dropped.
  trick_CollisionForce->AddStat(relativeSpeed);
}

void TrickDetect::OnCollisionEnter(const Collision& collision) {
  AddCollision(collision.relativeVelocity.Magnitude());
}

float TrickDetect::Progress(TrickType type) const {
  // Only banked values are reported; the trick under way is not included.
  if (!isInit) return 0;
  const Trick* t = Get(type);
  return t != nullptr ? t->statResult : 0.0f;
}

float TrickDetect::GetProgress(TrickType type) {
  TrickDetect* d = instance;
  return d != nullptr ? d->Progress(type) : 0.0f;
}

// Picks the record with the most banked money that is not in `list`. Null entries in `list` match
// nothing, so GetBestTricks can pass its unfinished result.
Trick* TrickDetect::GetBestTricksExcept(const std::vector<Trick*>& list) const {
  Trick* best = nullptr;
  for (Trick* t : tricks) {
    if (std::find(list.begin(), list.end(), t) != list.end()) continue;
    if (!(t->statResultReward > 0)) continue;
    // The strict comparison keeps the earlier kind when two have earned the same.
    if (best == nullptr || t->statResultReward > best->statResultReward) best = t;
  }
  return best;
}

std::vector<Trick*> TrickDetect::GetBestTricks() const {
  std::vector<Trick*> list;
  // Each pass excludes the tricks already picked, which yields falling order. With Flips at 100
  // and Air and Crates at 30 each, the list is Flips, Air, Crates and four null entries.
  for (size_t i = 0; i < tricks.size(); ++i) list.push_back(GetBestTricksExcept(list));
  // Empty entries sit after the tricks.
  std::stable_partition(list.begin(), list.end(), [](Trick* t) { return t != nullptr; });
  return list;
}
