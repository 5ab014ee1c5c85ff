#pragma once
// The wheel catalogue of one single-player car: the disks and tyres it can
// unlock. The lengths of the two lists are the numbers a car offers.

#include <string>
#include <vector>

class DiskTire {
 public:
  std::vector<std::string> disks;  // model names
  std::vector<std::string> tires;
};
