/*
 * Turns gameplay hooks into analytics records and keeps a few flags and counters in ProgressStore
 * beside them. The currency hooks share CurrencyFlow, and the hooks that report an event end in
 * Build, which types the parameters and passes them to the record service. Start has to run before
 * Tick and the time windows are meaningful: it stores the first-start time that ActiveTime
 * measures from and raises the session count that Tick tests. The first component built becomes
 * the shared instance; later ones are only marked, and then skip Start and Tick.
 */
#include "online/AnalyticEvents.h"

#include "core/TextTokens.h"
#include "core/stores/ProgressStore.h"
#include "online/FBController.h"
#include "platform/analytics.h"
#include "platform/log.h"
#include "rewards/GameClock.h"

#include <cmath>
#include <cstdlib>


namespace {

// One second short of 24 hours (24 * 3600 = 86400). It is compared with <=, so second 86400 is
// already outside the first day.
constexpr int64_t kFirstDay = 86399;
constexpr int64_t kFirstThreeDays = 259199;
// Twelve minutes of wall time since the first start, tested with >: 720 does not count, 721 does.
constexpr float kFirstSessionLong = 720;
constexpr int64_t kSessionsLong = 1800;

}  // namespace

AnalyticEvents::AnalyticEvents() {
  if (instance == nullptr) {
    instance = this;
  } else {
    destroyed = true;
  }
}

AnalyticEvents::~AnalyticEvents() {
  // Only the registered component clears the reference; otherwise destroying a later copy would
  // drop the live one.
  if (instance.Get() == this) instance = nullptr;
}

int64_t AnalyticEvents::LocalNowSeconds() { return static_cast<int64_t>(std::floor(DeviceLocalUnixTime())); }

int64_t AnalyticEvents::ActiveTime() const {
  // The absolute value keeps the result non-negative when the clock has moved back: a start stored
  // at 1000 and read at 900 gives 100. With no stored start the result is the whole time since
  // 1970, far outside the windows above.
  return std::llabs(LocalNowSeconds() - ProgressStore::GetLong("timeActiveUser", 0));
}

void AnalyticEvents::Start() {
  if (destroyed) return;
  // Zero stands for "not set yet", so the first start is written once and later runs keep it.
  if (ProgressStore::GetLong("timeActiveUser", 0) == 0) ProgressStore::SetLong("timeActiveUser", LocalNowSeconds());
  timeFistSession = ProgressStore::GetLong("timeActiveUser", 0);
  // The first run gives 0 + 1 = 1, the value Tick looks for.
  countSessions = ProgressStore::GetInt("countUserSession", 0) + 1;
  ProgressStore::SetInt("countUserSession", countSessions);
  first_session_long = ProgressStore::GetBool("first_session_long", false);
  ProgressStore::Save();
}

void AnalyticEvents::Tick(float deltaTime) {
  if (destroyed) return;
  // Only the first session can set the flag here; the stored copy keeps later frames and runs from
  // writing it again.
  if (countSessions == 1 && !first_session_long && static_cast<float>(ActiveTime()) > kFirstSessionLong) {
    first_session_long = true;
    ProgressStore::SetBool("first_session_long", true);
    ProgressStore::Save();
  }
  timerSession += deltaTime;
}

// Sets the same flag by another route: sessions that add up within the first day. A stored total
// of 1801 sets it, 1800 does not.
void AnalyticEvents::SessionLong() {
  if (ActiveTime() <= kFirstDay && !first_session_long && ProgressStore::GetLong("sessions_long", 0) > kSessionsLong) {
    first_session_long = true;
    ProgressStore::SetBool("first_session_long", true);
    ProgressStore::Save();
  }
}

void AnalyticEvents::Build(std::string eventName, Params params) {
  // Amounts and statuses go to the record as numbers; every other value is text.
  nlohmann::json record = nlohmann::json::object();
  for (const auto& [key, value] : params) {
    const bool number = key == "Value" || key == "Status" || key == "Hard_Value";
    // Parsing may fail even for these keys, and the value then stays text: Status "1" becomes the
    // number 1, "start" remains a string.
    const auto n = number ? TextTokens::ParseLong(value) : std::nullopt;
    if (n) record[key] = *n;
    else record[key] = value;
  }
  Analytics::Get().Record(eventName, record);
  // The moves come last because Record above still needs the name.
  lastEventName = std::move(eventName);
  lastParams = std::move(params);
}

// Builds no event: it fills the iap_ fields, leaves iap_nameEvent as it was, and skips the
// purchase hook when no FBController exists.
void AnalyticEvents::IAP(const std::string& transactionId, float price, const std::string& productId,
                         const std::string& currencyCode) {
  Log::Debug("complete iap {} {}", transactionId, productId);
  iap_id = productId;
  iap_transactionID = transactionId;
  iap_price = price;
  iap_isoCurrencyCode = currencyCode;
  if (!isTest && FBController::instance) FBController::instance->logPurchase(productId, price, currencyCode);
}

// Price, currency and transaction stay in the iap_ fields; the event itself carries only name,
// placement and gold amount.
void AnalyticEvents::Hard_Pack(const std::string& name, int goldValue, const std::string& placementName, float price,
                               const std::string& currencyCode, const std::string& transactionId) {
  iap_nameEvent = "Hard" + name;
  iap_price = price;
  iap_isoCurrencyCode = currencyCode;
  iap_transactionID = transactionId;
  Build(iap_nameEvent, {{"Name", name}, {"Placement", placementName}, {"Hard_Value", std::to_string(goldValue)}});
}

void AnalyticEvents::Offer(const std::string& name, const std::string& placementName, float price,
                           const std::string& currencyCode, const std::string& transactionId) {
  iap_nameEvent = "Offer_" + name;
  iap_price = price;
  iap_isoCurrencyCode = currencyCode;
  iap_transactionID = transactionId;
  Build(iap_nameEvent, {{"Name", name}, {"Placement", placementName}});
}

void AnalyticEvents::Ad_FB(const std::string& status, const std::string& type) {
  // A click is one event whatever the advert; a finish is named by the advert's kind.
  Build(status == "click" ? "AdClick" : type + "_finish", {{"Type", type}, {"Status", status}});
}

std::string AnalyticEvents::GenRandomString(int length) {
  static const std::string kLetters = "QWERTYUIOPASDFGHJKLZXCVBNMqwertyuiopasdfghjklzxcvbnm0123456789";
  std::string out;
  // There are 62 characters, so the index must stay within 0..61; this relies on Range excluding
  // its upper bound.
  for (int i = 0; i < length; ++i) out += kLetters[static_cast<size_t>(Random::Range(0, static_cast<int>(kLetters.size())))];
  return out;
}

void AnalyticEvents::CheckRewardedCount() { (void)ProgressStore::GetInt("countRewarded", 0); }

void AnalyticEvents::CurrencyFlow(const std::string& eventName, int value, const std::string& gained,
                                  const std::string& spend) {
  Params p{{"Value", std::to_string(value)}};
  // An empty reason leaves its key out: Coins(100, "", "open_area_01") records Value and Spend but
  // no Gained.
  if (!gained.empty()) p["Gained"] = gained;
  if (!spend.empty()) p["Spend"] = spend;
  Build(eventName, std::move(p));
}

void AnalyticEvents::Coins(int value, const std::string& gained, const std::string& spend, const std::string&,
                           const std::string&) {
  CurrencyFlow("Coins", value, gained, spend);
}
void AnalyticEvents::Gold(int value, const std::string& gained, const std::string& spend, const std::string&,
                          const std::string&) {
  CurrencyFlow("Gold", value, gained, spend);
}
void AnalyticEvents::Dollars(int value, const std::string& gained, const std::string& spend, const std::string&,
                             const std::string&) {
  CurrencyFlow("Dollars", value, gained, spend);
}
void AnalyticEvents::EXP(int value, const std::string& gained, const std::string& spend, const std::string&,
                         const std::string&) {
  CurrencyFlow("EXP", value, gained, spend);
}

void AnalyticEvents::Car(const std::string& carName, const std::string& gained) {
  Build("Car", {{"Name", carName}, {"Gained", gained}});
}

std::string AnalyticEvents::LocationNumberText(const std::string& locationId) {
  const std::string prefix = "Location_";
  const size_t at = locationId.find(prefix);
  if (at == std::string::npos) return "";
  const std::vector<std::string> parts = TextTokens::Split(locationId.substr(at + prefix.size()), '_');
  if (parts.size() < 2) return "";
  const auto area = TextTokens::ParseInt(parts[0]);
  const auto number = TextTokens::ParseInt(parts[1]);
  // The upper limits also keep the sum below within int: at most 99999 * 9 + 100000 = 999991.
  if (!area || !number || *area < 1 || *area > 100000 || *number < 0 || *number > 100000) return "";
  // Nine numbers per area: "Location_3_9" gives (3 - 1) * 9 + 9 = 27, padded to "027", and
  // "Location_1_4" gives "004".
  const int n = (*area - 1) * 9 + *number;
  return (n <= 9 ? "00" : "0") + std::to_string(n);
}

// An id that cannot be parsed is still reported, with an empty Number. The stars are dropped
// unless the status is "finish".
void AnalyticEvents::Location(const std::string& locationId, const std::string& status, int stars) {
  const std::string number = LocationNumberText(locationId);
  Params p{{"Number", number}, {"Status", status}};
  if (status == "finish") {
    p["loc_number"] = number;
    p["Value"] = std::to_string(stars);
  }
  Build("Location", std::move(p));
}

void AnalyticEvents::Special(const std::string& name, const std::string& status) {
  Build("Special", {{"Name", name}, {"Status", status}});
  // The event above goes out on each call, but this flag is stored once, and only within the first
  // day.
  if (!ProgressStore::GetBool("AdjustDM", false) && ActiveTime() <= kFirstDay) {
    ProgressStore::SetBool("AdjustDM", true);
    ProgressStore::Save();
  }
}

void AnalyticEvents::Ad(const std::string& type, int status, const std::string& placementName) {
  placement = placementName;
  Build("Ad", {{"Type", type}, {"Status", std::to_string(status)}, {"Placement", placementName}});
  // Only a finished rewarded advert goes on to the counters. The first counter stops growing after
  // three days, the second has no time limit, and one Save covers both.
  if (type != "Rew" || status != 1) return;
  if (ActiveTime() <= kFirstThreeDays) {
    ProgressStore::SetInt("AdjustCountRew", ProgressStore::GetInt("AdjustCountRew", 0) + 1);
  }
  ProgressStore::SetInt("AppsflyerCountRew_new", ProgressStore::GetInt("AppsflyerCountRew_new", 0) + 1);
  ProgressStore::Save();
}

// Reports no event and ignores its arguments; the first call stores a flag and later calls return
// at once.
void AnalyticEvents::PvP(const std::string&, const std::string&) {
  if (ProgressStore::GetBool("AdjustMP", false)) return;
  ProgressStore::SetBool("AdjustMP", true);
  ProgressStore::Save();
}

void AnalyticEvents::Update() { Tick(Time::deltaTime); }

void AnalyticEvents::Awake() {
  if (destroyed) {
    Object::Destroy(gameObject);
    return;
  }
  Object::DontDestroyOnLoad(gameObject);
}

void AnalyticEvents::Describe(FieldVisitor& f) {
  f("isTest", isTest);
}

DUSTLINE_COMPONENT(AnalyticEvents)
