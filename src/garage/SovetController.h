#pragma once
// The loading screens' hints: a random "sovet1".."sovet6" text, a new one every
// 10 s; one picture of `imgs`, chosen at start, stays while the screen is open.

#include "platform/engine.h"
#include "platform/ui.h"

class SovetController : public Component {
 public:
  Ref<Text> textSovet;
  std::vector<Ref<GameObject>> imgs;
  float timer = 0;

  void Start() override;
  void Update() override;
  void Describe(FieldVisitor& f) override;

 private:
  void ShowHint();
};
