#pragma once
// One row of the league window: a player of a top list, or a season-end reward row.

#include "multiplayer/LeagueController.h"
#include "platform/engine.h"

class Image;
class Text;
struct LeagueReward;

class UI_LeagueItem : public Component {
 public:
  void Describe(FieldVisitor& f) override;

  Ref<Text> playerPos, playerName, playerStat;
  Ref<Text> rewardPlace, rewardMoney, rewardGold, rewardItemNum;
  Ref<Image> rewardItemIcon;
  Ref<GameObject> rewardMoneyGO, rewardGoldGO, rewardItemGO;

  void Setup(const LeagueController::Entry& entry);
  // None shows nothing (logged).
  void Setup(const LeagueReward* row);

  // "2-3", "11+", "5".
  static std::string PlaceText(int from, int to);
};
