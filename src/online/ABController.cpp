/*
 * Assigns the player to test variants described in the remote settings. CheckRemoteSettings reads
 * an assignment text, takes in the forced tests, draws variants for enabled tests the player
 * qualifies for, and turns the result into active records and a saved text. Its first call arms a
 * repeat with the same arguments, which runs when a settings update arrives or after five seconds
 * without one. Features then ask GetAppliedTest, where forced tests win over assigned ones.
 */
#include "online/ABController.h"

#include "core/PlayerInfo.h"
#include "core/TextTokens.h"
#include "core/stores/ProgressStore.h"
#include "online/PlayfabController.h"
#include "platform/log.h"
#include "platform/remote_settings.h"

#include <algorithm>
#include <random>


ABController::ABController() {
  if (instance == nullptr) {
    instance = this;
  } else {
    // A second controller never takes instance; the mark makes Start do nothing and Awake remove
    // the object.
    destroyed = true;
  }
}

ABController::~ABController() {
  if (instance.Get() == this) instance = nullptr;
  // updateHandler stays -1 when Start did not subscribe, so there is nothing to take back.
  if (updateHandler >= 0 && RemoteSettings::IsInstalled()) RemoteSettings::Get().RemoveUpdatedHandler(updateHandler);
}

// Both lists are walked from the back, so the newest record of a kind wins. The pointer is owned
// by the list: CheckRemoteSettings erases an assigned record when its test is switched off, so ask
// again instead of keeping it.
const ABTest* ABController::GetAppliedTest(ABTest_Type type) const {
  for (auto it = testsApplied.rbegin(); it != testsApplied.rend(); ++it) {
    if ((*it)->testType == type) return it->get();
  }
  for (auto it = parallel_testsActive.rbegin(); it != parallel_testsActive.rend(); ++it) {
    if ((*it)->testType == type) return it->get();
  }
  return nullptr;
}

// The text "null" marks a missing value, and the callers compare against exactly that word.
std::string ABController::Remote(const std::string& key) const {
  if (remoteValue) return remoteValue(key, "null");
  return RemoteSettings::IsInstalled() ? RemoteSettings::Get().GetString(key, "null") : "null";
}

int ABController::RemoteCount() const {
  if (remoteCount) return remoteCount();
  return RemoteSettings::IsInstalled() ? RemoteSettings::Get().GetCount() : 0;
}

void ABController::Start() {
  // With remoteValue set, the values do not come from the installed service, so its updates are
  // not subscribed to.
  if (destroyed || remoteValue || !RemoteSettings::IsInstalled()) return;
  updateHandler = RemoteSettings::Get().AddUpdatedHandler([](const RemoteSettingsUpdate&) {
    if (instance != nullptr) instance->OnRemoteSettingsUpdated();
  });
  RemoteSettings::Get().ForceUpdate();
}

std::string ABController::TestRandom() {
  // Five slots: the four variants add up to 50, so TrySetActiveVariant appends "control" as a
  // fifth.
  std::vector<int> counts(5, 0);
  for (int i = 0; i < 3000; ++i) {
    // Rebuilt each round because the pick may append to the list it is given.
    std::vector<std::shared_ptr<ABTest>> candidates;
    for (int chance : {5, 10, 15, 20}) {
      candidates.push_back(std::make_shared<ABTest>("Test_Random", "Variant_" + std::to_string(chance), chance, ""));
    }
    if (const auto pick = TrySetActiveVariant(candidates); pick && *pick < counts.size()) ++counts[*pick];
  }
  std::string text;
  for (size_t i = 0; i < counts.size(); ++i) text += (i ? "/" : "") + std::to_string(counts[i]);
  Log::Debug("TestRandom: {}", text);
  return text;
}

int ABController::Random100() const {
  if (randomPercent) return randomPercent();
  // Static, so the engine is seeded once and later draws continue its sequence.
  static std::mt19937 engine{std::random_device{}()};
  return std::uniform_int_distribution<int>(0, 99)(engine);
}

std::string ABController::GetAssignmentText() const {
  if (parallel_testsActive.empty()) return "null";
  std::vector<std::string> entries;
  for (const auto& t : parallel_testsActive) entries.push_back(t->nameTest + "/" + t->nameVariant);
  return TextTokens::Join(entries, ",");
}

// Lays the chances end to end and returns the index of the stretch the draw falls into. Chances 30
// and 20 get a "control" of 50 behind them; a draw of 42 passes the first stretch, lands in the
// second, which ends at 50, and returns 1. The index may point to the appended "control", so use
// it on this same vector. An empty list gives no pick.
std::optional<size_t> ABController::TrySetActiveVariant(std::vector<std::shared_ptr<ABTest>>& candidates) {
  if (candidates.empty()) return std::nullopt;
  int sum = 0;
  for (const auto& c : candidates) sum += c->chance;
  if (sum < 100) candidates.push_back(std::make_shared<ABTest>(candidates[0]->nameTest, "control", 100 - sum, ""));
  const int r = Random100();
  int prev = 0;
  for (size_t i = 0; i < candidates.size(); ++i) {
    const int upper = prev + candidates[i]->chance;
    Log::Debug("TrySetActive {} {} {} {} {}", candidates[i]->nameTest, candidates[i]->nameVariant, prev, upper, r);
    if (prev <= r && r <= upper) {
      Log::Debug("TrySetActive picked {} {}", candidates[i]->nameTest, candidates[i]->nameVariant);
      return i;
    }
    prev = upper;
  }
  return std::nullopt;
}

void ABController::SetAppliedTests() {
  // "Applied" holds "test,variant" entries separated by "/", and the variant's own key holds
  // "chance/params". When "Applied" is missing, the "null" answer has no comma and is dropped by
  // the size check below.
  for (const std::string& entry : TextTokens::Split(Remote("Applied"), '/')) {
    const std::vector<std::string> parts = TextTokens::Split(entry, ',');
    Log::Debug("strArrParam.Length: {} {}", parts.size(), entry);
    if (parts.size() < 2) continue;
    const std::string variantText = Remote(parts[1]);
    if (variantText == "null") {
      Log::Warning("ABController: forced variant {} of {} has no remote value, skipped", parts[1], parts[0]);
      continue;
    }
    const std::vector<std::string> v = TextTokens::Split(variantText, '/');
    const auto chance = TextTokens::ParseInt(v[0]);
    if (!chance) {
      Log::Warning("ABController: forced variant {} has no whole-number chance, skipped", parts[1]);
      continue;
    }
    auto test = std::make_shared<ABTest>(parts[0], parts[1], *chance, v.size() > 1 ? v[1] : "");
    // SameAs also compares chance and parameters, so a forced variant whose remote value changed
    // counts as new. It goes behind the old record, where GetAppliedTest's backward walk meets it
    // first.
    const bool known = std::any_of(testsApplied.begin(), testsApplied.end(),
                                   [&](const std::shared_ptr<ABTest>& t) { return t->SameAs(*test); });
    if (!known) testsApplied.push_back(test);
    test->SetActiveAsApplied();
  }
}

void ABController::CheckRemoteSettings(const std::string& assignment, bool skipApplied) {
  // Kept so that OnRemoteSettingsUpdated and Tick can repeat the check with the same arguments.
  needCheckStr = assignment;
  needCheckBool = skipApplied;
  // Flips on each call: the first call arms the repeat and the repeat disarms it, which keeps the
  // check from looping. A direct call in between disarms it as well.
  isNeedCheck = !isNeedCheck;
  if (!skipApplied) SetAppliedTests();

  // Pairs of test and variant: filled from the assignment, then changed by the remote definitions,
  // and finally turned into records. "A/x,B/y" gives (A, x) and (B, y).
  std::vector<std::pair<std::string, std::string>> pending;
  for (const std::string& entry : TextTokens::Split(assignment, ',')) {
    if (entry == "null" || entry == "wait") {
      isWait = true;
      // The placeholder stands for no assignment; the last loop skips it.
      pending.emplace_back("null", "null");
      continue;
    }
    if (entry.size() < 2) continue;
    const std::vector<std::string> parts = TextTokens::Split(entry, '/');
    if (parts.size() < 2) continue;
    pending.emplace_back(parts[0], parts[1]);
  }
  const auto isPending = [&](const std::string& name) {
    return std::any_of(pending.begin(), pending.end(), [&](const auto& p) { return p.first == name; });
  };

  // Without remote values nothing is drawn or removed, but the variants already assigned are still
  // activated below.
  if (RemoteCount() > 0) {
    for (const std::string& name : testsName) {
      const std::string text = Remote(name);
      if (text == "null") continue;
      // The five fields are the enabled flag, the minimum account age in hours, the minimum of
      // pays, the minimum experience and a comma-separated list of variant keys.
      const std::vector<std::string> f = TextTokens::Split(text, '/');
      if (f.size() < 5) continue;
      const auto enabled = TextTokens::ParseBool(f[0]);
      // An unreadable flag neither draws nor removes, so an existing assignment stays.
      if (!enabled) continue;
      // A test that already has a variant is not drawn again, so the player stays in the same
      // group.
      if (*enabled && !isPending(name)) {
        const auto hours = TextTokens::ParseInt(f[1]);
        const auto purchases = TextTokens::ParseInt(f[2]);
        const auto experience = TextTokens::ParseInt(f[3]);
        // A minimum that is not a whole number keeps the test from being drawn.
        if (!hours || !purchases || !experience) continue;
        const int age = accountAgeInHour ? accountAgeInHour() : PlayerInfo::accountAgeInHour();
        const int paid = pays ? pays() : PlayerInfo::pays();
        const int exp = expSingle ? expSingle() : PlayerInfo::expSingle();
        // All three minimums must be met: with 24, 1 and 500, a player with 30 hours, one payment
        // and 400 experience is passed over.
        if (age < *hours || paid < *purchases || exp < *experience) continue;
        std::vector<std::shared_ptr<ABTest>> candidates;
        for (const std::string& key : TextTokens::Split(f[4], ',')) {
          const std::string variant = Remote(key);
          // A variant without a value or a whole-number chance is left out, and "control" fills
          // whatever is then missing to 100.
          if (variant == "null") continue;
          const std::vector<std::string> v = TextTokens::Split(variant, '/');
          const auto chance = TextTokens::ParseInt(v[0]);
          if (!chance) continue;
          candidates.push_back(std::make_shared<ABTest>(name, key, *chance, v.size() > 1 ? v[1] : ""));
        }
        const auto pick = TrySetActiveVariant(candidates);
        // "control" is recorded like any other variant, so a player drawn into it is not drawn
        // again once that assignment is passed back in. No usable candidate means no entry.
        if (pick) pending.emplace_back(name, candidates[*pick]->nameVariant);
      } else if (!*enabled && isPending(name)) {
        // A disabled test leaves both lists; otherwise the assignment text, built from the active
        // records, would still name it.
        pending.erase(std::remove_if(pending.begin(), pending.end(), [&](const auto& p) { return p.first == name; }),
                      pending.end());
        parallel_testsActive.erase(std::remove_if(parallel_testsActive.begin(), parallel_testsActive.end(),
                                                  [&](const auto& t) { return t->nameTest == name; }),
                                   parallel_testsActive.end());
      }
    }
  }

  for (const auto& [test, variant] : pending) {
    const std::string variantText = Remote(variant);
    // These defaults serve a variant with no remote value, such as a "control" without a key of
    // its own.
    int chance = 100;
    std::string params = "1";
    if (variantText != "null") {
      const std::vector<std::string> v = TextTokens::Split(variantText, '/');
      chance = TextTokens::IntOr(v[0], 100);
      params = v.size() > 1 ? v[1] : "";
    }
    Log::Debug("testsForApply: {}/{} {} {}", test, variant, chance, params);
    if (test == "null") continue;
    auto record = std::make_shared<ABTest>(test, variant, chance, params);
    const bool known = std::any_of(parallel_testsActive.begin(), parallel_testsActive.end(),
                                   [name = test](const auto& t) { return t->nameTest == name; });
    if (!known) parallel_testsActive.push_back(record);
    record->SetActive();
  }
  // The stored assignment follows the list, also when a test was switched off.
  ProgressStore::SetString("ABTest", GetAssignmentText());
  ProgressStore::Save();
  if (PlayfabController::instance != nullptr) PlayfabController::instance->isNeedReWrite = true;
}

void ABController::OnRemoteSettingsUpdated() {
  // Also ends the timed repeat in Tick, as later repeats come only from updates.
  isDownloaded = true;
  if (isNeedCheck) CheckRemoteSettings(needCheckStr, needCheckBool);
}

void ABController::Tick(float deltaTime) {
  // Time counts only while a repeat is armed and no update has arrived.
  if (!isNeedCheck || isDownloaded) return;
  timerForceCheck += deltaTime;
  if (timerForceCheck >= 5) {
    timerForceCheck = 0;
    CheckRemoteSettings(needCheckStr, needCheckBool);
  }
}

void ABController::Update() { Tick(Time::deltaTime); }

void ABController::Awake() {
  if (destroyed) {
    Object::Destroy(gameObject);
    return;
  }
  Object::DontDestroyOnLoad(gameObject);
}

void ABController::Describe(FieldVisitor& f) {
  f("testsName", testsName);
}

DUSTLINE_COMPONENT(ABController)
