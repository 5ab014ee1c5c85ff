/*
 * Runs the choice of a booster and a trail before a level. Enabling the window builds the booster
 * rows; a tapped row goes through its Click to the window, which asks for an advert and takes the
 * booster in GetReward. Click_OK_Bonus moves on to the trail rows, where a trail is taken free or
 * for an advert in GetRewardTrail, and Click_OK_Trail loads the location. The choices are written
 * to BonusController, while currBonus and currTrail remember the tapped row until its reward
 * arrives.
 */
#include "run/UI_Bonus.h"

#include "career/CareerLinks.h"
#include "career/LocationsController.h"
#include "core/Localisation.h"
#include "core/stores/ProgressStore.h"
#include "online/ABController.h"
#include "platform/engine.h"
#include "platform/engine/PersistentCall.h"
#include "platform/ui.h"
#include "run/BonusController.h"
#include "shop/RewardWorking.h"

DUSTLINE_COMPONENT(UI_BonusItem)
DUSTLINE_COMPONENT(UI_Bonus)
DUSTLINE_METHOD(UI_BonusItem, Click)
DUSTLINE_METHOD(UI_Bonus, Click_OK_Bonus)
DUSTLINE_METHOD(UI_Bonus, Click_OK_Trail)

namespace {
// Designer references may be unset, so an empty one is skipped.
void Show(const Ref<GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}
std::string LocalisedName(const std::string& key) {
  return Localisation::instance ? Localisation::instance->GetText(key) : key;
}
// Gives nullptr for any index outside the list, including the -1 that marks a row of the other
// kind. The pointer leads into the service's vector, so use it at once and do not store it.
const Bonus* BonusAt(int i) {
  BonusController* s = BonusController::instance;
  return s && i >= 0 && i < static_cast<int>(s->bonusesData.size()) ? &s->bonusesData[static_cast<size_t>(i)] : nullptr;
}
const Trail* TrailAt(int i) {
  BonusController* s = BonusController::instance;
  return s && i >= 0 && i < static_cast<int>(s->trails.size()) ? &s->trails[static_cast<size_t>(i)] : nullptr;
}
}  // namespace

void UI_BonusItem::Describe(FieldVisitor& f) {
  f("icon", icon);
  f("txt", txt);
  f("btnAD", btnAD);
  f("btnFree", btnFree);
}

void UI_BonusItem::Click() {
  UI_Bonus* window = UI_Bonus::instance;
  if (!window) return;
  // A booster row has trail -1 and a trail row has bonus -1, so at most one of the two lookups
  // succeeds on a row built by this window.
  if (const Bonus* b = BonusAt(bonus); b && !b->icon.empty()) {
    window->Click_GetBonus(bonus);
  } else if (const Trail* t = TrailAt(trail); t && !t->icon.empty()) {
    window->Click_GetTrail(trail);
  }
}

UI_Bonus::UI_Bonus() { instance = this; }
UI_Bonus::~UI_Bonus() {
  // Another window may have registered since; its entry is left in place.
  if (instance.Get() == this) instance.Reset();
}

void UI_Bonus::Describe(FieldVisitor& f) {
  f("windowBonus", windowBonus);
  f("windowTrail", windowTrail);
  f("rowTemplate", rowTemplate);
  f("itemsParent", itemsParent);
  f("itemsParentTrails", itemsParentTrails);
  f("go_AllBonuses", go_AllBonuses);
  f("go_CurrBonus", go_CurrBonus);
  f("go_AllTrails", go_AllTrails);
  f("go_CurrTrail", go_CurrTrail);
  f("currBonusIcon", currBonusIcon);
  f("currTrailIcon", currTrailIcon);
  f("currBonusTxt", currBonusTxt);
  f("currTrailTxt", currTrailTxt);
}

// Each time the window is enabled the boosters are drawn again and the old rows replaced.
void UI_Bonus::OnEnable() { SetupBoosters(); }

Ref<UI_BonusItem> UI_Bonus::MakeRow(Transform* parent) {
  GameObject* row = Object::Instantiate(rowTemplate, parent);
  if (!row) {
    Log::Error("UI_Bonus: no row template \"{}\"", rowTemplate);
    return {};
  }
  UI_BonusItem* item = row->GetComponent<UI_BonusItem>();
  // A template without the row component still works, as one is added. A template that cannot be
  // instantiated gives an empty reference, at which the callers stop building rows.
  if (!item) item = row->AddComponent<UI_BonusItem>();
  return Ref<UI_BonusItem>(item);
}

void UI_Bonus::SetupBoosters() {
  // The old rows must go first, or the new draw would be added below them.
  for (auto& row : items)
    if (row) Object::Destroy(row->gameObject);
  items.clear();
  BonusController* service = BonusController::instance;
  if (!service) return;
  service->StartGenerate();
  for (size_t i = 0; i < service->bonuses.size(); ++i) {
    Ref<UI_BonusItem> row = MakeRow(itemsParent.Get());
    if (!row) return;
    row->gameObject->name = "Bonus_" + std::to_string(i);
    row->bonus = service->bonuses[i];
    row->trail = -1;
    // The drawn list holds indices into bonusesData, not the boosters themselves.
    const Bonus& b = service->bonusesData[static_cast<size_t>(row->bonus)];
    if (row->txt) row->txt->text = LocalisedName(b.bonusName);
    if (row->icon) row->icon->sprite = b.icon;
    Show(row->btnAD, true);
    Show(row->btnFree, false);
    items.push_back(row);
  }
}

void UI_Bonus::RequestAdvert(const char* placement, const char* key, void (UI_Bonus::*handler)()) {
  RewardWorking* ads = RewardWorking::instance;
  if (!ads) {
    Log::Warning("UI_Bonus: no advert service; {} not offered", placement);
    return;
  }
  // Set before the advert is asked for, because the subscribed handler compares it with its own
  // placement when the reward comes.
  ads->Placement = placement;
  // One subscription per handler, however often the row is tapped; a reward of
  // another placement pays nothing here, and a window gone drops its handler.
  if (!ads->AdsFinished.Contains(this, key)) {
    // The window is held by a reference that can be tested later, and the placement is copied into
    // the closure. If a booster advert was asked for but not rewarded, and a trail advert then is,
    // the waiting booster handler sees the trail placement and returns.
    Ref<UI_Bonus> self(this);
    const std::string own = placement;
    // Running the handler is the closure's last act, since GetReward and GetRewardTrail remove
    // this very subscription.
    ads->AdsFinished.Add(this, key, [self, own, handler] {
      RewardWorking* service = RewardWorking::instance;
      if (!self || !service || service->Placement != own) return;
      ((*self.Get()).*handler)();
    });
  }
  ads->RewardedAds();
}

void UI_Bonus::Click_GetBonus(int bonus) {
  // The reward arrives without an argument, so the index is kept here; when two rows are tapped
  // before it comes, the later one is paid.
  currBonus = bonus;
  RequestAdvert(kBoosterPlacement, "GetReward", &UI_Bonus::GetReward);
}

void UI_Bonus::GetReward() {
  Show(go_AllBonuses, false);
  // Removed before the checks below, so the subscription ends even if there is nothing to hand
  // out. The next request then subscribes afresh.
  if (RewardWorking* ads = RewardWorking::instance) ads->AdsFinished.Remove(this, "GetReward");
  BonusController* service = BonusController::instance;
  const Bonus* b = BonusAt(currBonus);
  if (!service || !b) return;
  // This is what actually takes the booster; UI_Controller reads the index when the level starts.
  service->bonus = currBonus;
  if (currBonusIcon) currBonusIcon->sprite = b->icon;
  if (currBonusTxt) currBonusTxt->text = LocalisedName(b->bonusName);
  Show(go_CurrBonus, true);
}

void UI_Bonus::Click_OK_Bonus() {
  Show(windowBonus, false);
  // The trail page opens only when an advert is ready; otherwise the location loads at once.
  if (RewardWorking* ads = RewardWorking::instance; !ads || !ads->GetReadyAds()) {
    Click_OK_Trail();
    return;
  }
  Show(windowTrail, true);
  Show(go_AllTrails, true);
  Show(go_CurrTrail, false);
  // Comes last because, with no trails to offer, it closes the whole window and starts loading.
  SetupTrails();
}

void UI_Bonus::SetupTrails() {
  for (auto& row : itemsTrails)
    if (row) Object::Destroy(row->gameObject);
  itemsTrails.clear();
  BonusController* service = BonusController::instance;
  // Nothing to offer: straight on to the location.
  if (!service || service->trails.empty()) {
    Click_OK_Trail();
    return;
  }
  bool single = false;
  if (ABController* ab = ABController::instance) {
    if (const ABTest* test = ab->GetAppliedTest(ABTest_Type::Bonus); test && test->nameVariant == "Variant_Bonus_2") {
      const int r = Random::Range(0, 100);
      // A first parameter of 30 offers a single trail on a roll of 12 and the full list on 45.
      // Without parameters the share is 0, which no roll is below.
      const int p0 = test->testParamsInt.empty() ? 0 : test->testParamsInt[0];
      Log::Error("rand: {}, test.testParamsInt[0]: {}", r, p0);
      single = r < p0;
    }
  }
  std::vector<int> offer;
  if (single) {
    const int count = static_cast<int>(service->trails.size());
    offer.push_back(count > 1 ? Random::Range(0, count - 1) : 0);
  } else {
    for (int i = 0; i < static_cast<int>(service->trails.size()); ++i) offer.push_back(i);
  }
  // Counts the free trails taken so far: at 0 or 1 the rows show the free button, from 2 on the
  // advert button. The limit must match the one in Click_GetTrail.
  const int taken = ProgressStore::GetInt("numTrail", 0);
  for (size_t i = 0; i < offer.size(); ++i) {
    Ref<UI_BonusItem> row = MakeRow(itemsParentTrails.Get());
    if (!row) return;
    row->gameObject->name = "Trail_" + std::to_string(i);
    row->trail = offer[i];
    row->bonus = -1;
    const Trail& t = service->trails[static_cast<size_t>(row->trail)];
    if (row->txt) row->txt->text = t.GetDesc();
    if (row->icon) row->icon->sprite = t.icon;
    Show(row->btnAD, taken > 1);
    Show(row->btnFree, taken < 2);
    itemsTrails.push_back(row);
  }
}

void UI_Bonus::Click_GetTrail(int trail) {
  currTrail = trail;
  const int n = ProgressStore::GetInt("numTrail", 0);
  if (n < 2) {
    // The count is saved before the trail is handed over. It goes from 0 to 1 and from 1 to 2;
    // after that the advert path is used and the count stays.
    ProgressStore::SetInt("numTrail", n + 1);
    ProgressStore::Save();
    GetRewardTrail();
    return;
  }
  RequestAdvert(kTrailPlacement, "GetRewardTrail", &UI_Bonus::GetRewardTrail);
}

// Called directly for a free trail and as the advert's handler for a paid one, so it must not rely
// on a subscription being there.
void UI_Bonus::GetRewardTrail() {
  Show(go_AllTrails, false);
  if (RewardWorking* ads = RewardWorking::instance) ads->AdsFinished.Remove(this, "GetRewardTrail");
  BonusController* service = BonusController::instance;
  const Trail* t = TrailAt(currTrail);
  if (!service || !t) return;
  service->trail = currTrail;
  if (currTrailIcon) currTrailIcon->sprite = t->icon;
  if (currTrailTxt) currTrailTxt->text = t->GetDesc();
  Show(go_CurrTrail, true);
}

// Reached from the last button, from Click_OK_Bonus when no advert is ready, and from SetupTrails
// when there is nothing to offer. The window is hidden first, whether or not the location can
// load.
void UI_Bonus::Click_OK_Trail() {
  gameObject->SetActive(false);
  CareerLinks::ShowDailyLoadingWindow();
  if (LocationsController* career = LocationsController::instance) {
    career->LoadScene();
  } else {
    Log::Error("UI_Bonus: no locations service; the location cannot load");
  }
}
