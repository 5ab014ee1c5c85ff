#pragma once
// A fresh local backend per test, and a small way to wait for one answer
// while pumping the main-thread queue the way the frame loop does.

#include "platform/backend.h"
#include "platform/backend/LocalBackend.h"
#include "platform/game_services/PlatformAuthCodes.h"
#include "platform/main_thread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <memory>
#include <optional>
#include <thread>

// Collects the one answer of a call.
template <typename T>
struct Reply {
  std::optional<T> value;
  std::optional<ServiceError> error;
  int calls = 0;
  std::thread::id thread;

  std::function<void(const T&)> Ok() {
    return [this](const T& v) {
      value = v;
      ++calls;
      thread = std::this_thread::get_id();
    };
  }
  std::function<void(const ServiceError&)> Failed() {
    return [this](const ServiceError& e) {
      error = e;
      ++calls;
      thread = std::this_thread::get_id();
    };
  }
  bool Done() const { return calls > 0; }
};

struct DoneReply : Reply<int> {
  std::function<void()> OkDone() {
    return [this] {
      value = 1;
      ++calls;
      thread = std::this_thread::get_id();
    };
  }
};

// Pumps until `done` or a generous number of frames passed (HTTP answers need real time).
template <typename F>
inline bool PumpUntil(F done, int maxFrames = 3000) {
  double t = 0;
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    PlainHttp::WaitIdle();
    t += 1.0 / 60.0;
    MainThread::Pump(t);
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return done();
}

class BackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MainThread::Clear();
    PlatformAuthCodes::Clear();
    backend = Make();
  }
  void TearDown() override {
    backend.reset();
    MainThread::Clear();
    PlatformAuthCodes::Clear();
  }

  std::unique_ptr<LocalBackend> Make(const std::string& dir = "") {
    LocalBackendConfig c = config;
    c.dataDirectory = dir;
    c.passwordIterations = 50;  // keeps tests quick; the real default is far higher
    return std::make_unique<LocalBackend>(c);
  }

  // Logs in (creating the account) by custom id; answers the result.
  LoginResult LoginAs(LocalBackend& b, const std::string& customId, CombinedInfoRequest info = {}) {
    Reply<LoginResult> r;
    b.LoginWithCustomId("", customId, true, info, r.Ok(), r.Failed());
    EXPECT_TRUE(PumpUntil([&] { return r.Done(); }));
    EXPECT_TRUE(r.value.has_value()) << (r.error ? r.error->message : "no answer");
    return r.value.value_or(LoginResult{});
  }
  LoginResult LoginAs(const std::string& customId, CombinedInfoRequest info = {}) {
    return LoginAs(*backend, customId, info);
  }

  void SetName(const std::string& name) {
    Reply<std::string> r;
    backend->UpdateDisplayName(name, r.Ok(), r.Failed());
    ASSERT_TRUE(PumpUntil([&] { return r.Done(); }));
    ASSERT_TRUE(r.value.has_value());
  }

  void WriteData(LocalBackend& b, std::map<std::string, std::string> entries) {
    DoneReply r;
    b.UpdateUserData(entries, r.OkDone(), r.Failed());
    ASSERT_TRUE(PumpUntil([&] { return r.Done(); }));
    ASSERT_FALSE(r.error.has_value()) << r.error->message;
  }

  LocalBackendConfig config;
  std::unique_ptr<LocalBackend> backend;
};

// A temporary directory removed at the end of the test.
struct TempDir {
  std::filesystem::path path;
  TempDir() {
    path = std::filesystem::temp_directory_path() /
           ("dustline-services-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + "-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(path);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};
