#pragma once
// The task-board stand-in. A card goes as "card.json" plus one PNG per image
// into a new folder of the outbox, written on a worker thread and renamed into
// place when whole; with an address set it is posted there instead (one
// multipart POST: "card" JSON and "image_N" PNG parts). Script("Send") can
// fail or delay a card.

#include "platform/task_board.h"

#include <map>
#include <memory>

class ServiceWorker;

struct LocalTaskBoardConfig {
  std::string outbox;   // folder of written cards; "" = "<data directory>/task_board_outbox"
  std::string dataDirectory;
  std::string address;  // "http://host:port/path"; "" writes to the outbox
  std::vector<std::string> reportTypes = {"Bug", "Suggestion", "Other"};
  std::map<std::string, std::string> lists;  // report type -> list; others go to defaultList
  std::string defaultList = "Inbox";
  size_t maxImages = 8;
  size_t maxTextBytes = 64 * 1024;
};

class LocalTaskBoard : public TaskBoard {
 public:
  explicit LocalTaskBoard(LocalTaskBoardConfig config = {});
  ~LocalTaskBoard() override;

  std::vector<std::string> ReportTypes() const override { return config.reportTypes; }
  void Send(const TaskCard& card, std::function<void(const TaskCardReceipt&)> ok,
            std::function<void(const ServiceError&)> failed) override;

  OperationScript& Script(const std::string& operation) { return script.Script(operation); }
  ServiceScript& Scripts() { return script; }
  std::string Outbox() const;
  void WaitIdle();

 private:
  LocalTaskBoardConfig config;
  ServiceScript script;
  AliveToken alive;
  int sent = 0;
  std::unique_ptr<ServiceWorker> worker;
};
