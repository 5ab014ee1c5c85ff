#pragma once
// The timed car assembly window (`Hub/winCarTime`): one panel per state (start,
// assembling with its timer and the advert skip, collect, pause before the next
// car), the end panel once every car is assembled, and the alert asking before
// the window closes while nothing is being assembled.

#include "platform/engine.h"

#include <vector>

class CarSettings;
class Image;
class Text;

class UI_CarTime : public Component {
 public:
  static inline Ref<UI_CarTime> instance;

  UI_CarTime();
  ~UI_CarTime() override;
  void Describe(FieldVisitor& f) override;

  // --- designer fields ---
  Ref<GameObject> go_CraftCar, go_WaitGetCar, go_GetCar, go_WaitCraftCar;
  Ref<GameObject> go_Alert, go_TheEnd, win;
  Ref<Image> img_Car;
  Ref<Text> txt_timer_WaitGetCar, txt_timer_WaitCraftCar;
  Ref<GameObject> btnSkipCraft;
  // Buttons that only answer once the game clock runs.
  std::vector<Ref<GameObject>> clockButtons;

  // --- state ---
  float timer = 1;
  Ref<CarSettings> car;  // the icon's car, until it is collected

  void OnEnable() override;
  void Update() override;
  void Tick(float deltaTime);

  void Setup();
  void Click_StartCraft();
  void Click_GetCar();
  void Click_Close();
  void Click_CloseAlert();
  void Click_Skip();
  void ADReward2();
};
