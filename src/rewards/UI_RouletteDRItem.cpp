/*
 * Turns a finger's drag into the wheel's rotation and the release into a spin. OnPointerDown
 * stores the starting angles, Update turns the wheel after the finger, and LateUpdate measures how
 * far it turned in that frame. OnPointerUp takes the last measure to choose between nothing, a tap
 * and a spin. A press is accepted only when Ready finds everything the angles need, and a release
 * counts only after an accepted press.
 */
#include "rewards/UI_RouletteDRItem.h"

#include "platform/ui.h"
#include "platform/ui/PrizeWheel.h"
#include "rewards/RouletteDRWheel.h"

#include <algorithm>
#include <cmath>

DUSTLINE_COMPONENT(UI_RouletteDRItem)
DUSTLINE_COMPONENT(UI_RouletteCircleItem)

void UI_RouletteDRItem::Describe(FieldVisitor& f) {
  f("wheelGame", wheelGame);
  f("point", point);
  f("pointBG", pointBG);
}

float UI_RouletteDRItem::AngleOf(Vector2 p) {
  const float x = p.x - static_cast<float>(PointerInput::ScreenWidth()) / 2;
  const float y = p.y - static_cast<float>(PointerInput::ScreenHeight()) / 2;
  // x is passed before y, so the angle is measured from the vertical: a point straight right of
  // the centre gives 90, one straight left gives -90.
  return std::atan2(x, y) * 360.0f / 6.2831855f;
}

float UI_RouletteDRItem::AngleOf(const Transform& t) {
  const Vector3 p = t.Position();
  return AngleOf(Vector2{p.x, p.y});
}

void UI_RouletteDRItem::Awake() {
  GameObject* helper = GameObject::Create("tr", transform);
  tr = Ref<Transform>(helper->transform);
  if (!point) {
    // Climbs three levels, the parent and then two more, and looks for "Point" there.
    Transform* up = transform->Parent();
    for (int i = 0; i < 2 && up; ++i) up = up->Parent();
    if (up)
      if (Transform* found = up->Find("Point")) point = Ref<Transform>(found);
  }
}

bool UI_RouletteDRItem::Ready() {
  if (wheelGame && wheelGame->Wheel() && point && pointBG) return true;
  if (!warned)
    Log::Warning("{}: no wheel, \"Point\" or background point; drags are ignored", gameObject->name);
  warned = true;
  return false;
}

void UI_RouletteDRItem::Update() {
  PrizeWheel* wheel = wheelGame ? wheelGame->Wheel() : nullptr;
  if (!wheel) return;  // also the twin: a handle without a wheel does nothing
  // Read before the drag moves the wheel, so LateUpdate can subtract the new rotation from it.
  // Turning clockwise lowers the rotation, so a step from 10 to 7 gives a speed of 3.
  wheelRotCurr = wheel->Rotation();
  // The finger's angle grows clockwise while the rotation falls, hence the minus. Pressed at 30
  // with the point at 0, a finger moved to 40 gives 30 - 0 - 40 = -10.
  if (isSpinManual) wheel->SetRotation(angle_Input_Zero - angle_Wheel_Zero - AngleOf(PointerInput::Position()));
}

void UI_RouletteDRItem::LateUpdate() {
  PrizeWheel* wheel = wheelGame ? wheelGame->Wheel() : nullptr;
  if (!wheel) return;
  const float a = wheel->Rotation();
  wheelRotPrev = a;
  // A step across 0/360 reads as a huge turn: such a frame keeps the speed it had.
  if (const float d = wheelRotCurr - a; d > -kMaxFrameTurn && d < kMaxFrameTurn) wheelSpeed = d;
}

void UI_RouletteDRItem::OnPointerDown(const PointerEventData& e) {
  if (!Ready()) return;
  // A locked wheel's slots take no touches.
  if (auto* image = gameObject->GetComponent<Image>(); image && !image->raycastTarget) return;
  isSpinManual = true;
  pressPosition = e.pressPosition;
  angle_Wheel_Zero = AngleOf(*point);
  angle_Input_Zero = AngleOf(e.position);
  angle_BG_Zero = AngleOf(*pointBG);
}

void UI_RouletteDRItem::OnPointerUp(const PointerEventData& e) {
  if (!isSpinManual) return;
  isSpinManual = false;
  PrizeWheel* wheel = wheelGame ? wheelGame->Wheel() : nullptr;
  if (!wheel) return;
  const float s = wheelSpeed;
  if (s < 0) {
    Log::Debug("Не будем крутить рулетку против часовой: {}", s);
    return;
  }
  if (s < kSpinSpeed) {
    Log::Debug("Не будем крутить рулетку слишком медленно: {}", s);
    wheelGame->Tap(AngleOf(e.position));
    return;
  }
  Log::Debug("Начинаем крутить рулетку со скоростью: {}", s);
  // A speed of 3 asks for no whole turns, a speed of 6 for 6 times KRound. The time grows with the
  // speed too, but never drops below the wheel's minimum.
  wheel->maxTurns = s < kTurnsSpeed ? 0 : s * wheel->KRound;
  wheel->maxSpinTime = std::max(s * wheel->KTime, wheel->minSpinTime);
  if (!wheel->ValidateRound()) return;
  wheel->Spin();
}
