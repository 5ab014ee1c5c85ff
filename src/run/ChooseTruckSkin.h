#pragma once
// The haul truck's skin: its body renderer wears the eighth of its ten
// designer materials.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <string>

class GameObject;

class ChooseTruckSkin : public Component {
 public:
  Ref<GameObject> TruckMesh;
  std::string tMat1, tMat2, tMat3, tMat4, tMat5, tMat6, tMat7, tMat8, tMat9, tMat10;  // material names

  void Update() override;
  void Describe(FieldVisitor& f) override;
};
