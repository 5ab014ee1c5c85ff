#pragma once
// The single-player shop window (`Hub/winShop`) with its three tabs: coins
// (four money packs), cars (four car packs, in a control layout and a test
// layout, with a detail panel) and offers. Every "not enough money" road opens
// it on the coins tab; the carousel's pack button opens it on a pack's detail.

#include "platform/engine.h"

#include <string>
#include <vector>

class Panel;
class Text;

class UI_SingleShopController : public Component {
 public:
  static inline Ref<UI_SingleShopController> instance;

  UI_SingleShopController();
  ~UI_SingleShopController() override;
  UI_SingleShopController(const UI_SingleShopController&) = delete;
  UI_SingleShopController& operator=(const UI_SingleShopController&) = delete;
  void Describe(FieldVisitor& f) override;

  // --- designer fields ---
  Ref<Panel> mainWindow;
  std::vector<Ref<GameObject>> objs;  // hidden whenever the window opens
  Ref<Panel> coinsAnimation, carsAnimation, offersAnimation;
  std::vector<Ref<GameObject>> activeButtons;  // tab highlights: coins, cars, offers
  std::vector<Ref<Text>> priceCoins;
  std::vector<Ref<GameObject>> btnBuyCars, btnBuyCarsABTest;
  std::vector<Ref<Text>> priceCars, priceCarsABTest;
  Ref<GameObject> carsControl, carsTest;
  Ref<Panel> carPackAnimation;
  Ref<Text> namePack, descPack, pricePack;
  Ref<GameObject> btnBuyPack;
  std::vector<Ref<GameObject>> suvs, trucks, tractors, wars;

  // --- state ---
  bool opened = false;  // the window is open
  int typePack = 0;     // 0 SUVs, 1 trucks, 2 tractors, 3 military

  // --- lifecycle ---
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  void SetPrices();
  void UpdateStatusCars();
  void buyCoins(int i);
  void buyCars(int i);
  void buyCarsFromInfo();
  void OpenMainWindow();
  void SetClose();
  // Closes every tab and opens "coins", "cars" or "offers".
  void OpenWindow(const std::string& tab);
  void OpenPackInfo(int type);
  void UpdatePackWindow();
  // The restore button: the purchases service's restore.
  void Restore();

  // The product and owned flag of car pack i (0..3).
  static const char* PackProduct(int i);
  static bool PackOwned(int i);
};
