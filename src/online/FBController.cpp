#include "online/FBController.h"

#include <fmt/format.h>

FBController* FBController::instance = nullptr;

FBController::FBController() {
  if (instance == nullptr) {
    instance = this;
  } else {
    destroyed = true;
  }
}

FBController::~FBController() {
  if (instance == this) instance = nullptr;
}

void FBController::LogCompletedTutorialEvent(const std::string& contentId, int success) {
  lastParams = {{"ContentId", contentId}, {"Success", std::to_string(success)}};
}

void FBController::logPurchase(const std::string& product, float price, const std::string& currency) {
  lastParams = {{"Product", product}, {"Price", fmt::format("{}", price)}, {"Currency", currency}};
}
