/*
 * Forwards typed reads and writes to one StoreView named "progress", which decides conversions and
 * defaults. The logic added here is the batch counter: while a Batch is alive Save does nothing,
 * and the end of the outermost one commits.
 */
#include "core/stores/ProgressStore.h"

#include "core/stores/StoreView.h"

namespace {
// Built on first use, so a call made while other globals are still being constructed finds a ready
// view.
const StoreView& View() {
  static const StoreView view("progress");
  return view;
}
int batchDepth = 0;  // open Batch scopes; Save waits for the outermost to end
}  // namespace

int ProgressStore::GetInt(const std::string& key, int def) { return View().GetInt(key, def); }
int64_t ProgressStore::GetLong(const std::string& key, int64_t def) { return View().GetLong(key, def); }
bool ProgressStore::GetBool(const std::string& key, bool def) { return View().GetBool(key, def); }
float ProgressStore::GetFloat(const std::string& key, float def) { return View().GetFloat(key, def); }
std::string ProgressStore::GetString(const std::string& key, const std::string& def) { return View().GetString(key, def); }
Color ProgressStore::GetColor(const std::string& key, Color def) { return View().GetColor(key, def); }

void ProgressStore::SetInt(const std::string& key, int value) { View().SetInt(key, value); }
void ProgressStore::SetLong(const std::string& key, int64_t value) { View().SetLong(key, value); }
void ProgressStore::SetBool(const std::string& key, bool value) { View().SetBool(key, value); }
void ProgressStore::SetFloat(const std::string& key, float value) { View().SetFloat(key, value); }
void ProgressStore::SetString(const std::string& key, const std::string& value) { View().SetString(key, value); }
void ProgressStore::SetColor(const std::string& key, Color value) { View().SetColor(key, value); }

bool ProgressStore::HasKey(const std::string& key) { return View().HasKey(key); }
void ProgressStore::DeleteKey(const std::string& key) { View().DeleteKey(key); }
// Inside a batch the request is dropped, not queued: the outermost Batch saves at its end whether
// or not anyone asked.
void ProgressStore::Save() {
  if (batchDepth == 0) View().Save();
}

ProgressStore::Batch::Batch() { ++batchDepth; }

// With two nested batches the inner end takes the depth from 2 to 1 and saves nothing; the outer
// end reaches 0 and commits.
ProgressStore::Batch::~Batch() {
  if (--batchDepth == 0) View().Save();
}
void ProgressStore::DeleteAll() { View().DeleteAll(); }
