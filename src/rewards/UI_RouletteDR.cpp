/*
 * Shows the daily wheel's state and the rewards won while the window is open. On enabling, and
 * then once a second, UpdateState reads the controller's tries and timer and derives the lock, the
 * advert button and the clock from them. isSpin switches it to a reduced refresh while the wheel
 * turns. Wins come in through AddItem, which adds a row and sets the lamps flashing; the lamps
 * then run on their own timers. Example_Reward turns the slot it is given into text for a label
 * and its listeners.
 */
#include "rewards/UI_RouletteDR.h"

#include "platform/ui.h"
#include "platform/ui/PrizeWheel.h"
#include "rewards/RouletteDRController.h"
#include "rewards/RouletteDRWheel.h"

DUSTLINE_COMPONENT(UI_RouletteDR)
DUSTLINE_COMPONENT(UI_RouletteDRPanelItem)
DUSTLINE_COMPONENT(UI_RouletteDR_Lamp)
DUSTLINE_COMPONENT(Example_Reward)
DUSTLINE_METHOD(UI_RouletteDR, Click_AD)
DUSTLINE_METHOD(UI_RouletteDR, Restart)
DUSTLINE_METHOD(UI_RouletteDR, UpdateState)

namespace {
void Show(const Ref<GameObject>& go, bool on) {
  // The window refreshes every second, so SetActive is called only when the state really changes.
  if (go && go->ActiveSelf() != on) go->SetActive(on);
}
}  // namespace

// --- a won row ---

void UI_RouletteDRPanelItem::Describe(FieldVisitor& f) {
  f("icon", icon);
  f("txt", txt);
}

// --- a lamp ---

void UI_RouletteDR_Lamp::Describe(FieldVisitor& f) { f("go", go); }

void UI_RouletteDR_Lamp::Start() {
  timerResetMax = 3;
  SetupBlink();
}

void UI_RouletteDR_Lamp::SetupBlink() {
  isFinish = false;
  // Each lamp starts lit about half the time and draws its own period between 0.5 and 1.5 s, which
  // keeps the lamps out of step.
  Show(go, Random::Range(0.0f, 100.0f) < 50);
  timerMax = Random::Range(0.5f, 1.5f);
}

void UI_RouletteDR_Lamp::SetupFinish() {
  isFinish = true;
  // All lamps start lit from zero with the same period, so they flash together, toggling about
  // three times a second.
  Show(go, true);
  timerMax = 0.33f;
  timer = 0;
}

void UI_RouletteDR_Lamp::Update() {
  const float dt = Time::deltaTime;
  timer += dt;
  if (timer >= timerMax) {
    timer = 0;
    if (go) go->SetActive(!go->ActiveSelf());
  }
  // Only the win flash has an end; ordinary blinking goes on without touching timerReset.
  if (!isFinish) return;
  timerReset += dt;
  if (timerReset >= timerResetMax) {
    timerReset = 0;
    SetupBlink();
  }
}

// --- the result relay ---

void Example_Reward::Describe(FieldVisitor& f) {
  f("_Game", _Game);
  f("resultText", resultText);
}

void Example_Reward::CollectReward(int slot) {
  std::string text;
  // The wheel is looked up on this same object, not through _Game.
  RouletteDRWheel* game = gameObject->GetComponent<RouletteDRWheel>();
  RouletteDRController* service = RouletteDRController::instance;
  const auto* today = service ? service->Today() : nullptr;
  const int reward = game ? game->RewardOf(slot) : -1;
  // The slot leads to a reward index, and the index to today's list. Without a wheel the index is
  // -1; that, or an index past the end, leaves the text empty, and the empty text is still shown
  // and raised.
  if (today && reward >= 0 && reward < static_cast<int>(today->size())) text = (*today)[static_cast<size_t>(reward)].ResultText();
  if (resultText) resultText->text = text;
  _OnResult.Raise(text);
}

// --- the window ---

UI_RouletteDR::UI_RouletteDR() { instance = this; }
UI_RouletteDR::~UI_RouletteDR() {
  if (instance.Get() == this) instance.Reset();
}

void UI_RouletteDR::Describe(FieldVisitor& f) {
  f("panel", panel);
  f("rowTemplate", rowTemplate);
  f("panelItemsParent", panelItemsParent);
  f("go_Lock", go_Lock);
  f("go_BtnAD", go_BtnAD);
  f("go_Timer", go_Timer);
  f("txt_timer", txt_timer);
  f("btnClose", btnClose);
  f("lamps", lamps);
  f("wheelBG", wheelBG);
  f("wheelController", wheelController);
}

void UI_RouletteDR::OnEnable() { Restart(); }

void UI_RouletteDR::Update() {
  timer += Time::deltaTime;
  if (timer < 1) return;
  timer = 0;
  UpdateState();
}

void UI_RouletteDR::UpdateState() {
  RouletteDRController* service = RouletteDRController::instance;
  // During a spin the lock stays off and the close button is hidden. The clock, the advert button
  // and the slots' touch state keep their last values until the spin is over.
  if (isSpin) {
    Show(go_Lock, false);
    Show(btnClose, false);
    TrySetNeedAD();
    return;
  }
  Show(btnClose, true);
  if (!service) return;
  if (txt_timer) txt_timer->text = service->GetTimerAsString();
  const bool needAD = service->numTryFree <= 0 && service->isNeedAD;
  // Two separate reasons to lock: no free try left with an advert demanded, or no advert tries
  // left while the controller is not available. With numTryFree 1 and numTryAD 2 neither holds,
  // and the wheel is open.
  const bool locked = needAD || (service->numTryAD <= 0 && !service->IsAvailable());
  Show(go_Lock, locked);
  Show(go_BtnAD, needAD);
  Show(go_Timer, service->numTryAD <= 0);
  if (service->sec <= 0 && service->numTryAD <= 0) service->Restart();
  // The wheel takes a finger only while nothing locks it.
  if (wheelController)
    if (auto* game = wheelController->gameObject->GetComponent<RouletteDRWheel>())
      for (const auto& slot : game->Slots())
        if (slot)
          if (Transform* bg = slot->transform->Find("BG"))
            if (auto* image = bg->gameObject->GetComponent<Image>()) image->raycastTarget = !locked;
}

void UI_RouletteDR::Spin() {
  if (RouletteDRController* service = RouletteDRController::instance) service->TrySpin();
  // Ends a flash still running from an earlier win.
  SetupLamps(false);
}

void UI_RouletteDR::TrySetNeedAD() {
  RouletteDRController* service = RouletteDRController::instance;
  // UpdateState comes here every second of a spin; the flag itself makes sure it is set and saved
  // only once after the last free try.
  if (service && service->numTryFree <= 0 && !service->isNeedAD) {
    service->isNeedAD = true;
    service->Save();
  }
}

void UI_RouletteDR::Click_AD() {
  if (RouletteDRController* service = RouletteDRController::instance) service->ShowAD();
}

void UI_RouletteDR::Restart() {
  // Each opening starts with an empty panel, since OnEnable comes through here. The objects are
  // destroyed before the references to them are dropped.
  for (auto& row : items)
    if (row) Object::Destroy(row.Get());
  items.clear();
  UpdateState();
}

void UI_RouletteDR::AddItem(const RouletteDR_Reward& reward) {
  GameObject* row = panelItemsParent ? Object::Instantiate(rowTemplate, panelItemsParent.Get()) : nullptr;
  if (!row) {
    Log::Error("UI_RouletteDR: no row template \"{}\" or parent", rowTemplate);
    return;
  }
  row->transform->SetLocalScale({1, 1, 1});
  row->transform->SetLocalPosition({});
  // Numbered by the rows already held, as this one is added further down: the first is Won_0.
  row->name = "Won_" + std::to_string(items.size());
  if (auto* item = row->GetComponent<UI_RouletteDRPanelItem>()) {
    if (item->icon) {
      item->icon->sprite = reward.Icon();
      RectTransform& rect = RectTransform::Of(*item->icon->gameObject);
      // Some icons are twice as wide as tall: a width of 100 gives a height of 50. Other rows keep
      // the template's size.
      if (reward.HalfHeightIcon()) rect.sizeDelta.y = rect.sizeDelta.x / 2;
    }
    if (item->txt) item->txt->text = reward.ResultText();
  }
  items.emplace_back(row);
  // The first lamp stands for all of them. While it is still flashing, another win does not start
  // the flash again.
  if (!lamps.empty() && lamps[0] && !lamps[0]->isFinish) SetupLamps(true);
}

void UI_RouletteDR::SetupLamps(bool finish) {
  for (auto& lamp : lamps) {
    if (!lamp) continue;
    if (finish) lamp->SetupFinish();
    else lamp->SetupBlink();
  }
}
