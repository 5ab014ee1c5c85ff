#include "multiplayer/UIMP_ModesGame.h"

#include "multiplayer/MP_Controller.h"
#include "platform/log.h"
#include "platform/ui.h"

namespace {
void Show(GameObject* go, bool shown) {
  if (go) go->SetActive(shown);
}
bool Blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
}  // namespace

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

void UIMP_ModesGame::OnEnable() {
  // Each opening starts at the room choice.
  Show(go_SelectRoom, true);
  Show(go_Connecting, false);
  Show(go_RoomFull, false);
}

void UIMP_ModesGame::Click_Connect() {
  instance = this;
  Show(go_SelectRoom, false);
  Show(go_RoomFull, false);
  Show(go_Connecting, true);
  if (!MP_Controller::instance) {
    Log::Error("UIMP_ModesGame: no race controller to connect with");
    return;
  }
  MP_Controller::instance->SetState(MP_Controller::MP_State::Connect);
}

void UIMP_ModesGame::Click_Back() { BackToRoomChoice(); }

std::string UIMP_ModesGame::FriendCode() const {
  if (!inputField) return "";
  const std::string& text = inputField->text;
  size_t begin = 0, end = text.size();
  while (begin < end && Blank(text[begin])) ++begin;
  while (end > begin && Blank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

bool UIMP_ModesGame::IsOpen() const { return gameObject && gameObject->ActiveInHierarchy(); }

void UIMP_ModesGame::ShowRoomFull() {
  Show(go_Connecting, false);
  Show(go_RoomFull, true);
}

void UIMP_ModesGame::BackToRoomChoice() {
  Show(go_Connecting, false);
  Show(go_RoomFull, false);
  Show(go_SelectRoom, true);
}

DUSTLINE_COMPONENT(UIMP_ModesGame)
DUSTLINE_METHOD(UIMP_ModesGame, Click_Connect)
DUSTLINE_METHOD(UIMP_ModesGame, Click_Back)
