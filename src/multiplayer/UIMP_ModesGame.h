#pragma once
// The room-choice panel of the multiplayer modes window: the friend-code field
// and the connect button that starts matchmaking. An empty code means a random
// room; any other is the name of the room to join or create.

#include "platform/engine.h"

#include <string>

class InputField;

class UIMP_ModesGame : public Component {
 public:
  static inline Ref<UIMP_ModesGame> instance;
  static constexpr size_t kMaxCodeBytes = 64;

  ~UIMP_ModesGame() override;
  void Describe(FieldVisitor& f) override;
  void Start() override;

  Ref<InputField> inputField;
  Ref<GameObject> go_SelectRoom, go_Connecting, go_RoomFull;

  // Choice off, connecting on, and the race controller to its connect state.
  void Click_Connect();

  // The friend code as the relay gets it: blanks trimmed at both ends, control
  // characters removed, at most 64 bytes (never cutting a letter in two).
  static std::string CleanCode(const std::string& typed);
  // The panel's code cleaned; "" without a panel.
  static std::string FriendCode();
};
