#include "multiplayer/MP_Controller.h"

bool MP_Controller::isTutor = false;

MP_Controller::MP_Controller() {
  if (instance == nullptr) {
    instance = this;
  } else {
    destroyed = true;
  }
}

MP_Controller::~MP_Controller() {
  if (instance.Get() == this) instance = nullptr;
}

float MP_Controller::WaitForPlayerSeconds() const {
  if (isTutor) return 2;
  return isFriend ? 600 : 10;
}

void MP_Controller::Awake() {
  if (destroyed) {
    Object::Destroy(gameObject);
    return;
  }
  Object::DontDestroyOnLoad(gameObject);
}

DUSTLINE_COMPONENT(MP_Controller)
