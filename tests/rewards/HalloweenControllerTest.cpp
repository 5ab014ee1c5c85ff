/*
 * Runs the event window through five menu visits, building a small object tree afresh for each
 * one. The stored visit number decides whether the window opens on waking, and Tick, given a time,
 * then writes the countdown and hides the event once it is over.
 */
#include "rewards/HalloweenController.h"

#include "core/stores/ProgressStore.h"
#include "platform/engine.h"
#include "platform/storage.h"
#include "platform/ui.h"

#include <gtest/gtest.h>

namespace {

TEST(HalloweenControllerTest, CountdownThenGoneAndTheWindowOnEvenVisits) {
  EngineWorld world;
  ScopedDeviceStorage storage;
  ProgressStore::SetInt("Pumpkins", 63);
  for (int visit : {1, 2, 3, 10, 12}) {
    ProgressStore::SetInt("openMenu", visit);
    GameObject* root = GameObject::Create("Event");
    // Kept inactive until the fields are filled in, since the controller reads them when it wakes.
    root->SetActive(false);
    GameObject* win = GameObject::Create("win", root->transform);
    win->SetActive(false);
    GameObject* button = GameObject::Create("button", root->transform);
    Text* timer = GameObject::Create("timer", win->transform)->AddComponent<Text>();
    Text* count = GameObject::Create("count", win->transform)->AddComponent<Text>();
    HalloweenController* event = root->AddComponent<HalloweenController>();
    event->win = win;
    event->button = button;
    event->count = count;
    event->timers = {timer, timer};
    root->SetActive(true);  // wakes
    // Being even is not enough: visit 12 leaves the window shut.
    EXPECT_EQ(win->ActiveSelf(), visit == 2 || visit == 10) << visit;
    EXPECT_EQ(count->text, "63/50");
    if (visit == 2) {
      const int64_t end = event->closeOfferTime;
      // 93784 seconds before the end, which splits into 1 day, 2 hours, 3 minutes and 4 seconds.
      event->Tick(end - (86400 + 2 * 3600 + 3 * 60 + 4));
      EXPECT_EQ(timer->text, "1d. 2h. 3m. 4");
      // The closing second itself still belongs to the offer; window and button go one second
      // later.
      event->Tick(end);
      EXPECT_EQ(timer->text, "0d. 0h. 0m. 0");
      EXPECT_TRUE(win->ActiveSelf());
      event->Tick(end + 1);
      EXPECT_FALSE(win->ActiveSelf());
      EXPECT_FALSE(button->ActiveSelf());
    }
    Object::DestroyImmediate(root);
  }
}

}  // namespace
