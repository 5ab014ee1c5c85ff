#pragma once
// A banner holder placed in a scene: while its object is shown the advert
// network shows a banner at `position` (or at `x`, `y` for a custom box), and
// hides it again when the object goes. No banner while adverts were removed
// ("RemoveAds" set).

#include "platform/ads.h"
#include "platform/engine.h"

class AdsBanner : public Component {
 public:
  BannerPosition position = BannerPosition::BottomLeft;
  int x = 0;
  int y = 0;

  void Describe(FieldVisitor& f) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool showing = false;  // this holder asked for its banner
};
