#pragma once
// The car offer of the garage hub: one offer car the player does not own at a
// time, each for 12 hours in the order of the purchases service's offer cars,
// shown in its window, on a garage button and in the shop's offers tab with a
// countdown, and queued in the offer window queue. Once after an offer car was
// bought it shows the bundle of all offer cars ("ALLOFFERCARS").

#include "platform/engine.h"

#include <cstdint>
#include <string>
#include <vector>

class Image;
class Text;
struct OfferCarItem;

class OfferCarManager : public Component {
 public:
  static inline Ref<OfferCarManager> instance;

  OfferCarManager();
  ~OfferCarManager() override;
  void Describe(FieldVisitor& f) override;

  // --- designer fields ---
  Ref<GameObject> windowOffer, windowOfferAllCars, btn_offerMainMenu, btn_shop_offer;
  Ref<Image> image_offer, image_btnOffer, image_btnOffer_shop, image_carIcon;
  std::vector<Ref<Text>> txt_timers;
  Ref<Text> txt_price, txt_price_shop, txt_priceWithoutOffer, txt_priceAllCars, txt_priceAllCarsX2;
  Ref<Text> txt_nameCar, txt_nameCar_shop;

  // --- state ---
  std::vector<std::string> offers;  // candidate product ids: offer cars not owned, in order
  std::string curOffer;
  int countOffer = 0;
  int64_t activeTime = 0;
  bool isInit = false;

  void Awake() override;
  void Start() override;
  void Update() override;
  void Tick();

  void Initialization();
  void CheckAllOffer();
  void Buy();
  void BuyAllCar();

 private:
  void FillPrices();
  const OfferCarItem* Current() const;
};
