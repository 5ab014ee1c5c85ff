#pragma once
// Remote settings: text values by key that the title's operators change
// without a new build (A/B tests, addresses), with an updated event after each
// fetch and a forced refresh. Remote tuning: answers to named questions, each
// question falling back to its own default when there is no answer.
// Values and events are read and raised on the main thread.

#include "platform/service_script.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct RemoteSettingsUpdate {
  bool fromServer = false;  // the fetch got an answer (false: values kept from before)
  bool changed = false;     // some value differs from before the fetch
  std::string error;        // why the fetch failed, when it did
};

class RemoteSettings {
 public:
  using UpdatedHandler = std::function<void(const RemoteSettingsUpdate&)>;
  virtual ~RemoteSettings() = default;

  // --- values of the last successful fetch ---
  virtual std::string GetString(const std::string& key, const std::string& fallback = "") const = 0;
  // Numbers and flags are read from the text without throwing; a bad text gives `fallback`.
  int GetInt(const std::string& key, int fallback = 0) const;
  float GetFloat(const std::string& key, float fallback = 0.0f) const;
  bool GetBool(const std::string& key, bool fallback = false) const;
  virtual bool HasKey(const std::string& key) const = 0;
  virtual int GetCount() const = 0;
  virtual std::vector<std::string> GetKeys() const = 0;

  // --- fetching ---
  // Asks for the newest values; the updated event follows on the main thread.
  virtual void ForceUpdate() = 0;
  // Answers an id for removal. A handler added twice runs twice.
  virtual int AddUpdatedHandler(UpdatedHandler handler) = 0;
  virtual void RemoveUpdatedHandler(int id) = 0;

  static RemoteSettings& Get();
  static void Install(std::shared_ptr<RemoteSettings> service);
  static void Uninstall();
  static bool IsInstalled();
};

struct TuningAnswer {
  std::string question;
  std::string value;
  bool fromServer = false;  // false: the question's default
};

class RemoteTuning {
 public:
  struct Question {
    std::string name;
    std::string defaultValue;
    std::function<void(const TuningAnswer&)> handler;
  };
  virtual ~RemoteTuning() = default;

  // Every question's handler runs once, on the main thread.
  virtual void AskQuestions(std::vector<Question> questions) = 0;

  static RemoteTuning& Get();
  static void Install(std::shared_ptr<RemoteTuning> service);
  static void Uninstall();
  static bool IsInstalled();
};
