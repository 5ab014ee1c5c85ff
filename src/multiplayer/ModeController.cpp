/*
 * Chooses which of two scene objects is active from the room state at Awake.
 */
#include "multiplayer/ModeController.h"

#include "platform/rooms.h"

ModeController::~ModeController() {
  // A newer controller may already hold the slot, so only the current holder clears it.
  if (instance.Get() == this) instance = nullptr;
}

void ModeController::Describe(FieldVisitor& f) {
  f("offline", offline);
  f("online", online);
}

bool ModeController::InRaceRoom() {
  return Rooms::IsInstalled() && Rooms::Get().IsConnected() && Rooms::Get().InRoom();
}

void ModeController::Awake() {
  instance = this;
  const bool inRoom = InRaceRoom();
  if (online) online->SetActive(inRoom);
  if (offline) offline->SetActive(!inRoom);
}

DUSTLINE_COMPONENT(ModeController)
