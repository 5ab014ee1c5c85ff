/*
 * Gives the service tests a common base that empties the main-thread queue and uninstalls the host
 * services around each test, with a scratch directory and a set of broken JSON texts beside it.
 * Time is simulated: each frame adds a sixtieth of a second, so queued work sees rising times
 * however fast the test really runs.
 */
#pragma once
// Each test gets fresh stand-ins and an empty main-thread queue; `Pump`
// runs frames until a condition holds, waiting for worker threads between.

#include "platform/host_config.h"
#include "platform/main_thread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <fstream>
#include <thread>

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MainThread::Clear();
    HostServices::UninstallAll();
  }
  void TearDown() override {
    HostServices::UninstallAll();
    MainThread::Clear();
  }
  template <typename F>
  bool Pump(F done, int maxFrames = 2000) {
    // At the default limit, simulated time advances about 33 seconds and the sleeps take at least
    // 0.6 seconds, so a condition that never holds ends in false.
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      time += 1.0 / 60.0;
      MainThread::Pump(time);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return done();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) MainThread::Pump(time += 1.0 / 60.0);
  }
  double time = 0;
};

struct ScratchDir {
  std::filesystem::path path;
  ScratchDir() {
    path = std::filesystem::temp_directory_path() /
           ("dustline-svc-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + "-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(path);
  }
  ~ScratchDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string Write(const std::string& name, const std::string& text) const {
    auto p = path / name;
    // The unnamed stream closes when this statement ends, so the text is on file before the path
    // is returned.
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
};

// Texts that must never crash a reader of outside JSON.
inline const std::vector<std::string>& MalformedJsonTexts() {
  static const std::vector<std::string> texts = {
      "", "{", "{\"a\":", "[1,2", "null", "42", "\"text\"", "[]", "{\"a\": 1e999999}", std::string("\xff\xfe{", 3),
      "{\"a\": [\"deep\", [[[[[[[[[[[]]]]]]]]]]]}"};
  return texts;
}
