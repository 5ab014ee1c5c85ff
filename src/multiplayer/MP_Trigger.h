#pragma once
// A zone of the race map that helps the bot along: a nitro zone starts its
// boost (when its gauge is full), an off zone takes its foot off the gas while
// it rolls through. Players' cars are not affected.

#include "platform/engine.h"

class MP_Car;

class MP_Trigger : public Component {
 public:
  bool isNitro = false;
  bool isOff = false;
  void Describe(FieldVisitor& f) override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  // The bot driven here whose root holds `other`; else null.
  static MP_Car* OwnBot(Collider& other);
};
