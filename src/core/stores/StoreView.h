#pragma once
// The typed face of one view of the device storage, shared by ProgressStore and
// SettingsStore. Values are kept as tagged canonical texts; this class turns
// them into the game's types and back.
//
// Reading a key stored under another type: the widening reads work (an int key
// read as long or float, an int or long key read as bool: non-zero is true, a
// bool key read as int or long: 1/0, a long key read as int when it fits);
// every other mix (text as number, number as text, colour as anything) gives
// the caller's default and a debug line. A stored text that does not parse as
// its own type (a damaged file) gives the default and a warning.

#include "platform/math.h"

#include <cstdint>
#include <string>
#include <utility>

class DeviceStorage;

class StoreView {
 public:
  explicit StoreView(std::string view) : view(std::move(view)) {}

  // --- reading, with the caller's default for a missing or unreadable key ---
  int GetInt(const std::string& key, int def) const;
  int64_t GetLong(const std::string& key, int64_t def) const;
  bool GetBool(const std::string& key, bool def) const;
  float GetFloat(const std::string& key, float def) const;
  std::string GetString(const std::string& key, const std::string& def) const;
  // Colours are kept as four bytes, so a read gives each channel rounded to n/255.
  Color GetColor(const std::string& key, Color def) const;

  // --- writing: memory only until Save ---
  void SetInt(const std::string& key, int value) const;
  void SetLong(const std::string& key, int64_t value) const;
  void SetBool(const std::string& key, bool value) const;
  void SetFloat(const std::string& key, float value) const;
  void SetString(const std::string& key, const std::string& value) const;
  void SetColor(const std::string& key, Color value) const;

  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key) const;
  // Commits the pending changes of both views.
  void Save() const;
  // Clears both views.
  void DeleteAll() const;

  const std::string& Name() const { return view; }

 private:
  DeviceStorage& Storage() const;
  std::string view;
};
