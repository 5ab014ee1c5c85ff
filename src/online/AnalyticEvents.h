#pragma once
// The one place gameplay reports analytics events: currency gained or spent with
// a reason, a car gained, a location started, failed or finished, a daily mode,
// an advert. Each hook builds its parameter map and hands it to the analytics
// record (platform/analytics.h; the last one is also kept for inspection). A
// few hooks keep the install-attribution counters in the progress store, and
// the component measures the session length.

#include "platform/engine.h"
#include <cstdint>
#include <map>
#include <string>

class AnalyticEvents : public Component {
 public:
  using Params = std::map<std::string, std::string>;

  static inline Ref<AnalyticEvents> instance;

  AnalyticEvents();
  ~AnalyticEvents() override;
  void Describe(FieldVisitor& f) override;
  // A later copy destroys its object; the first one survives scene loads.
  void Awake() override;
  AnalyticEvents(const AnalyticEvents&) = delete;
  AnalyticEvents& operator=(const AnalyticEvents&) = delete;

  // --- lifecycle ---
  void Start() override;
  void Tick(float deltaTime);
  void Update() override;
  // After the showroom has added the session timer to "sessions_long".
  void SessionLong();

  // --- currency flow: a gain reason or a spend reason ("" for none) ---
  void Coins(int value, const std::string& gained, const std::string& spend = "", const std::string& type = "",
             const std::string& id = "");
  void Gold(int value, const std::string& gained, const std::string& spend = "", const std::string& type = "",
            const std::string& id = "");
  void Dollars(int value, const std::string& gained, const std::string& spend = "", const std::string& type = "",
               const std::string& id = "");
  void EXP(int value, const std::string& gained, const std::string& spend = "", const std::string& type = "",
           const std::string& id = "");

  // --- other events ---
  void Car(const std::string& carName, const std::string& gained);
  // status "start", "fail" or "finish"; stars count only for "finish".
  void Location(const std::string& locationId, const std::string& status, int stars);
  void Special(const std::string& name, const std::string& status);
  // type "Rew" or "Int"; status 0 shown, 1 finished.
  void Ad(const std::string& type, int status, const std::string& placementName);
  void PvP(const std::string& status, const std::string& name);
  void Tutorial(int step) { (void)step; }
  void AdjustLocation() {}
  void Social(const std::string& text) { (void)text; }
  void Ad_Click(const std::string& kind) { (void)kind; }
  // A completed store purchase: logged, and passed to the social network's
  // purchase hook unless this is a test build.
  void IAP(const std::string& transactionId, float price, const std::string& productId,
           const std::string& currencyCode);
  // A gold pack bought: event "Hard" + the pack's name.
  void Hard_Pack(const std::string& name, int goldValue, const std::string& placementName, float price,
                 const std::string& currencyCode, const std::string& transactionId);
  // An offer bought: event "Offer_" + the offer's name.
  void Offer(const std::string& name, const std::string& placementName, float price,
             const std::string& currencyCode, const std::string& transactionId);
  // The social network's advert events: status "click" gives "AdClick", any
  // other "Rew_finish" or "Int_finish" by the advert's type.
  void Ad_FB(const std::string& status, const std::string& type);
  // `length` characters of upper and lower case letters and digits.
  static std::string GenRandomString(int length);
  // Reads "countRewarded"; nothing follows from it.
  void CheckRewardedCount();

  // "Location_3_9" -> "027"; "" when the id does not name an area and a number.
  static std::string LocationNumberText(const std::string& locationId);
  // Whole seconds of the device's local wall clock since 1970.
  static int64_t LocalNowSeconds();
  // |now − first start| in seconds.
  int64_t ActiveTime() const;

  // --- state ---
  bool isTest = false;
  bool first_session_long = false;
  int countSessions = 0;
  int64_t timeFistSession = 0;
  float timerSession = 0;
  int64_t sumLongSessions = 0;
  std::string placement;
  // The last purchase reported (IAP, Hard_Pack, Offer).
  std::string iap_id, iap_nameEvent, iap_transactionID, iap_isoCurrencyCode;
  float iap_price = 0;
  bool destroyed = false;

  // The last event built (name and parameters), kept only for inspection.
  std::string lastEventName;
  Params lastParams;

 private:
  void CurrencyFlow(const std::string& eventName, int value, const std::string& gained, const std::string& spend);
  void Build(std::string eventName, Params params);
};
