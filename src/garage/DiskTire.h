#pragma once
// The disks and tyres of one kind of single-player wheel. On the wheel templates
// (Wheel_SUV, Wheel_Truck) it also switches the model children: showing model i
// activates the child named by entry i and hides the other listed children. The
// boot copies (DiskTire, DiskTireTrucks) are the catalogues the save texts and
// the prizes count by; their lists match the wheel templates of the same kind.

#include "platform/engine.h"

#include <functional>
#include <string>
#include <vector>

class DiskTire : public Component {
 public:
  // --- designer fields ---
  std::vector<std::string> disks;  // model names (may be empty)
  std::vector<std::string> tires;
  std::vector<std::string> iconsDisks;  // one sprite per model
  std::vector<std::string> iconsTires;

  void Describe(FieldVisitor& f) override;
  // A list of icons shorter than its models is a load error (the missing ones read "").
  void CheckContent(const std::function<void(const std::string&)>& report) override;

  // --- the models ---
  // Index outside the list: logged, nothing changes.
  void ShowDisk(int index);
  void ShowTire(int index);
  // The icon of a model; "" when the template has none for it.
  std::string IconDisk(int index) const;
  std::string IconTire(int index) const;

 private:
  void Show(const std::vector<std::string>& models, int index, const char* kind);
};
