/*
 * Checks an issue card, turns its images into PNGs and hands the finished bytes to a worker, which
 * posts them to a configured address or writes them to a folder. Send does the checks, encoding
 * and JSON on the calling thread; the queued job holds copies, so it does not touch the board's
 * own members. Success and failure both leave through one answer function that hops to the main
 * thread. The static functions share one slot for the current board.
 */
#include "platform/task_board/LocalTaskBoard.h"

#include "platform/backend/PasswordHash.h"
#include "platform/log.h"
#include "platform/main_thread.h"
#include "platform/service_script/HttpAddress.h"
#include "platform/service_script/Installed.h"
#include "platform/service_script/ServiceWorker.h"
#include "platform/task_board/PngWriter.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace {
Installed<TaskBoard>& Slot() {
  static Installed<TaskBoard> slot;
  return slot;
}
int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}
bool WriteWhole(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  return bool(out);
}
}  // namespace

TaskBoard& TaskBoard::Get() { return Slot().Get([] { return std::make_shared<LocalTaskBoard>(); }); }
void TaskBoard::Install(std::shared_ptr<TaskBoard> s) { Slot().Install(std::move(s)); }
void TaskBoard::Uninstall() { Slot().Uninstall(); }
bool TaskBoard::IsInstalled() { return Slot().IsInstalled(); }

LocalTaskBoard::LocalTaskBoard(LocalTaskBoardConfig c)
    : config(std::move(c)), worker(std::make_unique<ServiceWorker>("Task board")) {}

LocalTaskBoard::~LocalTaskBoard() { worker.reset(); }

// Covers the worker only: answers are posted to the main thread, so callbacks may still be
// outstanding when this returns.
void LocalTaskBoard::WaitIdle() { worker->WaitIdle(); }

std::string LocalTaskBoard::Outbox() const {
  // An explicit outbox is used as it stands, without the subfolder; a data directory of "/data"
  // gives "/data/task_board_outbox", and with neither set the base lies in the system's temp
  // directory.
  if (!config.outbox.empty()) return config.outbox;
  std::filesystem::path base = config.dataDirectory.empty() ? std::filesystem::temp_directory_path() / "dustline"
                                                            : std::filesystem::path(config.dataDirectory);
  return (base / "task_board_outbox").string();
}

void LocalTaskBoard::Send(const TaskCard& card, std::function<void(const TaskCardReceipt&)> ok,
                          std::function<void(const ServiceError&)> failed) {
  auto call = script.Take("Send", {{"title", card.title}, {"reportType", card.reportType}, {"images", card.images.size()}});
  auto weak = alive.Weak();
  // Every answer leaves through here: the main thread, with the call's delay.
  auto answer = [call, weak, ok, failed](std::optional<TaskCardReceipt> receipt, ServiceError error) {
    MainThread::Post([call, weak, ok, failed, receipt, error] {
      call.Deliver([weak, ok, failed, receipt, error] {
        // Tested at delivery, not when posted: the board may be destroyed during the wait, and
        // then neither callback runs.
        if (weak.expired()) return;
        if (receipt) {
          if (ok) ok(*receipt);
        } else {
          Log::Warning("Task board: card not sent: {}", error.message);
          if (failed) failed(error);
        }
      });
    });
  };
  // A scripted failure ends here, before the checks, so nothing is encoded, numbered or sent.
  if (call.failure) return answer(std::nullopt, *call.failure);
  // Bytes, not characters, and each text on its own: at the default limit 65536 bytes pass and
  // 65537 are refused.
  if (card.title.size() > config.maxTextBytes || card.description.size() > config.maxTextBytes)
    return answer(std::nullopt, ServiceError("Card text too long", 2));
  if (card.images.size() > config.maxImages) return answer(std::nullopt, ServiceError("Too many images", 3));
  std::vector<std::string> pngs;
  // All images are encoded before anything is queued, so one bad image refuses the whole card.
  for (const auto& image : card.images) {
    auto png = PngWriter::Encode(image);
    if (!png) return answer(std::nullopt, ServiceError("An image's size does not match its pixels", 4));
    pngs.push_back(std::move(*png));
  }
  auto list = config.lists.find(card.reportType);
  // With the default empty map, a "Bug" card is filed in "Inbox".
  std::string listName = list != config.lists.end() ? list->second : config.defaultList;
  // The counter separates cards sent within one second; it restarts with each board, so the random
  // tail separates boards.
  std::string cardId = std::to_string(Now()) + "-" + std::to_string(++sent) + "-" + PasswordHash::RandomHex(4);
  nlohmann::json doc = {{"version", 1},        {"id", cardId},
                        {"title", card.title}, {"description", card.description},
                        {"reportType", card.reportType}, {"list", listName},
                        {"created", Now()}};
  doc["images"] = nlohmann::json::array();
  for (size_t i = 0; i < pngs.size(); ++i) doc["images"].push_back("image_" + std::to_string(i) + ".png");
  // Card texts come from the player: dump replaces bad UTF-8 instead of throwing.
  std::string json = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);

  if (!config.address.empty()) {
    auto address = HttpAddress::Parse(config.address);
    if (!address) return answer(std::nullopt, ServiceError("The task board address is not a plain http address", 5));
    worker->Run([a = *address, json, pngs, cardId, listName, answer] {
      httplib::Client client(a.host, a.port);
      client.set_connection_timeout(5, 0);
      client.set_read_timeout(10, 0);
      httplib::MultipartFormDataItems items;
      items.push_back({"card", json, "card.json", "application/json"});
      for (size_t i = 0; i < pngs.size(); ++i)
        items.push_back({"image_" + std::to_string(i), pngs[i], "image_" + std::to_string(i) + ".png", "image/png"});
      auto res = client.Post(a.path.c_str(), items);
      if (!res) return answer(std::nullopt, ServiceError("Request failed: " + httplib::to_string(res.error()), 6));
      // A status outside 2xx becomes the error's code, so an answer of 302 is a failure with code
      // 302.
      if (res->status < 200 || res->status > 299)
        return answer(std::nullopt, ServiceError("Task board answered " + std::to_string(res->status), res->status));
      answer(TaskCardReceipt{cardId, listName, "http://" + a.host + ":" + std::to_string(a.port) + a.path}, {});
    });
    return;
  }
  std::filesystem::path outbox = Outbox();
  worker->Run([outbox, json, pngs, cardId, listName, answer] {
    std::error_code ec;
    std::filesystem::create_directories(outbox, ec);
    // Same parent as the final folder, so the rename only changes a name and a "card-" folder
    // appears with its files already in it.
    std::filesystem::path temp = outbox / (".writing-" + cardId);
    std::filesystem::path done = outbox / ("card-" + cardId);
    std::filesystem::create_directories(temp, ec);
    bool ok = !ec && WriteWhole(temp / "card.json", json);
    for (size_t i = 0; ok && i < pngs.size(); ++i) ok = WriteWhole(temp / ("image_" + std::to_string(i) + ".png"), pngs[i]);
    if (ok) std::filesystem::rename(temp, done, ec);
    // Both are tested because a failed rename sets ec while ok is still true; the half-made folder
    // is then removed.
    if (!ok || ec) {
      std::filesystem::remove_all(temp, ec);
      return answer(std::nullopt, ServiceError("Cannot write the card to the outbox", 7));
    }
    answer(TaskCardReceipt{cardId, listName, done.string()}, {});
  });
}
