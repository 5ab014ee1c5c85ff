#pragma once
// The car strip of the garage's cars window (`Hub/winCars/carousel`): the player's
// cars in carousel order, the cars of the packs not bought yet, then a league and
// an offer teaser. A tap shows the car in the showroom and sets the buttons under
// the strip (lock, pack purchase with its price, timed assembly); beside it the
// shown car's speed, power and fuel, its repair badge, and under the free-car
// test one free play for an advert.

#include "platform/engine.h"
#include "platform/ui.h"

#include <memory>
#include <string>
#include <vector>

class CarRepair;
class CarSettings;
class UI_CarSelectItem;

class UI_CarSelect : public Component, public ListViewDelegate {
 public:
  static inline Ref<UI_CarSelect> instance;

  UI_CarSelect();
  ~UI_CarSelect() override;
  void Describe(FieldVisitor& f) override;

  // --- designer fields ---
  Ref<GameObject> go_carInfo;
  Ref<Text> txt_speed, txt_power, txt_fuel, txt_desc;
  Ref<Text> txt_speedName, txt_powerName, txt_fuelName;
  Ref<RecyclingListView> hScroller;
  Ease hScrollerTweenType = Ease::InOutSine;
  float hScrollerScrollerOffset = 0.5f, hScrollerCellOffset = 0.5f;
  bool isUseSpacing = true;
  float hScrollerTweenTime = 1;
  Ref<GameObject> btnPlayOffer, btnPlayOfferOpen;
  Ref<GameObject> repairGO;
  Ref<Text> repairTime;
  std::string cellNormal = "CarCellNormal", cellOffer = "CarCellOffer", cellShadow = "CarCellShadow";
  Ref<GameObject> btnCarTime, btnLock;
  std::vector<Ref<GameObject>> btnBuyCarsPackDisable;
  std::vector<Ref<GameObject>> btnBuyCarsPack;  // one per pack type 0..3
  std::vector<Ref<Text>> btnBuyCarsPack_Price;
  std::vector<std::string> packsNameInIAP;    // store product ids, type order
  std::vector<std::string> packsNameInPrefs;  // progress-store pack flags, type order

  // --- state ---
  // The strip's data index of the car it was last turned to; -1 at start.
  int currentCarID = -1;
  std::vector<Ref<GameObject>> carOffers;  // cars of the packs not bought, pack order
  float timerRepair = 0;
  std::shared_ptr<CarRepair> carRepair;
  bool isInit = false;
  float timerCarInfo = 0;
  bool isTimerCarInfo = false;
  Ref<GameObject> carClick;
  int carTypeForBtnBuyCarsPack = 0;
  bool isClickPlayOfferCar = false;
  std::string clickPlayOfferCarName;

  // --- the strip's delegate ---
  int GetNumberOfCells(RecyclingListView& view) override;
  float GetCellViewSize(RecyclingListView& view, int dataIndex) override;
  ListViewCell* GetCellView(RecyclingListView& view, int dataIndex, int cellIndex) override;

  // --- lifecycle ---
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void Tick(float deltaTime);

  // --- operations ---
  void Init();
  void Spin(int itemID);
  void SpinInvoke();
  void ViewCarInfo();
  void TryViewCarRepair();
  void ClickItem(UI_CarSelectItem* cell);
  int GetCarID_Offers(const std::string& templateName) const;
  void Click_BtnBuyCarsPack();
  void ClickPlayOfferCar();
  void PlayOfferCar();
  void ClickSkipCarRepair();
  void SkipRepairCar();

  // The cars of pack `type` (the catalogue's lists).
  static const std::vector<Ref<GameObject>>* PackCars(int type);
  // The strip's data index of the showroom car.
  int ShowroomDataIndex() const;

 private:
  void WriteCarInfo();
  void Select(GameObject* carTemplate, int stripIndex, bool isIgnoreOfferLimit);
  void ShowPackButtons(int type);
  void UpdatePlayButton();
  int SortedCount() const;
};
