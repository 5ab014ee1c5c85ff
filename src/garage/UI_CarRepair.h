#pragma once
// The garage's repaired-car popup (`Hub/win_RepairCar`): names a car whose repair
// ended and offers to select it.

#include "platform/engine.h"

#include <memory>

class CarRepair;
class Image;
class Text;

class UI_CarRepair : public Component {
 public:
  static inline Ref<UI_CarRepair> instance;

  UI_CarRepair();
  ~UI_CarRepair() override;
  void Describe(FieldVisitor& f) override;

  Ref<Image> img_Icon;
  Ref<Text> txt_Name;
  std::shared_ptr<CarRepair> car;

  // Fills the popup and takes the car off the list of cars to announce.
  void Setup(const std::shared_ptr<CarRepair>& repaired);
  // Makes the repaired car the garage car and closes the popup.
  void ClickSelect();
};
