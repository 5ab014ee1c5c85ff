/*
 * Stores the parameters of the latest tutorial or purchase call in lastParams, each call replacing
 * the last, and freezes or resumes game time for the overlay. The first component built is the
 * shared instance.
 */
#include "online/FBController.h"

#include <fmt/format.h>


FBController::FBController() {
  if (instance == nullptr) {
    instance = this;
  } else {
    destroyed = true;
  }
}

FBController::~FBController() {
  // A later copy being destroyed must not clear the live instance.
  if (instance.Get() == this) instance = nullptr;
}

void FBController::LogCompletedTutorialEvent(const std::string& contentId, int success) {
  lastParams = {{"ContentId", contentId}, {"Success", std::to_string(success)}};
}

void FBController::logPurchase(const std::string& product, float price, const std::string& currency) {
  lastParams = {{"Product", product}, {"Price", fmt::format("{}", price)}, {"Currency", currency}};
}

void FBController::Awake() {
  if (destroyed) {
    Object::Destroy(gameObject);
    return;
  }
  Object::DontDestroyOnLoad(gameObject);
}

DUSTLINE_COMPONENT(FBController)

void FBController::OnHideUnity(bool isGameShown) { Time::timeScale = isGameShown ? 1.0f : 0.0f; }
