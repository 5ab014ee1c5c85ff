#pragma once
// The chest roulette window of a level scene, offered on the result screen: the
// first chest a player ever opens is free, later ones are opened for a rewarded
// advert ("chest_pve_open"). Closing it leaves the level. Registered in
// `instance` while its level scene is loaded.

#include "platform/engine.h"
#include <functional>
#include <string>

class UI_Roulette : public Component {
 public:
  static inline Ref<UI_Roulette> instance;

  UI_Roulette();
  ~UI_Roulette() override;
  UI_Roulette(const UI_Roulette&) = delete;
  UI_Roulette& operator=(const UI_Roulette&) = delete;

  // --- controls the result screen hides for the first, free chest ---
  bool buttonAdsShown = true;
  bool buttonCloseShown = true;

  // What opening a chest does (the roulette spin and its reward).
  std::function<void()> openBox;
  // How the window leaves the level; absent: the result screen's menu-with-next-level road.
  std::function<void()> leaveLevel;

  static constexpr const char* kPlacement = "chest_pve_open";

  // Opens the first chest free, later ones after the rewarded advert.
  void Click_OpenBox();
  void Click_CloseBox();
  // The rewarded advert paid: open the chest.
  void ADReward();

  int boxesOpened = 0;

 private:
  void OpenBox();
};
