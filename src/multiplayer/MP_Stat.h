#pragma once
// A race map's statistics holder: registered in `instance` while the map is
// loaded, for whatever reads the race's numbers.

#include "platform/engine.h"

class MP_Stat : public Component {
 public:
  static inline Ref<MP_Stat> instance;
  MP_Stat() { instance = this; }
  ~MP_Stat() override;
  MP_Stat(const MP_Stat&) = delete;
  MP_Stat& operator=(const MP_Stat&) = delete;
};
