/*
 * Tests LocalWorldClock against a small HTTP server inside the test process, then the parsing of
 * web addresses. Answer sets the server's next reply, and Ask sends a request and pumps frames
 * until a time or an error is back. Replies that are malformed, out of range or sent with a
 * failure status must reach the error callback. Without an address the clock answers from the
 * device's own time.
 */
#include "ServicesFixture.h"

#include "platform/device.h"

#include <httplib.h>

namespace {
// A world-clock service on 127.0.0.1 answering whatever the test sets.
class ClockServer {
 public:
  ClockServer() {
    server.Get("/now", [this](const httplib::Request&, httplib::Response& res) {
      // Requests are handled on the server's threads while the test changes the reply, so the lock
      // keeps body and status a matching pair.
      std::lock_guard lock(mutex);
      res.status = status;
      res.set_content(body, "application/json");
    });
    // The system picks a free port, so test runs side by side do not collide. Binding comes before
    // the thread starts, which makes the port known to Address from the beginning.
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~ClockServer() {
    // Stopping makes the listening call return; without it the join would wait forever.
    server.stop();
    thread.join();
  }
  void Answer(std::string b, int s = 200) {
    std::lock_guard lock(mutex);
    body = std::move(b);
    status = s;
  }
  std::string Address() const { return "http://127.0.0.1:" + std::to_string(port) + "/now"; }

 private:
  httplib::Server server;
  std::thread thread;
  std::mutex mutex;
  std::string body;
  int status = 200;
  int port = 0;
};

struct ClockReply {
  std::optional<WorldTime> time;
  std::optional<ServiceError> error;
  // The thread that ran the callback, kept so a test can prove that answers arrive on the main
  // thread.
  std::thread::id thread;
  bool Done() const { return time || error; }
};
}  // namespace

class WorldClockTest : public ServicesTest {
 protected:
  static LocalWorldClockConfig At(const std::string& address, double timeout = 5) {
    LocalWorldClockConfig c;
    c.address = address;
    c.timeoutSeconds = timeout;
    return c;
  }
  // The callbacks write into the local reply by reference, so the wait has to finish before it is
  // returned.
  ClockReply Ask(LocalWorldClock& clock) {
    ClockReply r;
    clock.Request(
        [&](const WorldTime& t) {
          r.time = t;
          r.thread = std::this_thread::get_id();
        },
        [&](const ServiceError& e) {
          r.error = e;
          r.thread = std::this_thread::get_id();
        });
    EXPECT_TRUE(Pump([&] {
      clock.WaitIdle();
      return r.Done();
    }));
    return r;
  }
  ClockServer server;
};

TEST_F(WorldClockTest, AServedAnswerArrivesOnTheMainThreadAsAnInstant) {
  server.Answer(R"({"currentDateTime": "2024-05-01T10:30+03:00", "dayOfTheWeek": "Wednesday"})");
  LocalWorldClock clock(At(server.Address()));
  ClockReply r = Ask(clock);
  ASSERT_TRUE(r.time) << r.error->message;
  EXPECT_EQ(r.thread, std::this_thread::get_id());
  EXPECT_EQ(r.time->currentDateTime, "2024-05-01T10:30+03:00");
  // An offset of +03:00 is 3 * 60 = 180 minutes. The date text itself is passed on as served.
  EXPECT_EQ(r.time->utcOffsetMinutes, 180);
  EXPECT_EQ(r.time->unixSeconds, 1714548600);  // 07:30 UTC
}

TEST_F(WorldClockTest, MalformedFarOffOrFailedAnswersAreFailures) {
  LocalWorldClock clock(At(server.Address()));
  std::vector<std::pair<std::string, int>> answers;
  for (const auto& t : MalformedJsonTexts()) answers.push_back({t, 200});
  // These are valid JSON with an unusable date: wrong type, wrong key, no offset, month 13, 29
  // February in a year without one, years too far off, an impossible offset, trailing text and a
  // year that overflows.
  for (const char* t : {R"({"currentDateTime": 20240501})", R"({"currentDateTime": null})", R"({"time": "2024-05-01T10:30+03:00"})",
                               R"({"currentDateTime": "2024-05-01T10:30"})", R"({"currentDateTime": "2024-13-01T10:30Z"})",
                               R"({"currentDateTime": "2023-02-29T10:30Z"})", R"({"currentDateTime": "9999-05-01T10:30Z"})",
                               R"({"currentDateTime": "1900-05-01T10:30Z"})", R"({"currentDateTime": "2024-05-01T10:30+99:00"})",
                               R"({"currentDateTime": "2024-05-01T10:30+03:00junk"})", R"({"currentDateTime": "99999999999999999999-01-01T00:00Z"})"})
    answers.push_back({t, 200});
  // The body is one that succeeds with status 200, so only the status can cause this failure.
  answers.push_back({R"({"currentDateTime": "2024-05-01T10:30+03:00"})", 500});
  for (const auto& [body, status] : answers) {
    server.Answer(body, status);
    ClockReply r = Ask(clock);
    EXPECT_TRUE(r.error) << body << " " << status;
    EXPECT_FALSE(r.time) << body;
  }
}

TEST_F(WorldClockTest, UnreachableAddressesAndSkewAreFailuresAndNoAddressAnswersLocally) {
  for (const std::string& address : {std::string("http://127.0.0.1:1/now"), std::string("https://example.invalid/"), std::string("nonsense")}) {
    LocalWorldClock clock(At(address, 0.5));
    EXPECT_TRUE(Ask(clock).error) << address;
  }
  server.Answer(R"({"currentDateTime": "2024-05-01T10:30Z"})");
  LocalWorldClockConfig skewed = At(server.Address());
  skewed.maxSkewSeconds = 60;
  // The server says 10:30 UTC and the device is fixed at 08:30 UTC, so they differ by 7200
  // seconds, far over the 60 allowed.
  DeviceClock::SetFixed(1714548600 + 3600);
  LocalWorldClock far(skewed);
  EXPECT_TRUE(Ask(far).error);

  // The device clock is still fixed here, which is why the exact local answer can be checked
  // below.
  LocalWorldClock local;
  ClockReply r = Ask(local);
  // Put back before the assertion, which may leave the test early and would otherwise carry the
  // fixed time into later tests.
  DeviceClock::UseSystem();
  ASSERT_TRUE(r.time);
  EXPECT_EQ(r.time->unixSeconds, 1714548600 + 3600);
  EXPECT_EQ(r.time->currentDateTime, "2024-05-01T08:30:00+00:00");
}

TEST_F(WorldClockTest, ScriptedFailureAndDelay) {
  LocalWorldClock clock;
  // A delay of five frames means that five frames pass in silence and the sixth delivers the
  // error.
  clock.Script("Request").Fail({"timeout", 28}).AfterFrames(5).Once();
  ClockReply r;
  clock.Request([&](const WorldTime& t) { r.time = t; }, [&](const ServiceError& e) { r.error = e; });
  Frames(5);
  EXPECT_FALSE(r.Done());
  Frames(1);
  ASSERT_TRUE(r.error);
  EXPECT_EQ(r.error->code, 28);
}

#include "platform/service_script/HttpAddress.h"

TEST(HttpAddressTest, WebAddressesAndLoopbackHosts) {
  struct Case {
    const char* url;
    bool parses;
    bool secure;
    int port;
    bool loopback;
  };
  // Without a port the scheme decides: 443 for https, 80 for http. All of 127.x.x.x is loopback,
  // but 127.0.0.1.example.com is an ordinary name that merely begins like one. Other schemes and
  // addresses with a user part are refused.
  for (const Case& c : {Case{"https://time.example.com/now", true, true, 443, false},
                        Case{"https://time.example.com:8443/now", true, true, 8443, false},
                        Case{"http://127.0.0.1:8080/now", true, false, 8080, true},
                        Case{"http://127.12.0.9/now", true, false, 80, true},
                        Case{"http://localhost:9/", true, false, 9, true},
                        Case{"http://127.0.0.1.example.com/", true, false, 80, false},
                        Case{"http://128.0.0.1/", true, false, 80, false},
                        Case{"ftp://127.0.0.1/", false, false, 0, false},
                        Case{"https://user@host/", false, false, 0, false}}) {
    const auto a = HttpAddress::ParseWeb(c.url);
    ASSERT_EQ(a.has_value(), c.parses) << c.url;
    // For refused addresses the remaining fields of the case are fillers and are not compared.
    if (!a) continue;
    EXPECT_EQ(a->secure, c.secure) << c.url;
    EXPECT_EQ(a->port, c.port) << c.url;
    EXPECT_EQ(a->IsLoopback(), c.loopback) << c.url;
  }
  EXPECT_FALSE(HttpAddress::Parse("https://time.example.com/").has_value());  // plain-http callers stay plain
}
