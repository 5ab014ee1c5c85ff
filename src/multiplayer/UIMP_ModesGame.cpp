/*
 * Turns what the player typed into a room code and starts matchmaking. The connect button swaps
 * the panels and moves the race controller to its connect state without handing over the code,
 * which is read on demand through the static FriendCode from the panel that Start registered.
 */
#include "multiplayer/UIMP_ModesGame.h"

#include "multiplayer/MP_Controller.h"
#include "platform/log.h"
#include "platform/ui.h"

UIMP_ModesGame::~UIMP_ModesGame() {
  if (instance.Get() == this) instance = nullptr;
}

void UIMP_ModesGame::Describe(FieldVisitor& f) {
  f("inputField", inputField);
  f("go_SelectRoom", go_SelectRoom);
  f("go_Connecting", go_Connecting);
  f("go_RoomFull", go_RoomFull);
}

void UIMP_ModesGame::Start() { instance = this; }

void UIMP_ModesGame::Click_Connect() {
  if (go_SelectRoom) go_SelectRoom->SetActive(false);
  if (go_Connecting) go_Connecting->SetActive(true);
  if (MP_Controller* race = MP_Controller::instance) {
    race->SetState(MP_Controller::MP_State::Connect);
  } else {
    Log::Debug("UIMP_ModesGame: no race controller to connect");
  }
}

std::string UIMP_ModesGame::CleanCode(const std::string& typed) {
  std::string code;
  for (char c : typed) {
    const auto byte = static_cast<unsigned char>(c);
    // The unsigned cast keeps UTF-8 bytes from 0x80 up, which a signed char would turn negative
    // and so drop as below 0x20.
    if (byte < 0x20 || byte == 0x7F) continue;
    code += c;
  }
  const size_t first = code.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  code = code.substr(first, code.find_last_not_of(' ') - first + 1);
  if (code.size() > kMaxCodeBytes) {
    size_t cut = kMaxCodeBytes;
    // Back off continuation bytes so the cut falls between letters.
    while (cut > 0 && (static_cast<unsigned char>(code[cut]) & 0xC0) == 0x80) --cut;
    code.resize(cut);
    // The cut can leave a blank from inside the code at its end, so the tail is trimmed again.
    code = code.substr(0, code.find_last_not_of(' ') + 1);
  }
  return code;
}

std::string UIMP_ModesGame::FriendCode() {
  UIMP_ModesGame* panel = instance.Get();
  if (panel == nullptr || !panel->inputField) return "";
  return CleanCode(panel->inputField->text);
}

DUSTLINE_COMPONENT(UIMP_ModesGame)
DUSTLINE_METHOD(UIMP_ModesGame, Click_Connect)
