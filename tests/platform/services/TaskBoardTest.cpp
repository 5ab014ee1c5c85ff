/*
 * Sends cards through LocalTaskBoard and checks both outcomes: a folder with card.json and PNG
 * images, or an error callback with nothing left in the outbox. The waits call WaitIdle inside the
 * pumped condition, so background work is done before each look at the answer.
 */
#include "ServicesFixture.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

class TaskBoardTest : public ServicesTest {
 protected:
  ScratchDir dir;
};

TEST_F(TaskBoardTest, ACardIsWrittenToTheOutboxAsJsonAndPngFiles) {
  LocalTaskBoardConfig c;
  c.outbox = (dir.path / "outbox").string();
  c.lists = {{"Bug", "Bugs"}};
  LocalTaskBoard board(c);
  // The image is 2 pixels wide and 1 high with four bytes per pixel, so it needs 2 * 1 * 4 = 8
  // bytes: one red pixel and one green.
  TaskCard card{"P1 Stuck", "Car fell through \n\n--- \n\n E-mail: a@b", "Bug", {{2, 1, {255, 0, 0, 255, 0, 255, 0, 255}}}};
  std::optional<TaskCardReceipt> receipt;
  board.Send(card, [&](const TaskCardReceipt& r) { receipt = r; }, nullptr);
  ASSERT_TRUE(Pump([&] {
    board.WaitIdle();
    return receipt.has_value();
  }));
  EXPECT_EQ(receipt->list, "Bugs");
  std::filesystem::path folder = receipt->location;
  std::ifstream in(folder / "card.json");
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions turned off, broken JSON gives a discarded value, which the is_object check
  // then reports.
  auto doc = nlohmann::json::parse(text.str(), nullptr, false);
  ASSERT_TRUE(doc.is_object());
  EXPECT_EQ(doc["title"], "P1 Stuck");
  EXPECT_EQ(doc["description"], card.description);
  EXPECT_EQ(doc["list"], "Bugs");
  ASSERT_EQ(doc["images"].size(), 1u);
  std::ifstream png(folder / "image_0.png", std::ios::binary);
  std::string head(8, '\0');
  png.read(head.data(), 8);
  EXPECT_EQ(head, "\x89PNG\r\n\x1a\n");
}

TEST_F(TaskBoardTest, BadCardsAndUnreachableAddressesAnswerErrors) {
  LocalTaskBoardConfig c;
  c.outbox = (dir.path / "outbox").string();
  LocalTaskBoard board(c);
  LocalTaskBoardConfig posted = c;
  posted.address = "http://127.0.0.1:1/cards";
  LocalTaskBoard unreachable(posted);
  struct Case {
    LocalTaskBoard* board;
    TaskCard card;
  };
  // The first image needs 2 * 2 * 4 = 16 bytes but has 3, the second has a negative width, and the
  // third card has an overlong title. The last card is well formed and fails only because of its
  // address.
  std::vector<Case> cases = {{&board, {"t", "d", "Other", {{2, 2, {1, 2, 3}}}}},
                             {&board, {"t", "d", "Other", {{-1, 5, {}}}}},
                             {&board, {std::string(70000, 'x'), "d", "Other", {}}},
                             {&unreachable, {"t", "d", "Bug", {}}}};
  for (auto& c : cases) {
    std::optional<ServiceError> error;
    c.board->Send(c.card, nullptr, [&](const ServiceError& e) { error = e; });
    ASSERT_TRUE(Pump([&] {
      c.board->WaitIdle();
      return error.has_value();
    }));
  }
  // Both boards share this outbox, so a partly written card from either would show here.
  EXPECT_FALSE(std::filesystem::exists(c.outbox) && !std::filesystem::is_empty(c.outbox));
  EXPECT_EQ(board.ReportTypes(), (std::vector<std::string>{"Bug", "Suggestion", "Other"}));
}
