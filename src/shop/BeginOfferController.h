#pragma once
// The three timed offers of the garage hub: the starter offer ("START", in one
// of three window designs), the second starter ("START2") and the big offer
// ("BIGOFFER", which also opens area 6). Each end time is stamped the first time
// the offer is seen; buttons and windows follow time, experience and ownership;
// countdowns and prices are kept each frame, and on the 5th and 8th visit of a
// cycle the offers open by themselves through the offer queue. It also counts
// the visits to the menu, opens the rate window after a first successful run
// and shows two garage objects that depend on bought offers.

#include "platform/engine.h"

#include <cstdint>
#include <vector>

class ABTest;
class Text;

class BeginOfferController : public Component {
 public:
  static inline Ref<BeginOfferController> instance;

  BeginOfferController();
  ~BeginOfferController() override;
  void Describe(FieldVisitor& f) override;

  // --- designer fields ---
  Ref<GameObject> btnOpenOffer, btnOpenOfferType2, btnOpenBigOffer;
  std::vector<Ref<GameObject>> winOffer;  // the starter's window designs
  Ref<GameObject> winOfferType2, winBigOffer;
  std::vector<Ref<Text>> timers, timersOfferType2, timersBigOffer;
  std::vector<Ref<Text>> price, priceOld;
  std::vector<Ref<Text>> priceType2, priceBig;  // 0 the price, 1 the old price
  Ref<GameObject> btnOldLocations, blockArea6;

  // --- state ---
  Ref<GameObject> curWinOffer;
  int64_t closeOfferTime = 0, closeOfferTimeType2 = 0, closeBigOffer = 0;
  bool offerActive = false, offerT2Active = false, offerBigActive = false;
  int countOpenMenu = 0;
  bool opened = false;  // the automatic popup ran this visit
  bool isInit = false;
  int exp = 0;          // as last read

  // --- lifecycle ---
  void Awake() override;
  void Start() override;
  void Update() override;
  void Tick();

  void Init();
  bool CheckOffer();
  bool CheckOfferType2();
  bool CheckBigOffer();
  void OpenOffer();
  void OpenCurrentBeginOffer();
  void Buy();
  void BuyType2();
  void BuyBigOffer();
  void BuySUVs();
  void SetPrice();
  // The applied window-offer test; changes nothing.
  void SetABTest(const ABTest* test);
  // Hides the starter button and every starter design (a starter was bought).
  void HideStarter();
};
