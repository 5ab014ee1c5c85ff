/*
 * Holds the waiting offer windows in the order they were added and shows the front one when asked.
 * Offer controllers add and remove windows through the static calls, which do nothing while no
 * queue is registered. OpenNext drops the closed window and activates the first one left, which
 * stays listed until it is removed in turn.
 */
#include "shop/ActiveOffersController.h"

#include "platform/log.h"
#include "shop/AmericanOfferController.h"
#include "shop/BeginOfferController.h"
#include "shop/OfferCarManager.h"

#include <algorithm>

ActiveOffersController::~ActiveOffersController() {
  // A copy that is not the registered one leaves the pointer alone.
  if (instance.Get() == this) instance = nullptr;
}

void ActiveOffersController::Awake() { instance = this; }

void ActiveOffersController::AddOfferWindows(GameObject* window) {
  if (window == nullptr) return;
  for (const auto& w : activeOffers)
    if (w.Get() == window) return;
  activeOffers.emplace_back(window);
  Log::Debug("ActiveOffersController: {} queued ({} waiting)", window->name, activeOffers.size());
}

void ActiveOffersController::RemoveOfferWindows(GameObject* window) {
  // Empty references are swept out on the way, so a null `window` removes just those.
  std::erase_if(activeOffers, [&](const Ref<GameObject>& w) { return !w || w.Get() == window; });
}

GameObject* ActiveOffersController::First() const {
  for (const auto& w : activeOffers)
    if (w) return w.Get();
  return nullptr;
}

void ActiveOffersController::OpenNext(GameObject* closed) {
  if (closed) RemoveOfferWindows(closed);
  if (GameObject* next = First()) next->SetActive(true);
}

void ActiveOffersController::ResetList() {
  activeOffers.clear();
  if (BeginOfferController::instance) BeginOfferController::instance->Init();
  if (OfferCarManager::instance) OfferCarManager::instance->Initialization();
  if (AmericanOfferController::instance) AmericanOfferController::instance->Init();
}

void ActiveOffersController::Add(GameObject* window) {
  if (instance) instance->AddOfferWindows(window);
}

void ActiveOffersController::Remove(GameObject* window) {
  if (instance) instance->RemoveOfferWindows(window);
}

DUSTLINE_COMPONENT(ActiveOffersController)
DUSTLINE_METHOD(ActiveOffersController, OpenNext)
DUSTLINE_METHOD(ActiveOffersController, ResetList)
