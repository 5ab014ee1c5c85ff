#pragma once
// The task board that takes issue reports: one card with a title, a
// description, the list chosen by the report type, and image attachments.
// The answer arrives on the main thread.

#include "platform/device.h"
#include "platform/service_script.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// An attachment as plain pixels: width × height RGBA bytes, rows top first.
using TaskBoardImage = ScreenImage;

struct TaskCard {
  std::string title;
  std::string description;
  std::string reportType;
  std::vector<TaskBoardImage> images;
};

struct TaskCardReceipt {
  std::string cardId;
  std::string list;      // the list the card was filed in
  std::string location;  // where it went: the outbox folder or the address
};

class TaskBoard {
 public:
  virtual ~TaskBoard() = default;

  // The report types the form offers, in order.
  virtual std::vector<std::string> ReportTypes() const = 0;
  virtual void Send(const TaskCard& card, std::function<void(const TaskCardReceipt&)> ok,
                    std::function<void(const ServiceError&)> failed) = 0;

  static TaskBoard& Get();
  static void Install(std::shared_ptr<TaskBoard> service);
  static void Uninstall();
  static bool IsInstalled();
};
