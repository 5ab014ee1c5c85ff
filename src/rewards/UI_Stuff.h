#pragma once
// The free-stuff window of the hub: the free item, the advert track, both
// timers, the received popup and the garage roulette.

#include "platform/engine.h"

#include <vector>

class Image;
class Text;
class UI_StuffItem;

class UI_Stuff : public Component {
 public:
  static inline Ref<UI_Stuff> instance;

  UI_Stuff();
  ~UI_Stuff() override;
  UI_Stuff(const UI_Stuff&) = delete;
  UI_Stuff& operator=(const UI_Stuff&) = delete;
  void Describe(FieldVisitor& f) override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  std::vector<Ref<UI_StuffItem>> items;
  Ref<GameObject> btnFreeNotActive, foot, winRewardReceived, winRoulette;
  Ref<Text> txt_Timer_Free, txt_Timer_AD, rewardReceived_Num;
  Ref<Image> rewardReceived_Icon;
  float timer = 0;

  void Setup();
  void UpdateTimer();
  // The garage roulette; until it is built this only shows its window.
  void OpenWinRoulette();
  void OpenWinReward(const UI_StuffItem& item);
};
