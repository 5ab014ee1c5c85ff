#pragma once
// The plain HTTP side of player files: a small server on 127.0.0.1 (an
// ephemeral port, its own thread) that takes upload bytes by PUT and serves
// stored files by GET. Addresses carry a random one-time token that expires;
// an unknown or expired token answers 404, an oversized body 413.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace httplib {
class Server;
}
class BackendDatabase;

class FileTransferServer {
 public:
  FileTransferServer(BackendDatabase& database, size_t maxFileBytes, std::function<int64_t()> clock);
  ~FileTransferServer();
  FileTransferServer(const FileTransferServer&) = delete;
  FileTransferServer& operator=(const FileTransferServer&) = delete;

  bool Running() const { return port > 0; }
  int Port() const { return port; }

  // --- uploads (called on the main thread) ---
  // An upload of this file is open and not yet expired.
  bool HasOpenUpload(const std::string& entityId, const std::string& name);
  // Opens an upload; answers its PUT address.
  std::string OpenUpload(const std::string& entityId, const std::string& name, int64_t expires);
  enum class UploadStatus { NoUpload, NotUploaded, Uploaded };
  UploadStatus UploadState(const std::string& entityId, const std::string& name);
  // Closes an upload whose bytes arrived, handing them over; false when there were none.
  bool TakeUpload(const std::string& entityId, const std::string& name, std::string& bytes);
  bool AbortUpload(const std::string& entityId, const std::string& name);

  // --- downloads ---
  std::string DownloadAddress(const std::string& entityId, const std::string& name, int64_t expires);

 private:
  struct Upload {
    std::string entityId, name;
    int64_t expires = 0;
    std::optional<std::string> bytes;
  };
  struct Download {
    std::string entityId, name;
    int64_t expires = 0;
  };
  void DropExpired();
  std::string Address(const std::string& kind, const std::string& token) const;

  BackendDatabase& database;
  size_t maxFileBytes;
  std::function<int64_t()> clock;
  std::mutex mutex;
  std::map<std::string, Upload> uploads;      // by token
  std::map<std::string, Download> downloads;  // by token
  std::unique_ptr<httplib::Server> server;
  std::thread thread;
  int port = 0;
  std::atomic<bool> listenEnded{false};
};
