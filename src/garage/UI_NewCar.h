#pragma once
// The hub's new-car popup (`win_NewCar`): the car that just became available,
// with a Continue that makes it the showroom's current car and marks it owned.

#include "platform/engine.h"

#include <string>

class CarSettings;
class Image;
class Text;

class UI_NewCar : public Component {
 public:
  UI_NewCar();
  void Describe(FieldVisitor& f) override;

  // --- designer fields ---
  Ref<Text> txt_CarName;
  Ref<Image> img_CarIcon;

  Ref<CarSettings> car;      // the car shown
  std::string carTemplate;   // its catalogue template name

  // Fills the popup with a car (its settings may be absent: the name is then the template's).
  void Setup(CarSettings* settings, const std::string& templateName);
  // Selects the car, marks a pending new car owned and closes the popup.
  void Click_Continue();
};
