#pragma once
// The progress-store key of an unlocked disk or tyre of a car: the car's template
// name + "(Clone)diskOpen" or "(Clone)tireOpen" + the index (index 0 counts as
// owned). The disk and tyre window, the save texts and every prize read these.

#include <string>

namespace WheelUnlockFlag {

inline std::string Disk(const std::string& templateName, int index) {
  return templateName + "(Clone)diskOpen" + std::to_string(index);
}
inline std::string Tire(const std::string& templateName, int index) {
  return templateName + "(Clone)tireOpen" + std::to_string(index);
}

}  // namespace WheelUnlockFlag
