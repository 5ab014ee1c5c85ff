#pragma once
// Remote settings and tuning read from a JSON object of key -> value, either
// a file (read again at every fetch, so a test or operator can change it) or
// values given by the host. Texts stay texts; numbers and booleans become
// their text ("True"/"False"); other kinds are skipped and logged. A fetch
// that cannot read its source keeps the old values and says so in the event.
// Script("Fetch") / Script("Ask") can fail or delay a fetch or an answer.

#include "platform/remote_settings.h"

#include <map>
#include <optional>

struct LocalRemoteSettingsConfig {
  std::string file;  // read at every fetch when set
  std::map<std::string, std::string> values;  // used when no file is set
  bool fetchAtStart = true;
};

class LocalRemoteSettings : public RemoteSettings {
 public:
  explicit LocalRemoteSettings(LocalRemoteSettingsConfig config = {});

  std::string GetString(const std::string& key, const std::string& fallback = "") const override;
  bool HasKey(const std::string& key) const override { return values.count(key) > 0; }
  int GetCount() const override { return int(values.size()); }
  std::vector<std::string> GetKeys() const override;
  void ForceUpdate() override;
  int AddUpdatedHandler(UpdatedHandler handler) override;
  void RemoveUpdatedHandler(int id) override;

  OperationScript& Script(const std::string& operation) { return script.Script(operation); }
  ServiceScript& Scripts() { return script; }
  // The values the next fetch answers (when no file is set).
  void SetSourceValues(std::map<std::string, std::string> v) { config.values = std::move(v); }

  // Reads a settings object from JSON text; none (and `why`) when it is not one.
  static std::optional<std::map<std::string, std::string>> ParseValues(const std::string& text, std::string* why);

 private:
  void Raise(const RemoteSettingsUpdate& update);

  LocalRemoteSettingsConfig config;
  std::map<std::string, std::string> values;
  std::vector<std::pair<int, UpdatedHandler>> handlers;
  int nextHandlerId = 1;
  ServiceScript script;
  AliveToken alive;
};

struct LocalRemoteTuningConfig {
  std::map<std::string, std::string> answers;  // question -> answer; others get their default
};

class LocalRemoteTuning : public RemoteTuning {
 public:
  explicit LocalRemoteTuning(LocalRemoteTuningConfig config = {}) : config(std::move(config)) {}
  void AskQuestions(std::vector<Question> questions) override;

  OperationScript& Script(const std::string& operation) { return script.Script(operation); }
  ServiceScript& Scripts() { return script; }

 private:
  LocalRemoteTuningConfig config;
  ServiceScript script;
  AliveToken alive;
};
