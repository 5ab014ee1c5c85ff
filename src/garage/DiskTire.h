#pragma once
// The wheel catalogue of one kind of single-player car (SUVs, or trucks with
// tractors and war cars): the disks and tyres it can unlock. The lengths of the
// two lists are the numbers a car offers; the car catalogue points at one object
// of each kind.

#include "platform/engine.h"

#include <string>
#include <vector>

class DiskTire : public Component {
 public:
  std::vector<std::string> disks;  // model names
  std::vector<std::string> tires;

  void Describe(FieldVisitor& f) override;
};
