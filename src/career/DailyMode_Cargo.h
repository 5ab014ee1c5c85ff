#pragma once
// The Cargo mode: bring the truck's load to the finish; losing every piece ends the run.

#include "platform/engine.h"

#include <vector>

class Cargo;

class DailyMode_Cargo : public Component {
 public:
  static inline Ref<DailyMode_Cargo> instance;

  // --- designer fields ---
  Ref<GameObject> objs;

  // --- state ---
  std::vector<Ref<Cargo>> cargos;  // the pieces still on board
  int cargosMax = 0;
  bool isInit = false;

  void Awake() override;
  void Describe(FieldVisitor& f) override;
  // Switched on 2 s after play.
  void Setup();
  // The run's result, the run won or lost.
  int Finish(bool win);
  void Update() override;
  void Register(Cargo* piece);
  void Unregister(Cargo* piece);
};
