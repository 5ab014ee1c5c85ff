#pragma once
// The hub's multiplayer modes window: the room choice with the friend-code
// field and the connect button, the connecting view and the room-full view.
// An empty code races in any open room; a code races in the room of that name
// (the first player to type it makes it, the second joins it).

#include "platform/engine.h"

#include <string>

class InputField;

class UIMP_ModesGame : public Component {
 public:
  static inline Ref<UIMP_ModesGame> instance;

  // --- designer fields ---
  Ref<InputField> inputField;  // the friend code
  Ref<GameObject> go_SelectRoom, go_Connecting, go_RoomFull;

  ~UIMP_ModesGame() override;
  void Describe(FieldVisitor& f) override;
  void Start() override;
  void OnEnable() override;

  // The connect button: the connecting view, then matchmaking.
  void Click_Connect();
  // The room-full view's button: back to the room choice.
  void Click_Back();

  // The typed code with blanks trimmed; "" for a random room.
  std::string FriendCode() const;
  // The window is on the screen.
  bool IsOpen() const;
  // A join by name failed: the room-full view instead of the connecting one.
  void ShowRoomFull();
  // The hub found no multiplayer fuel: back to the room choice.
  void BackToRoomChoice();
};
