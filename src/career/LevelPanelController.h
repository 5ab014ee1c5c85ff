#pragma once
// The panel of one old distance level in the hub's levels window: its best
// distance, its opening for single-player money or for a series of rewarded
// adverts (the count left survives in "ads"+scene), and Play.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <string>

class GameObject;
class Text;

class LevelPanelController : public Component {
 public:
  static constexpr const char* kPlacement = "rew_old_loc";

  // --- designer fields ---
  std::string nameScene;  // "level_1".."level_5"
  bool Ads = false;       // opens by adverts; `price` is then the adverts still to watch
  int price = 0;
  Ref<Text> priceText, record;
  Ref<GameObject> btnBuy, bntPlay;

  void Describe(FieldVisitor& f) override;
  void OnEnable() override;
  void OnDestroy() override;

  // --- controls ---
  void Buy();
  void BuyADS();
  void Play();
  // One watched advert: one step nearer to open.
  void PriceDown();

  // The loading picture of a scene: 1..5 for "level_1".."level_5", else 4.
  static int LoadScreenOf(const std::string& sceneName);

 private:
  void ShowOpen();
  void ShowRecord();
};
