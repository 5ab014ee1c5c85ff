/*
 * Checks race events without a room: one test collects what the Send_ methods hand to the raise
 * callback, the other gives hand-made events to the static IsWellFormed and compares its verdict.
 */
#include "multiplayer/MP_Events.h"
#include "multiplayer/MP_OpenController.h"

#include "core/PlayerInfo.h"
#include "core/stores/ProgressStore.h"
#include "online/AnalyticEvents.h"
#include "online/PlayfabController.h"
#include "platform/log.h"
#include "platform/storage.h"

#include <gtest/gtest.h>

namespace {

TEST(RaceEventsTest, SendersBuildTheirContent) {
  MP_Events events;
  std::vector<RaceEvent> out;
  // Keeps the events in the order they were sent; the indices below rely on it.
  events.raise = [&](const RaceEvent& e) { out.push_back(e); };
  events.Send_Bang("1001");
  events.Send_Nitro("1001", true);
  events.Send_StartTimer();  // not the master: nothing
  events.Send_Ready();
  events.isMasterClient = true;
  events.Send_StartTimer();
  events.Send_Ready();  // the master: nothing
  // Six calls, two held back by the role, leave 4. An ASSERT, because out[3] would read past the
  // end of a shorter list.
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0], RaceEvent::Text(RaceEvent::Bang, "1001"));
  // The bool travels as text, with a capital T.
  EXPECT_EQ(out[1], RaceEvent::List(RaceEvent::Nitro, {"1001", "True"}));
  EXPECT_EQ(out[2], RaceEvent::Text(RaceEvent::Ready, "ready"));
  EXPECT_EQ(out[3], RaceEvent::Text(RaceEvent::StartTimer, "startTimer"));
}

TEST(RaceEventsTest, ReceivedContentIsCheckedBeforeUse) {
  LogCapture log;
  struct Case {
    RaceEvent event;
    bool ok;
  };
  // The form depends on the code: a Bang is one numeric text, so even a one-item list is refused,
  // while a Bomb needs both its items. Code 42 passes although its content is empty.
  const Case cases[] = {
      {RaceEvent::Text(RaceEvent::Bang, "1001"), true},
      {RaceEvent::Text(RaceEvent::Bang, "car"), false},
      {RaceEvent::List(RaceEvent::Bang, {"1001"}), false},
      {RaceEvent::List(RaceEvent::Bomb, {"1001", "mine_3"}), true},
      {RaceEvent::List(RaceEvent::Bomb, {"1001"}), false},
      {RaceEvent::List(RaceEvent::Nitro, {"7", "maybe"}), false},
      {RaceEvent::List(RaceEvent::SetupDriver, {"1", "a", "b", "c", "d"}), false},
      {RaceEvent::Text(RaceEvent::SetupCar, "Hauler 3 0 0 0 0 0 0 0"), true},
      {RaceEvent::List(RaceEvent::SetupCar, {}), false},
      {RaceEvent{RaceEvent::Bomb, false, {}}, false},
      {RaceEvent{42, true, {}}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(MP_Events::IsWellFormed(c.event), c.ok) << int(c.event.code);
}

}  // namespace
