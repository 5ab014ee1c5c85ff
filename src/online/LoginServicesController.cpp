#include "online/LoginServicesController.h"

#include "online/PlayfabController.h"
#include "platform/log.h"


LoginServicesController::LoginServicesController() {
  if (instance == nullptr) {
    instance = this;
  } else {
    destroyed = true;
  }
}

LoginServicesController::~LoginServicesController() {
  if (instance.Get() == this) instance = nullptr;
}

void LoginServicesController::SaveToCloud() {
  Log::Debug("LoginServicesController: the phone saved game is not written; pushing the backend save");
  if (PlayfabController::instance != nullptr) PlayfabController::instance->SaveDataToPlayfab();
}

void LoginServicesController::Awake() {
  if (destroyed) {
    Object::Destroy(gameObject);
    return;
  }
  Object::DontDestroyOnLoad(gameObject);
}

DUSTLINE_COMPONENT(LoginServicesController)
