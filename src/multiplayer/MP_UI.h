#pragma once
// The race scene's screen. When a race scene starts it asks the garage to open
// the multiplayer menu again once the player is back in the "menu" scene. It
// carries the race's advert block panel, shown while a rewarded advert runs.

#include "platform/engine.h"

class Text;

class MP_UI : public Component {
 public:
  static inline Ref<MP_UI> instance;

  MP_UI();
  ~MP_UI() override;
  MP_UI(const MP_UI&) = delete;
  MP_UI& operator=(const MP_UI&) = delete;
  void Describe(FieldVisitor& f) override;
  void Start() override;

  Ref<GameObject> rewardedBlock;  // the advert block panel
  Ref<Text> txt_result_Money, txt_result_Gold;  // the result's reward texts
  Ref<Text> txt_result_Place;                   // "1" for a win, "2" for a loss

  // --- the result ---
  // Pays the race's reward once per race: the win (or loss) amounts of the race
  // controller plus the own driver's reward share of them, rounded, as money and
  // gold through PlayerInfo.SetCurrency, and shows them.
  void SetReward(bool isWin);
  bool isRewardPaid = false;
  int rewardMoney = 0, rewardGold = 0;
  // The amount of `base` with a driver's share `share` added: base + round(share x base).
  static int WithShare(int base, float share);

  // --- adverts ---
  void BeginAds();
  // Keeps the panel on and hides it 0.2 s later.
  void EndAds();
  void PanelOff();
};
