#pragma once
// One location of the locations window (a row item or a point on the level
// map): name, number, lock, stars, the reward car's badge and the danger mark.

#include "career/LocationInfo.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <memory>
#include <vector>

class CarSettings;
class GameObject;
class Image;
class Text;

class UI_Locations_LocationItem : public Component {
 public:
  Ref<Text> txt_Name, txt_Num;
  Ref<Image> img_Icon, img_CarInfo;
  Ref<GameObject> go_Selected, go_Lock, winCarInfo, danger;
  std::vector<Ref<GameObject>> stars;
  std::shared_ptr<LocationInfo> locationInfo;
  bool isCanPlay = false;
  Ref<CarSettings> car;  // the reward car, while the player has not got it

  void Describe(FieldVisitor& f) override;
  void Setup(const std::shared_ptr<LocationInfo>& info, bool canPlay, int number);
  void Click();
  // The reward-car badge: the hub's location-car window with its picture.
  void ClickCar();
};
