// The game saves after almost every change (a purchase, a finished run, a
// setting), so one Save must stay cheap. Measures a save of one changed key and
// of a run's worth of keys, on a real file with full sync, and the typed reads
// the menus do every frame.

#include "core/stores/ProgressStore.h"
#include "platform/storage.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string BenchFile() {
  std::string pattern = (std::filesystem::temp_directory_path() / "dustline-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return ":memory:";
  return pattern + "/storage.db";
}

void SaveChangedKeys(benchmark::State& state) {
  std::string file = BenchFile();
  {
    ScopedDeviceStorage storage(file);
    // A store of a played-in size: a few thousand keys already on disk.
    for (int i = 0; i < 3000; ++i) ProgressStore::SetString("key" + std::to_string(i), std::string(40, 'v'));
    ProgressStore::Save();
    int round = 0;
    for (auto _ : state) {
      for (int64_t k = 0; k < state.range(0); ++k) ProgressStore::SetInt("changed" + std::to_string(k), ++round);
      ProgressStore::Save();
    }
  }
  std::filesystem::remove_all(std::filesystem::path(file).parent_path());
}
BENCHMARK(SaveChangedKeys)->Arg(1)->Arg(50)->Unit(benchmark::kMicrosecond);

void TypedRead(benchmark::State& state) {
  ScopedDeviceStorage storage;
  for (int i = 0; i < 3000; ++i) ProgressStore::SetInt("key" + std::to_string(i), i);
  const std::string key = "key1500";
  for (auto _ : state) benchmark::DoNotOptimize(ProgressStore::GetInt(key));
}
BENCHMARK(TypedRead);

}  // namespace
