// A game killed in the middle of saving (battery out, the system killing the
// app) must find on the next start a storage that opens and holds one complete
// save: every key of the last save that finished, none of a half-written one.

#include "platform/storage.h"
#include "TempDirectory.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <random>
#include <string>

namespace {

constexpr int kKeys = 24;

std::string ValueFor(int64_t generation, int key) {
  // Values long enough that one save spans several database pages.
  return std::to_string(generation) + "/" + std::to_string(key) + "/" + std::string(600, 'a' + key % 26);
}

// The child: saves generation after generation and reports each finished save
// through the pipe. It never returns into the test framework.
[[noreturn]] void SaveForever(const std::string& file, int reportFd) {
  DeviceStorage storage(file);
  if (!storage.IsPersistent()) _exit(2);
  for (int64_t generation = 1;; ++generation) {
    storage.Set("progress", "generation", {StoredType::Long, std::to_string(generation)});
    storage.Set("settings", "generation", {StoredType::Long, std::to_string(generation)});
    for (int k = 0; k < kKeys; ++k)
      storage.Set(k % 2 ? "settings" : "progress", "key" + std::to_string(k), {StoredType::String, ValueFor(generation, k)});
    // A key that only odd generations have: the deletes are part of the save too.
    if (generation % 2)
      storage.Set("progress", "odd", {StoredType::Bool, "True"});
    else
      storage.Delete("progress", "odd");
    if (!storage.Save()) _exit(3);
    if (write(reportFd, &generation, sizeof(generation)) != sizeof(generation)) _exit(4);
  }
}

int64_t ParseGeneration(const std::optional<StoredValue>& v) {
  if (!v || v->type != StoredType::Long) return -1;
  return std::stoll(v->text);  // written by the test itself above
}

TEST(StorageCrashSafety, KilledMidSaveLeavesTheLastCompleteSave) {
  std::random_device device;
  const unsigned seed = device();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);

  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    TempDirectory dir;
    const std::string file = dir.File("storage.db");
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      SaveForever(file, fds[1]);
    }
    close(fds[1]);

    // Let it finish a random number of saves, then kill it at a random moment.
    const int64_t killAfter = std::uniform_int_distribution<int64_t>(2, 40)(random);
    int64_t lastReported = 0, generation = 0;
    while (lastReported < killAfter && read(fds[0], &generation, sizeof(generation)) == sizeof(generation))
      lastReported = generation;
    usleep(std::uniform_int_distribution<unsigned>(0, 3000)(random));
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself, status " << status;
    // Everything it reported before dying is in the pipe.
    while (read(fds[0], &generation, sizeof(generation)) == sizeof(generation)) lastReported = generation;
    close(fds[0]);
    ASSERT_GE(lastReported, killAfter);

    DeviceStorage reopened(file);
    ASSERT_TRUE(reopened.IsPersistent());
    const int64_t saved = ParseGeneration(reopened.Get("progress", "generation"));
    // Every reported save is kept; at most one more finished between report and kill.
    EXPECT_GE(saved, lastReported);
    EXPECT_LE(saved, lastReported + 1);
    EXPECT_EQ(ParseGeneration(reopened.Get("settings", "generation")), saved);
    for (int k = 0; k < kKeys; ++k) {
      auto v = reopened.Get(k % 2 ? "settings" : "progress", "key" + std::to_string(k));
      ASSERT_TRUE(v.has_value()) << "key" << k;
      EXPECT_EQ(v->text, ValueFor(saved, k)) << "key" << k << " is from another save";
    }
    EXPECT_EQ(reopened.Has("progress", "odd"), saved % 2 == 1);
  }
}

}  // namespace
