#pragma once
// The drivers, animations and emoji windows of the multiplayer menu, and the
// player window's figure. Entries are bought with multiplayer gold or money;
// exactly one of each kind is selected at a time, and the first owned entry
// takes over when the selected one is taken off. The window shown last takes
// the item taps.

#include "platform/engine.h"

#include <string>
#include <vector>

class Image;
class Text;
class UIMP_DriverItem;

class UIMP_Driver : public Component {
 public:
  static inline Ref<UIMP_Driver> instance;
  enum class Kind { Drivers, Animations, Emojis };

  ~UIMP_Driver() override;
  void Describe(FieldVisitor& f) override;
  void OnEnable() override;
  void OnDisable() override;

  // --- designer fields ---
  bool isAnimations = false;  // wins over isEmojis
  bool isEmojis = false;
  Ref<Transform> tr_Respawn;
  Ref<GameObject> cam_Car, cam_Driver;
  Ref<Transform> drivers_Parent;
  std::string itemTemplate;
  Ref<Text> txt_ChangeEngine, txt_ChangeSpeed, txt_ChangeNitro, txt_ChangeReward;
  Ref<GameObject> btn_Buy_Gold, btn_Buy_Money, btn_Select, btn_Delete;
  Ref<Text> txt_PriceGold, txt_PriceMoney;
  std::vector<Ref<Image>> img_Emojis;

  // --- state ---
  Ref<GameObject> go_Driver;  // the figure on show
  std::vector<Ref<UIMP_DriverItem>> list_Drivers;
  Ref<UIMP_DriverItem> btnDriver;  // clicked last

  Kind kind() const;

  // The selected driver playing the selected animation at tr_Respawn (isSet),
  // or no figure; the cameras follow.
  void SetDriver(bool isSet);
  void ResetWindow();
  void Click(UIMP_DriverItem* item);
  // Buys the clicked entry when its price in that currency is above 0 and covered.
  void Click_Buy(bool isGold);
  void Click_Select();
  void Click_Delete();

  // A driver bonus: "+" and green above 0, red below, grey at 0; the value then the unit.
  static void SetupChangeText(Text& text, float value, const std::string& unit);

 private:
  void SetupDriversList();
  void BuyDriver(bool isGold);
  void SpawnDriver(const std::string& driverTemplate, int animationId);
  void RemoveFigure();
};
