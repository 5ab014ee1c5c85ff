#pragma once
// The 72-hour offer of the American cars pack ("AMERICANCARS") in the garage
// hub: its button, its window in the offer queue, its countdown and prices.

#include "platform/engine.h"

#include <cstdint>
#include <vector>

class Text;

class AmericanOfferController : public Component {
 public:
  static inline Ref<AmericanOfferController> instance;

  ~AmericanOfferController() override;
  void Describe(FieldVisitor& f) override;

  Ref<GameObject> window, btn;
  std::vector<Ref<Text>> timers;
  Ref<Text> price, oldPrice;
  int64_t closeOfferTime = 0;
  bool active = false;

  void Start() override;
  void Update() override;
  void Tick();
  void Init();
  void SetPrice();
  void Buy();
};
