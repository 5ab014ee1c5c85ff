/*
 * Keeps the ticket count in ProgressStore and mirrors it in countTickets for the label. OnEnable
 * loads the count, applies the daily refill and picks the panels by experience. PlayMP only checks
 * the stored count, JoinRoom takes one ticket, and AddTickets pays out when the advert service
 * reports a finished advert. JoinRoom and _addTicket read the store again before changing it, so a
 * stale mirror is not written back.
 */
#include "multiplayer/UI_Multyplayer.h"

#include "core/stores/ProgressStore.h"
#include "platform/device.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "shop/RewardWorking.h"

#include <string>

namespace {
// Lies outside the month days 1 to 31, so a save without "ticketsDay" never matches today and gets
// its refill at once.
constexpr int kNeverRefilled = 50;
void Show(const Ref<GameObject>& object, bool on) {
  if (object) object->SetActive(on);
}
}  // namespace

UI_Multyplayer::~UI_Multyplayer() {
  // The subscribed callback captures this, so it has to go before the object does.
  if (RewardWorking::instance) RewardWorking::instance->AdsFinished.RemoveAll(this);
  if (instance.Get() == this) instance = nullptr;
}

void UI_Multyplayer::Describe(FieldVisitor& f) {
  f("countTicketsText", countTicketsText);
  f("notReady", notReady);
  f("panelPrice", panelPrice);
  f("dontHaveTicket", dontHaveTicket);
  f("connecting", connecting);
  f("error", error);
}

void UI_Multyplayer::Start() { instance = this; }

void UI_Multyplayer::OnEnable() {
  instance = this;
  Show(connecting, false);
  // Must come before GetStatusTickets, which compares and stores countTickets instead of reading
  // the store.
  countTickets = ProgressStore::GetInt("tickets", kDailyTickets);
  ShowCount();
  GetStatusTickets();
  const bool ready = ProgressStore::GetInt("exp", 0) >= kExpReady;
  for (const Ref<GameObject>& object : notReady) Show(object, !ready);
  Show(panelPrice, ready);
}

void UI_Multyplayer::GetStatusTickets() {
  // Only the day of the month is kept: the same day number a month later counts as today.
  const int today = DeviceClock::DayOfMonth();
  if (today == ProgressStore::GetInt("ticketsDay", kNeverRefilled)) return;
  ProgressStore::SetInt("ticketsDay", today);
  // Tops up instead of adding: 1 becomes 3, while 7 stays 7.
  if (countTickets < kDailyTickets) countTickets = kDailyTickets;
  ProgressStore::SetInt("tickets", countTickets);
  ShowCount();
  ProgressStore::Save();
}

void UI_Multyplayer::PlayMP() {
  if (ProgressStore::GetInt("tickets", kDailyTickets) <= 0) {
    Show(dontHaveTicket, true);
  } else {
    Show(connecting, true);
  }
}

void UI_Multyplayer::JoinRoom() {
  countTickets = ProgressStore::GetInt("tickets", kDailyTickets) - 1;
  ShowCount();
  ProgressStore::SetInt("tickets", countTickets);
  ProgressStore::Save();
}

void UI_Multyplayer::AddTickets() {
  RewardWorking* ads = RewardWorking::instance;
  if (ads == nullptr) {
    Log::Debug("UI_Multyplayer: no advert service; no tickets");
    return;
  }
  // One subscription however often the button is tapped: one advert pays once.
  ads->AdsFinished.Remove(this, "_addTicket");
  ads->AdsFinished.Add(this, "_addTicket", [this] { _addTicket(); });
  ads->RewardedAds();
}

void UI_Multyplayer::_addTicket() {
  // Unsubscribing makes the payment one-off: a later AdsFinished pays nothing until AddTickets
  // subscribes again.
  if (RewardWorking::instance) RewardWorking::instance->AdsFinished.Remove(this, "_addTicket");
  countTickets = ProgressStore::GetInt("tickets", kDailyTickets) + kTicketsPerAdvert;
  ProgressStore::SetInt("tickets", countTickets);
  ProgressStore::Save();
  ShowCount();
}

void UI_Multyplayer::ShowCount() {
  if (countTicketsText) countTicketsText->text = std::to_string(countTickets);
}

DUSTLINE_COMPONENT(UI_Multyplayer)
DUSTLINE_METHOD(UI_Multyplayer, PlayMP)
DUSTLINE_METHOD(UI_Multyplayer, JoinRoom)
DUSTLINE_METHOD(UI_Multyplayer, AddTickets)
