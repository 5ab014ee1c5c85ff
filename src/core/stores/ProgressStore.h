#pragma once
// The store of all progress, purchases, timers and flags. Every key family is
// owned by the subsystem that writes it. Values live in the device storage's
// "progress" view; Save commits both views.
// Reading a key under another type than it was stored with follows StoreView's
// rule (widening number reads work, other mixes give the default). Without an
// installed DeviceStorage the values live in a process-wide in-memory one.

#include "platform/math.h"

#include <cstdint>
#include <string>

class ProgressStore {
 public:
  static int GetInt(const std::string& key, int def = 0);
  static int64_t GetLong(const std::string& key, int64_t def = 0);
  static bool GetBool(const std::string& key, bool def = false);
  static float GetFloat(const std::string& key, float def = 0.0f);
  static std::string GetString(const std::string& key, const std::string& def = "");
  static Color GetColor(const std::string& key, Color def = Color{});

  static void SetInt(const std::string& key, int value);
  static void SetLong(const std::string& key, int64_t value);
  static void SetBool(const std::string& key, bool value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static void SetColor(const std::string& key, Color value);

  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void Save();
  // Holds every Save of its lifetime back and commits once when it ends, so a
  // change made of many steps (a crate's whole content) is stored all or nothing.
  class Batch {
   public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
  };
  // Clears both stores (progress and settings): they share one device storage.
  static void DeleteAll();
};
