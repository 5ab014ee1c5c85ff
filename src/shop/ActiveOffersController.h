#pragma once
// The queue of offer windows that want to be shown in the garage hub, so the
// offers open one after another: closing one window shows the next. A
// component of the hub, registered in `instance` when it wakes.

#include "platform/engine.h"

#include <vector>

class ActiveOffersController : public Component {
 public:
  static inline Ref<ActiveOffersController> instance;

  ~ActiveOffersController() override;
  void Awake() override;

  std::vector<Ref<GameObject>> activeOffers;  // in order, no duplicates

  // Appends `window` unless it is queued already.
  void AddOfferWindows(GameObject* window);
  void RemoveOfferWindows(GameObject* window);
  // Takes the closed window (or none) out of the queue and shows the first one left.
  void OpenNext(GameObject* closed);
  // Empties the queue; the starter offers, the car offer and the American cars
  // offer then queue their windows again, in that order.
  void ResetList();
  // The first window queued; nullptr for none.
  GameObject* First() const;

  // The queue when there is one (offers may run without a hub in tests).
  static void Add(GameObject* window);
  static void Remove(GameObject* window);
};
