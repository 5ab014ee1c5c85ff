/*
 * Gives static access to the "settings" view of the device storage by passing calls unchanged to
 * one StoreView. It keeps no values and no batch counter of its own, so each Save goes on to the
 * storage.
 */
#include "core/stores/SettingsStore.h"

#include "core/stores/StoreView.h"

namespace {
// Created by the first call that needs it; it holds just the view's name, while the values are
// looked up in the storage on each read.
const StoreView& View() {
  static const StoreView view("settings");
  return view;
}
}  // namespace

int SettingsStore::GetInt(const std::string& key, int def) { return View().GetInt(key, def); }
int64_t SettingsStore::GetLong(const std::string& key, int64_t def) { return View().GetLong(key, def); }
bool SettingsStore::GetBool(const std::string& key, bool def) { return View().GetBool(key, def); }
float SettingsStore::GetFloat(const std::string& key, float def) { return View().GetFloat(key, def); }
std::string SettingsStore::GetString(const std::string& key, const std::string& def) { return View().GetString(key, def); }
Color SettingsStore::GetColor(const std::string& key, Color def) { return View().GetColor(key, def); }

void SettingsStore::SetInt(const std::string& key, int value) { View().SetInt(key, value); }
void SettingsStore::SetLong(const std::string& key, int64_t value) { View().SetLong(key, value); }
void SettingsStore::SetBool(const std::string& key, bool value) { View().SetBool(key, value); }
void SettingsStore::SetFloat(const std::string& key, float value) { View().SetFloat(key, value); }
void SettingsStore::SetString(const std::string& key, const std::string& value) { View().SetString(key, value); }
void SettingsStore::SetColor(const std::string& key, Color value) { View().SetColor(key, value); }

bool SettingsStore::HasKey(const std::string& key) { return View().HasKey(key); }
void SettingsStore::DeleteKey(const std::string& key) { View().DeleteKey(key); }
// Does not look at ProgressStore's batch depth, and the commit takes pending progress changes
// along.
void SettingsStore::Save() { View().Save(); }
// Clears progress as well as settings; DeleteKey is the way to drop a single setting.
void SettingsStore::DeleteAll() { View().DeleteAll(); }
