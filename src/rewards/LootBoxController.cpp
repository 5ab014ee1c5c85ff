/*
 * Runs a screen of loot boxes that are opened with keys, keeping the key count and one opened flag
 * per box in the progress store. OnEnable loads the keys and GetStatusCrate applies the daily
 * reset and shows the boxes. OpenLootBox spends a key, saves, and lets GiveOutcome draw and pay
 * the reward. Adverts take another path: WatchAdvert registers a handler on AdsFinished, and that
 * handler later runs Refresh to close the boxes again or get to add a key.
 */
#include "rewards/LootBoxController.h"

#include "core/CarSettings.h"
#include "core/CarsList.h"
#include "core/Currency.h"
#include "core/Localisation.h"
#include "core/PlayerInfo.h"
#include "core/WheelUnlockFlag.h"
#include "core/stores/ProgressStore.h"
#include "platform/device.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "shop/RewardWorking.h"

namespace {

std::string BoxKey(int i) { return "lootBox" + std::to_string(i); }

std::string Localised(const std::string& key) {
  // Without a localisation instance the key itself is shown.
  return Localisation::instance != nullptr ? Localisation::instance->GetText(key) : key;
}

void SetText(Text* text, const std::string& value) {
  if (text != nullptr) text->text = value;
}

}  // namespace

void LootBox::Describe(FieldVisitor& f) {
  f("open", open);
  f("close", close);
}

LootBoxController::~LootBoxController() {
  // The handlers are registered under this object, so they are taken off before it goes; the
  // advert service may already be gone.
  if (RewardWorking* ads = RewardWorking::instance) {
    ads->AdsFinished.Remove(this, "Refresh");
    ads->AdsFinished.Remove(this, "get");
  }
}

void LootBoxController::Describe(FieldVisitor& f) {
  f("rewardGold", rewardGold);
  f("rewardExp", rewardExp);
  f("rewardDisk", rewardDisk);
  f("textGold", textGold);
  f("textExp", textExp);
  f("textTiresDisks", textTiresDisks);
  f("diskTireIcon", diskTireIcon);
  f("rewardPanel", rewardPanel);
  f("motion_name", motion_name);
  f("UI_Motion", UI_Motion);
  f("notKey", notKey);
  f("bGetKey", bGetKey);
  f("textKeys", textKeys);
  f("cars", cars);
  f("trucks", trucks);
  f("lootBoxes", lootBoxes);
  f("disks", disks);
  f("tires", tires);
  f("tiresTruck", tiresTruck);
}

void LootBoxController::OnEnable() {
  // Must come before GetStatusCrate, whose daily reset writes countKeys back to the store and
  // would otherwise save a stale count.
  countKeys = ProgressStore::GetInt("keys", 1);
  ShowKeys();
  GetStatusCrate();
}

void LootBoxController::ShowKeys() { SetText(textKeys.Get(), std::to_string(countKeys)); }

void LootBoxController::GetStatusCrate() {
  const int today = DeviceClock::DayOfMonth();
  if (today != ProgressStore::GetInt("lootBoxDay", kNeverReset)) {
    ProgressStore::SetInt("lootBoxDay", today);
    // The reset tops up to one key and does not add one: 0 becomes 1, while 5 stays 5.
    if (countKeys < 2) countKeys = 1;
    ProgressStore::SetInt("keys", countKeys);
    for (int i = 0; i < kBoxes; ++i) ProgressStore::SetBool(BoxKey(i), false);
    ProgressStore::Save();
  }
  for (int i = 0; i < kBoxes; ++i) {
    // Despite its name, closeCrate is true for a box that has been opened, so it switches the
    // `open` object on and the `close` object off.
    closeCrate[i] = ProgressStore::GetBool(BoxKey(i), false);
    // With fewer boxes in the scene than kBoxes, the state is still loaded and only the display is
    // skipped.
    if (static_cast<size_t>(i) >= lootBoxes.size()) continue;
    const LootBox& box = lootBoxes[static_cast<size_t>(i)];
    if (box.open) box.open->SetActive(closeCrate[i]);
    if (box.close) box.close->SetActive(!closeCrate[i]);
  }
  ShowKeys();
}

void LootBoxController::OpenLootBox(int i) {
  if (i < 0 || i >= kBoxes) {
    Log::Error("LootBoxController: no box {}", i);
    return;
  }
  // The key check comes first, so without keys even an opened box leads to notKey. With a key, an
  // opened box costs nothing and gives nothing.
  if (countKeys <= 0) {
    if (notKey) notKey->Open();
    lastMotion = "Motiona8d41";
  } else if (!closeCrate[i]) {
    // The spent key and the opened flag are saved before the reward is drawn, so an interruption
    // in between cannot leave the box ready for a second draw.
    --countKeys;
    ShowKeys();
    ProgressStore::SetInt("keys", countKeys);
    ProgressStore::SetBool(BoxKey(i), true);
    ProgressStore::Save();
    if (rewardPanel) rewardPanel->SetActive(true);
    // Outcome 0 is money, 1 is experience, and 2 to 4 are wheel parts.
    GiveOutcome(Random::Range(0, 5));
    if (UI_Motion) UI_Motion->Open();
    lastMotion = motion_name;
  }
  GetStatusCrate();
}

void LootBoxController::ShowOnly(GameObject* panel) {
  // A null panel would hide the three of them, since no existing panel equals it.
  for (GameObject* p : {rewardGold.Get(), rewardExp.Get(), rewardDisk.Get()})
    if (p != nullptr) p->SetActive(p == panel);
}

void LootBoxController::GiveOutcome(int outcome) {
  bool paid = false;
  switch (outcome) {
    case 2: paid = GiveWheelPart(cars, tires, false, "tyre"); break;
    case 3: paid = GiveWheelPart(cars, disks, true, "disk"); break;
    case 4: paid = GiveWheelPart(trucks, tiresTruck, false, "truck tyre"); break;
    default: break;
  }
  // Still false for outcomes 0 and 1, and for a wheel part whose lists were empty; whatever is not
  // outcome 1 then falls through to money.
  if (paid) return;
  if (outcome == 1) {
    const int b = Random::Range(200, 8000);
    PlayerInfo::SetCurrency(Currency::ExpSingle, true, b);
    SetText(textExp.Get(), std::to_string(b));
    ShowOnly(rewardExp.Get());
    return;
  }
  // Money, and the fallback of a wheel part with nothing to draw from.
  const int a = Random::Range(1000, 3000);
  PlayerInfo::SetCurrency(Currency::MoneySingle, true, a);
  SetText(textGold.Get(), std::to_string(a));
  ShowOnly(rewardGold.Get());
}

bool LootBoxController::GiveWheelPart(const std::vector<std::string>& from, const std::vector<std::string>& icons,
                                      bool disk, const char* what) {
  if (from.empty() || icons.empty()) {
    Log::Error("LootBoxController: no {} to draw (cars {}, icons {}); money instead", what, from.size(), icons.size());
    return false;
  }
  // The position in the icon list is also the part number in the unlock flag: index 2 unlocks part
  // 2 of the drawn car and shows icons[2]. Reordering the icons would therefore change which
  // picture stands for a stored flag. Drawing the same part again just sets its flag to true once
  // more.
  const int index = Random::Range(0, static_cast<int>(icons.size()));
  const std::string& templateName = from[static_cast<size_t>(Random::Range(0, static_cast<int>(from.size())))];
  ProgressStore::SetBool(disk ? WheelUnlockFlag::Disk(templateName, index) : WheelUnlockFlag::Tire(templateName, index),
                         true);
  if (diskTireIcon) diskTireIcon->sprite = icons[static_cast<size_t>(index)];
  CarSettings* settings = CarsList::instance ? CarsList::instance->GetCarSettings(templateName) : nullptr;
  SetText(textTiresDisks.Get(),
          (settings != nullptr ? settings->name : templateName) + " " + Localised(disk ? "disk" : "tire"));
  ShowOnly(rewardDisk.Get());
  ProgressStore::Save();
  return true;
}

void LootBoxController::WatchAdvert(const char* handler, void (LootBoxController::*paid)()) {
  RewardWorking* ads = RewardWorking::instance;
  if (ads == nullptr) {
    Log::Warning("LootBoxController: no advert service");
    return;
  }
  // Repeated presses before the advert finishes must not add a second handler. The name has to
  // match the one that the paid method removes, or the handler would stay registered after paying.
  if (!ads->AdsFinished.Contains(this, handler)) {
    Ref<LootBoxController> self(this);
    ads->AdsFinished.Add(this, handler, [self, paid] {
      if (self) (self.Get()->*paid)();
    });
  }
  ads->RewardedAds();
}

void LootBoxController::RefreshBox() { WatchAdvert("Refresh", &LootBoxController::Refresh); }
void LootBoxController::GetKey() { WatchAdvert("get", &LootBoxController::get); }

void LootBoxController::Refresh() {
  // Removed first, so that a later advert does not run this again unless RefreshBox registers it
  // anew.
  if (RewardWorking* ads = RewardWorking::instance) ads->AdsFinished.Remove(this, "Refresh");
  // Only the opened flags are cleared; the keys and the stored day stay, so opening a box again
  // still costs a key.
  for (int i = 0; i < kBoxes; ++i) {
    ProgressStore::SetBool(BoxKey(i), false);
    closeCrate[i] = false;
  }
  for (const LootBox& box : lootBoxes) {
    if (box.open) box.open->SetActive(false);
    if (box.close) box.close->SetActive(true);
  }
  ProgressStore::Save();
}

void LootBoxController::get() {
  if (RewardWorking* ads = RewardWorking::instance) ads->AdsFinished.Remove(this, "get");
  // Counts from the stored value, not the field; with nothing stored the default of 1 makes it 2.
  countKeys = ProgressStore::GetInt("keys", 1) + 1;
  ShowKeys();
  ProgressStore::SetInt("keys", countKeys);
  ProgressStore::Save();
}

DUSTLINE_COMPONENT(LootBoxController)
DUSTLINE_METHOD(LootBoxController, OpenLootBox)
DUSTLINE_METHOD(LootBoxController, RefreshBox)
DUSTLINE_METHOD(LootBoxController, GetKey)
