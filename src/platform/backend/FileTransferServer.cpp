/*
 * Moves player file bytes over HTTP between a client and the backend. The owner opens an upload or
 * asks for a download address, which puts a token into one of two maps, and the PUT and GET
 * handlers look the token up there. Uploaded bytes wait in memory in their map entry until
 * TakeUpload hands them over; downloads are read from the database on request. Handlers run on
 * worker threads, so both maps are used only under the one mutex, and expired entries are dropped
 * at the start of each such use.
 */
#include "platform/backend/FileTransferServer.h"

#include "platform/backend/BackendDatabase.h"
#include "platform/backend/PasswordHash.h"
#include "platform/log.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <deque>

namespace {

// Connection workers made as connections come, up to a cap, so a few clients
// that open a connection and send nothing (or half a request) cannot hold
// every worker while a valid request waits behind them. A worker idle for a
// while ends; none is made before the first connection.
class ConnectionWorkers : public httplib::TaskQueue {
 public:
  explicit ConnectionWorkers(size_t maxWorkers) : maxWorkers(maxWorkers) {}

  // Adds a worker only when the waiting jobs, this one included, outnumber the idle workers: with
  // 2 idle, two queued jobs just wake them and a third starts a thread. At the cap the job stays
  // queued until a busy worker comes back to the queue.
  void enqueue(std::function<void()> fn) override {
    std::lock_guard lock(mutex);
    jobs.push_back(std::move(fn));
    if (jobs.size() > idle && workers < maxWorkers) {
      ++workers;
      // Detached, so the workers count, raised before the thread starts, is what shutdown waits on
      // in place of a join.
      std::thread([this] { Work(); }).detach();
    } else {
      wake.notify_one();
    }
  }

  // Runs what is queued, then waits for every worker to end.
  void shutdown() override {
    std::unique_lock lock(mutex);
    stopping = true;
    wake.notify_all();
    gone.wait(lock, [this] { return workers == 0; });
  }

 private:
  void Work() {
    std::unique_lock lock(mutex);
    for (;;) {
      if (jobs.empty()) {
        // Looked at only when the queue is empty, so jobs queued before the stop still run.
        if (stopping) break;
        ++idle;
        const bool woken = wake.wait_for(lock, kIdleEnd, [this] { return !jobs.empty() || stopping; });
        --idle;
        if (!woken) break;
        continue;
      }
      std::function<void()> fn = std::move(jobs.front());
      jobs.pop_front();
      // The job runs without the lock; holding it would let one connection block enqueue and the
      // other workers.
      lock.unlock();
      fn();
      lock.lock();
    }
    --workers;
    gone.notify_all();
  }

  static constexpr std::chrono::seconds kIdleEnd{10};
  const size_t maxWorkers;
  std::mutex mutex;
  std::condition_variable wake, gone;
  std::deque<std::function<void()>> jobs;
  size_t workers = 0;
  size_t idle = 0;  // workers waiting for a job
  bool stopping = false;
};

// A slow or silent client holds its worker at most this long per read or write.
constexpr time_t kIoTimeoutSeconds = 2;
// A kept-alive connection with no next request is closed after this.
constexpr time_t kKeepAliveSeconds = 2;
constexpr size_t kKeepAliveRequests = 20;
constexpr size_t kMaxWorkers = 256;

}  // namespace

// Binds before the listening thread starts, so the port is known before an address is built. If
// the bind fails, port stays 0 and Running() answers false.
FileTransferServer::FileTransferServer(BackendDatabase& db, size_t maxBytes, std::function<int64_t()> now)
    : database(db), maxFileBytes(maxBytes), clock(std::move(now)), server(std::make_unique<httplib::Server>()) {
  server->set_payload_max_length(maxFileBytes);
  server->set_read_timeout(kIoTimeoutSeconds, 0);
  server->set_write_timeout(kIoTimeoutSeconds, 0);
  server->set_keep_alive_timeout(kKeepAliveSeconds);
  server->set_keep_alive_max_count(kKeepAliveRequests);
  server->new_task_queue = [] { return new ConnectionWorkers(kMaxWorkers); };

  server->Put(R"(/upload/([0-9a-f]{32}))", [this](const httplib::Request& req, httplib::Response& res) {
    std::string token = req.matches[1];
    std::lock_guard lock(mutex);
    DropExpired();
    auto it = uploads.find(token);
    if (it == uploads.end()) {
      res.status = 404;
      res.set_content("unknown or expired upload address", "text/plain");
      return;
    }
    if (req.body.size() > maxFileBytes) {
      res.status = 413;
      return;
    }
    // A repeated PUT before the upload is taken replaces the earlier bytes. An empty body also
    // counts as arrived, since the optional then holds an empty string.
    it->second.bytes = req.body;
    res.status = 200;
  });

  server->Get(R"(/download/([0-9a-f]{32}))", [this](const httplib::Request& req, httplib::Response& res) {
    std::string token = req.matches[1];
    Download d;
    {
      std::lock_guard lock(mutex);
      DropExpired();
      auto it = downloads.find(token);
      if (it == downloads.end()) {
        res.status = 404;
        res.set_content("unknown or expired download address", "text/plain");
        return;
      }
      // Copied so the database read below runs without the mutex. The entry stays in the map, so
      // the address works again until it expires.
      d = it->second;
    }
    auto bytes = database.ReadFile(d.entityId, d.name);
    if (!bytes) {
      res.status = 404;
      return;
    }
    res.status = 200;
    res.set_content(*bytes, "application/octet-stream");
  });

  int bound = server->bind_to_any_port("127.0.0.1");
  if (bound <= 0) {
    Log::Error("Backend files: cannot open the transfer server on 127.0.0.1");
    return;
  }
  port = bound;
  thread = std::thread([this] {
    server->listen_after_bind();
    listenEnded = true;
  });
}

FileTransferServer::~FileTransferServer() {
  // A stop before the listening loop runs would be lost and the join would wait forever.
  if (thread.joinable())
    while (!server->is_running() && !listenEnded) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  server->stop();
  if (thread.joinable()) thread.join();
}

// The caller must hold the mutex. An entry that expires at 100 is gone once the clock reads 100,
// and an upload loses the bytes it had received.
void FileTransferServer::DropExpired() {
  int64_t now = clock();
  for (auto it = uploads.begin(); it != uploads.end();)
    it = it->second.expires <= now ? uploads.erase(it) : std::next(it);
  for (auto it = downloads.begin(); it != downloads.end();)
    it = it->second.expires <= now ? downloads.erase(it) : std::next(it);
}

std::string FileTransferServer::Address(const std::string& kind, const std::string& token) const {
  return "http://127.0.0.1:" + std::to_string(port) + "/" + kind + "/" + token;
}

bool FileTransferServer::HasOpenUpload(const std::string& entityId, const std::string& name) {
  std::lock_guard lock(mutex);
  DropExpired();
  for (const auto& [token, u] : uploads)
    if (u.entityId == entityId && u.name == name) return true;
  return false;
}

std::string FileTransferServer::OpenUpload(const std::string& entityId, const std::string& name, int64_t expires) {
  // Has to fit the 32 lower-case hex digits of the routes above, or the address would never match.
  std::string token = PasswordHash::RandomHex(16);
  std::lock_guard lock(mutex);
  DropExpired();
  uploads[token] = Upload{entityId, name, expires, std::nullopt};
  return Address("upload", token);
}

FileTransferServer::UploadStatus FileTransferServer::UploadState(const std::string& entityId,
                                                                 const std::string& name) {
  std::lock_guard lock(mutex);
  DropExpired();
  for (const auto& [token, u] : uploads)
    if (u.entityId == entityId && u.name == name) return u.bytes ? UploadStatus::Uploaded : UploadStatus::NotUploaded;
  return UploadStatus::NoUpload;
}

bool FileTransferServer::TakeUpload(const std::string& entityId, const std::string& name, std::string& bytes) {
  std::lock_guard lock(mutex);
  DropExpired();
  for (auto it = uploads.begin(); it != uploads.end(); ++it) {
    // An upload still without bytes is passed over and stays open.
    if (it->second.entityId != entityId || it->second.name != name || !it->second.bytes) continue;
    bytes = std::move(*it->second.bytes);
    uploads.erase(it);
    return true;
  }
  return false;
}

// Removes each matching upload, with or without bytes; a later PUT to its address answers 404.
bool FileTransferServer::AbortUpload(const std::string& entityId, const std::string& name) {
  std::lock_guard lock(mutex);
  DropExpired();
  bool any = false;
  for (auto it = uploads.begin(); it != uploads.end();) {
    if (it->second.entityId == entityId && it->second.name == name) {
      it = uploads.erase(it);
      any = true;
    } else {
      ++it;
    }
  }
  return any;
}

std::string FileTransferServer::DownloadAddress(const std::string& entityId, const std::string& name,
                                                int64_t expires) {
  std::string token = PasswordHash::RandomHex(16);
  std::lock_guard lock(mutex);
  DropExpired();
  downloads[token] = Download{entityId, name, expires};
  return Address("download", token);
}
