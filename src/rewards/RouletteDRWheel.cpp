/*
 * Fills a PrizeWheel with the current day's rewards, builds an object for each slot and saves the
 * won reward when a spin ends. SetupGame writes the wheel's slots and rewardIndex in step, and
 * SpinEnded goes back through rewardIndex from the slot to its reward. The wheel's start and end
 * events drive the window, if there is one. A tap that hits a slot sets weightRaised, and from
 * then on SetupGame leaves the wheel as it is.
 */
#include "rewards/RouletteDRWheel.h"

#include "platform/ui.h"
#include "platform/ui/PrizeWheel.h"
#include "rewards/RouletteDRController.h"
#include "rewards/UI_RouletteDR.h"
#include "rewards/UI_RouletteDRItem.h"

#include <cmath>

DUSTLINE_COMPONENT(RouletteDRWheel)

void RouletteDRWheel::Describe(FieldVisitor& f) {
  f("wheel", wheel);
  f("slotsParent", slotsParent);
  f("slotTemplate", slotTemplate);
}

// Can still be null when neither source has a wheel, so callers test the result.
PrizeWheel* RouletteDRWheel::Wheel() const { return wheel ? wheel.Get() : gameObject->GetComponent<PrizeWheel>(); }

int RouletteDRWheel::RewardOf(int slot) const {
  return slot >= 0 && slot < static_cast<int>(rewardIndex.size()) ? rewardIndex[static_cast<size_t>(slot)] : -1;
}

void RouletteDRWheel::Start() {
  PrizeWheel* w = Wheel();
  // The flag keeps a repeated Start from adding both handlers twice, which would save a reward
  // twice per spin.
  if (w && !subscribed) {
    subscribed = true;
    Ref<RouletteDRWheel> self(this);
    w->onSpinStart.Add(this, "SpinStart", [self](int) {
      if (!self) return;
      if (UI_RouletteDR* window = UI_RouletteDR::instance) {
        window->isSpinOn();
        window->Spin();
      }
    });
    w->onSpinEnd.Add(this, "SpinEnd", [self](int slot) {
      if (self) self->SpinEnded(slot);
    });
  }
  SetupGame();
}

void RouletteDRWheel::OnDestroy() {
  if (PrizeWheel* w = Wheel()) {
    w->onSpinStart.RemoveAll(this);
    w->onSpinEnd.RemoveAll(this);
  }
}

void RouletteDRWheel::SetupGame() {
  PrizeWheel* w = Wheel();
  RouletteDRController* service = RouletteDRController::instance;
  // Checked before anything is cleared: a rebuild would set the weights back to the plain chances
  // and lose the tap's extra one.
  if (!w || weightRaised) return;
  for (auto& s : slots)
    if (s) Object::Destroy(s.Get());
  slots.clear();
  rewardIndex.clear();
  w->slots.clear();
  const auto* today = service ? service->Today() : nullptr;
  if (!today) {
    Log::Warning("RouletteDRWheel: no wheel day to show");
    w->Layout();
    return;
  }
  for (size_t i = 0; i < today->size(); ++i) {
    const RouletteDR_Reward& reward = (*today)[i];
    PrizeWheel::Slot slot;
    slot.weight = static_cast<float>(reward.chance);
    // A reward without a chance still gets a slot, hidden, so slot and reward positions stay
    // aligned.
    slot.hidden = reward.chance <= 0;
    slot.icon = reward.Icon();
    slot.colour = reward.color;
    // Black means no colour was chosen. The random parts start at 1/255, so the result cannot be
    // black itself.
    if (slot.colour == Color::Black()) {
      auto part = [] { return static_cast<float>(Random::Range(1, 255)) / 255.0f; };
      const float r = part(), g = part(), b = part();
      slot.colour = Color{r, g, b, 1};
    }
    w->slots.push_back(slot);
    rewardIndex.push_back(static_cast<int>(i));
  }
  // Must run before the loop below, which reads each slot's anchorAngle and fill.
  w->Layout();
  // A slot object per reward: its filled background, its picture and the drag handle.
  for (size_t i = 0; i < w->slots.size(); ++i) {
    const PrizeWheel::Slot& slot = w->slots[i];
    GameObject* go = slotsParent ? Object::Instantiate(slotTemplate, slotsParent.Get()) : nullptr;
    if (!go) {
      if (slotsParent) Log::Error("RouletteDRWheel: no slot template \"{}\"", slotTemplate);
      break;
    }
    go->name = "Slot_" + std::to_string(i);
    go->SetActive(!slot.hidden);
    go->transform->SetLocalEulerAngles({0, 0, -slot.anchorAngle});
    if (Transform* bg = go->transform->Find("BG")) {
      if (auto* image = bg->gameObject->GetComponent<Image>()) {
        image->type = Image::Type::Filled;
        image->SetFillAmount(slot.fill);
        image->color = slot.colour;
      }
      if (auto* handle = bg->gameObject->GetComponent<UI_RouletteDRItem>()) handle->wheelGame = Ref<RouletteDRWheel>(this);
    }
    if (Transform* icon = go->transform->Find("Icon")) {
      if (auto* image = icon->gameObject->GetComponent<Image>()) image->sprite = slot.icon;
      const RouletteDR_Reward& reward = (*today)[static_cast<size_t>(rewardIndex[i])];
      RectTransform& rect = RectTransform::Of(*icon->gameObject);
      // A width of 200 gives a height of 100.
      if (reward.HalfHeightIcon()) rect.sizeDelta.y = rect.sizeDelta.x / 2;
    }
    slots.emplace_back(go);
  }
}

void RouletteDRWheel::Tap(float angle) {
  PrizeWheel* w = Wheel();
  if (!w || w->IsSpinning() || weightRaised) return;
  // The screen angle into the wheel's own: turned by z, screen angle a shows the wheel's a + z.
  const int slot = w->SlotAt(angle + w->Rotation());
  // A miss returns before weightRaised is set, so the one tap is not used up.
  if (slot < 0) return;
  // A slot of weight 5 becomes 6, and Layout then recomputes the wheel for the new weights.
  w->slots[static_cast<size_t>(slot)].weight += 1;
  w->Layout();
  weightRaised = true;
  Log::Debug("RouletteDRWheel: slot {} favoured", slot);
}

void RouletteDRWheel::SpinEnded(int slot) {
  RouletteDRController* service = RouletteDRController::instance;
  const auto* today = service ? service->Today() : nullptr;
  const int reward = RewardOf(slot);
  // The day is fetched again here, so the index is checked against the list as it is now.
  if (today && reward >= 0 && reward < static_cast<int>(today->size())) (*today)[static_cast<size_t>(reward)].SaveReward(true);
  // The relay gets the wheel slot, not the reward index.
  if (auto* relay = gameObject->GetComponent<Example_Reward>()) relay->CollectReward(slot);
  if (UI_RouletteDR* window = UI_RouletteDR::instance) {
    window->isSpinOff();
    window->UpdateState();
  }
}
