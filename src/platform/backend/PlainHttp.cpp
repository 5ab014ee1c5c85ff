/*
 * Moves bytes over plain HTTP to and from this machine. Get and Put check the address first, then
 * hand the blocking request to one shared worker. Each outcome, a refused address included, is
 * posted to the main thread as a single callback, either ok or failed, and an empty callback is
 * skipped.
 */
#include "platform/backend.h"

#include "platform/log.h"
#include "platform/main_thread.h"
#include "platform/service_script/HttpAddress.h"
#include "platform/service_script/ServiceWorker.h"

#include <httplib.h>

#include <algorithm>

namespace {
constexpr size_t kMaxDownloadBytes = 64u << 20;

ServiceWorker& Worker() {
  static ServiceWorker worker("Plain HTTP");
  return worker;
}

// A code of 0 means there was no HTTP status to report: a refused address, an oversized download
// or a transport error.
ServiceError HttpFailure(const std::string& message, int code = 0) {
  return ServiceError{message, code, ""};
}

// Each request gets its own client. The timeouts, in seconds, keep a silent server from holding up
// the shared worker for good.
std::unique_ptr<httplib::Client> ClientFor(const HttpAddress& a) {
  auto client = std::make_unique<httplib::Client>(a.host, a.port);
  client->set_connection_timeout(5, 0);
  client->set_read_timeout(10, 0);
  client->set_write_timeout(10, 0);
  return client;
}
}  // namespace

void PlainHttp::Get(const std::string& url, std::function<void(const std::string&)> ok,
                    std::function<void(const ServiceError&)> failed) {
  Get(url, kMaxDownloadBytes, std::move(ok), std::move(failed));
}

void PlainHttp::Get(const std::string& url, size_t maxBytes, std::function<void(const std::string&)> ok,
                    std::function<void(const ServiceError&)> failed) {
  // A caller can lower the 64 MiB limit but not raise it.
  maxBytes = std::min(maxBytes, kMaxDownloadBytes);
  auto address = HttpAddress::Parse(url);
  // Plain http carries nothing across the network: only this machine's addresses.
  if (!address || !address->IsLoopback()) {
    Log::Warning("Plain HTTP: {}", address ? "plain http is taken only from this machine" : "not a plain http address");
    MainThread::Post([failed] {
      if (failed) failed(HttpFailure("Invalid address"));
    });
    return;
  }
  // Captures copies, since the references passed in may be gone by the time the worker runs this.
  Worker().Run([a = *address, maxBytes, ok, failed] {
    auto client = ClientFor(a);
    std::string body;
    bool tooLarge = false;
    auto res = client->Get(a.path.c_str(), [&](const char* data, size_t n) {
      // Checked before appending, so body never exceeds the limit: with maxBytes 10 and 8 bytes
      // held, a chunk of 2 fits, while a chunk of 3 stops the transfer.
      if (body.size() + n > maxBytes) {
        tooLarge = true;
        return false;
      }
      body.append(data, n);
      return true;
    });
    // Must come before the !res test: stopping the receiver also makes httplib report an error,
    // which would hide the real reason.
    if (tooLarge) {
      MainThread::Post([failed] { if (failed) failed(HttpFailure("Download too large")); });
    } else if (!res) {
      std::string why = httplib::to_string(res.error());
      MainThread::Post([failed, why] { if (failed) failed(HttpFailure(why)); });
    } else if (res->status < 200 || res->status > 299) {
      int status = res->status;
      MainThread::Post([failed, status] { if (failed) failed(HttpFailure("HTTP " + std::to_string(status), status)); });
    } else {
      MainThread::Post([ok, body = std::move(body)] { if (ok) ok(body); });
    }
  });
}

void PlainHttp::Put(const std::string& url, const std::string& bytes, std::function<void()> ok,
                    std::function<void(const ServiceError&)> failed) {
  auto address = HttpAddress::Parse(url);
  // Plain http carries nothing across the network: only this machine's addresses.
  if (!address || !address->IsLoopback()) {
    Log::Warning("Plain HTTP: {}", address ? "plain http is taken only from this machine" : "not a plain http address");
    MainThread::Post([failed] {
      if (failed) failed(HttpFailure("Invalid address"));
    });
    return;
  }
  Worker().Run([a = *address, bytes, ok, failed] {
    auto client = ClientFor(a);
    auto res = client->Put(a.path.c_str(), bytes, "application/octet-stream");
    if (!res) {
      std::string why = httplib::to_string(res.error());
      MainThread::Post([failed, why] { if (failed) failed(HttpFailure(why)); });
    } else if (res->status < 200 || res->status > 299) {
      // Copied out because the posted callback outlives res; the status goes into both the message
      // and the error code.
      int status = res->status;
      MainThread::Post([failed, status] { if (failed) failed(HttpFailure("HTTP " + std::to_string(status), status)); });
    } else {
      MainThread::Post([ok] { if (ok) ok(); });
    }
  });
}

void PlainHttp::WaitIdle() { Worker().WaitIdle(); }
