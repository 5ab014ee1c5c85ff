#include "multiplayer/MP_Controller.h"

MP_Controller* MP_Controller::instance = nullptr;
bool MP_Controller::isTutor = false;

MP_Controller::MP_Controller() { instance = this; }

MP_Controller::~MP_Controller() {
  if (instance == this) instance = nullptr;
}

float MP_Controller::WaitForPlayerSeconds() const {
  if (isTutor) return 2;
  return isFriend ? 600 : 10;
}
