/*
 * Serves settings and tuning answers from a local file, configured values or scripts. ForceUpdate
 * builds a complete new map, replaces the current values only on success, and raises the updated
 * event on success and failure alike. The typed getters parse the text from GetString on each
 * call, so an implementation supplies only text. AskQuestions picks each answer when asked and
 * hands it over on delivery.
 */
#include "platform/remote_settings/LocalRemoteSettings.h"

#include "platform/local_file.h"
#include "platform/log.h"
#include "platform/service_script/Installed.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace {
Installed<RemoteSettings>& SettingsSlot() {
  static Installed<RemoteSettings> slot;
  return slot;
}
Installed<RemoteTuning>& TuningSlot() {
  static Installed<RemoteTuning> slot;
  return slot;
}
constexpr size_t kMaxFileBytes = 1 << 20;
}  // namespace

RemoteSettings& RemoteSettings::Get() {
  return SettingsSlot().Get([] { return std::make_shared<LocalRemoteSettings>(); });
}
void RemoteSettings::Install(std::shared_ptr<RemoteSettings> s) { SettingsSlot().Install(std::move(s)); }
void RemoteSettings::Uninstall() { SettingsSlot().Uninstall(); }
bool RemoteSettings::IsInstalled() { return SettingsSlot().IsInstalled(); }

RemoteTuning& RemoteTuning::Get() {
  return TuningSlot().Get([] { return std::make_shared<LocalRemoteTuning>(); });
}
void RemoteTuning::Install(std::shared_ptr<RemoteTuning> s) { TuningSlot().Install(std::move(s)); }
void RemoteTuning::Uninstall() { TuningSlot().Uninstall(); }
bool RemoteTuning::IsInstalled() { return TuningSlot().IsInstalled(); }

int RemoteSettings::GetInt(const std::string& key, int fallback) const {
  std::string t = GetString(key, "");
  int v = 0;
  auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  // The whole text must be a number that fits: "12" gives 12, while "12px", "3.5", " 7", an
  // overflowing value or a missing key gives the fallback.
  return (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size()) ? fallback : v;
}

float RemoteSettings::GetFloat(const std::string& key, float fallback) const {
  std::string t = GetString(key, "");
  float v = 0;
  auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  // from_chars also accepts "inf" and "nan", so the finite test is needed to turn those into the
  // fallback.
  return (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(v)) ? fallback : v;
}

bool RemoteSettings::GetBool(const std::string& key, bool fallback) const {
  std::string t = GetString(key, "");
  // Case is dropped because ParseValues stores flags as "True" and "False". The unsigned char
  // matters: tolower is undefined for negative values other than EOF.
  std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  if (t == "true") return true;
  if (t == "false") return false;
  return fallback;
}

std::optional<std::map<std::string, std::string>> LocalRemoteSettings::ParseValues(const std::string& text,
                                                                                    std::string* why) {
  // The last argument turns exceptions off, so malformed text comes back as a discarded value.
  auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    if (why) *why = "not a JSON object";
    return std::nullopt;
  }
  std::map<std::string, std::string> out;
  // Values are flattened to text. A number keeps its JSON form, so 5 reads back through GetInt,
  // but 5.0 becomes "5.0", which GetInt rejects and GetFloat accepts. An unsupported value loses
  // only its own key.
  for (auto it = json.begin(); it != json.end(); ++it) {
    const auto& v = it.value();
    if (v.is_string()) out[it.key()] = v.get<std::string>();
    else if (v.is_boolean()) out[it.key()] = v.get<bool>() ? "True" : "False";
    else if (v.is_number()) out[it.key()] = v.dump();
    else Log::Warning("Remote settings: '{}' is neither a text, a number nor a flag; skipped", it.key());
  }
  return out;
}

LocalRemoteSettings::LocalRemoteSettings(LocalRemoteSettingsConfig c) : config(std::move(c)) {
  if (config.fetchAtStart) ForceUpdate();
}

std::string LocalRemoteSettings::GetString(const std::string& key, const std::string& fallback) const {
  auto it = values.find(key);
  return it == values.end() ? fallback : it->second;
}

std::vector<std::string> LocalRemoteSettings::GetKeys() const {
  std::vector<std::string> out;
  for (const auto& [k, v] : values) out.push_back(k);
  return out;
}

int LocalRemoteSettings::AddUpdatedHandler(UpdatedHandler handler) {
  handlers.emplace_back(nextHandlerId, std::move(handler));
  // The id returned is the one just stored; the counter moves on afterwards, so the next handler
  // gets a different id.
  return nextHandlerId++;
}

void LocalRemoteSettings::RemoveUpdatedHandler(int id) {
  // An unknown or already removed id is ignored.
  auto it = std::find_if(handlers.begin(), handlers.end(), [id](const auto& h) { return h.first == id; });
  if (it != handlers.end()) handlers.erase(it);
}

void LocalRemoteSettings::Raise(const RemoteSettingsUpdate& update) {
  // A snapshot: handlers may add or remove handlers while being raised.
  auto snapshot = handlers;
  // A handler removed during this loop still runs this time, and one added waits for the next
  // update.
  for (const auto& [id, h] : snapshot)
    if (h) h(update);
}

void LocalRemoteSettings::ForceUpdate() {
  auto call = script.Take("Fetch", {{"file", config.file}});
  call.Deliver([this, weak = alive.Weak(), failure = call.failure] {
    if (weak.expired()) return;
    RemoteSettingsUpdate update;
    // A scripted failure leaves the values alone and reports its message, with fromServer and
    // changed both false.
    if (failure) {
      update.error = failure->message;
      return Raise(update);
    }
    std::map<std::string, std::string> fresh;
    if (!config.file.empty()) {
      const LocalFile::Result file = LocalFile::Read(config.file, kMaxFileBytes);
      std::string why;
      std::optional<std::map<std::string, std::string>> parsed;
      if (!file.Ok()) why = "the settings file is " + file.Why();
      else parsed = ParseValues(*file.bytes, &why);
      // An unreadable file and bad JSON end the same way: values stay untouched and handlers still
      // hear why. An empty JSON object is a success and clears every value.
      if (!parsed) {
        Log::Warning("Remote settings: {}; the values stay as they were", why);
        update.error = why;
        return Raise(update);
      }
      fresh = std::move(*parsed);
    } else {
      fresh = config.values;
    }
    update.fromServer = true;
    // The comparison must come before the move, and the move before Raise, so that handlers read
    // the new values. The map is replaced, not merged: going from a and b to a alone reports a
    // change, and b then yields its fallback.
    update.changed = fresh != values;
    values = std::move(fresh);
    Raise(update);
  });
}

void LocalRemoteTuning::AskQuestions(std::vector<Question> questions) {
  for (auto& q : questions) {
    auto call = script.Take("Ask", {{"question", q.name}});
    std::optional<std::string> value;
    // A scripted failure skips both sources and leads to the default. Otherwise a scripted answer
    // wins over the configured one.
    if (!call.failure) {
      if (const auto* a = call.AnswerAs<std::string>()) value = *a;
      else if (auto it = config.answers.find(q.name); it != config.answers.end()) value = it->second;
    }
    // The question is copied into the callback because the vector is gone once this method
    // returns.
    call.Deliver([weak = alive.Weak(), q, value] {
      if (weak.expired() || !q.handler) return;
      // The last field tells whether an answer was found, so one that happens to equal the default
      // still counts as answered.
      q.handler(TuningAnswer{q.name, value ? *value : q.defaultValue, value.has_value()});
    });
  }
}
