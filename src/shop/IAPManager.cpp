#include "shop/IAPManager.h"

#include "core/PlayerInfo.h"
#include "core/stores/ProgressStore.h"
#include "garage/UI_Garage_controller.h"
#include "online/PlayfabController.h"
#include "platform/log.h"


IAPManager::IAPManager() {
  if (instance == nullptr) {
    instance = this;
  } else {
    destroyed = true;
  }
}

IAPManager::~IAPManager() {
  if (instance.Get() == this) instance = nullptr;
}

void IAPManager::ProcessPurchase(const std::string& productId) {
  Log::Debug("IAPManager: purchase of {} granted", productId);
  PlayerInfo::Load("");
  if (UI_Garage_controller::instance != nullptr) {
    UI_Garage_controller::instance->SetMoneyMirror(ProgressStore::GetInt("money", 0));
    UI_Garage_controller::instance->SetExpMirror(ProgressStore::GetInt("exp", 0));
    UI_Garage_controller::instance->UpdateMPText();
  }
  ProgressStore::SetInt("pays", ProgressStore::GetInt("pays", 0) + 1);
  ProgressStore::Save();
  if (PlayfabController::instance != nullptr) PlayfabController::instance->SaveDataToPlayfab();
}

void IAPManager::Awake() {
  if (destroyed) {
    Object::Destroy(gameObject);
    return;
  }
  Object::DontDestroyOnLoad(gameObject);
}

DUSTLINE_COMPONENT(IAPManager)
