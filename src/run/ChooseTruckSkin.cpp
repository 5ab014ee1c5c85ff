/*
 * Puts the material named by tMat8 on the truck's renderer, checking every frame so that a
 * renderer that turns up late is still dressed.
 */
#include "run/ChooseTruckSkin.h"

#include "platform/engine.h"
#include "platform/render.h"

DUSTLINE_COMPONENT(ChooseTruckSkin)

void ChooseTruckSkin::Describe(FieldVisitor& f) {
  f("TruckMesh", TruckMesh);
  f("tMat1", tMat1);
  f("tMat2", tMat2);
  f("tMat3", tMat3);
  f("tMat4", tMat4);
  f("tMat5", tMat5);
  f("tMat6", tMat6);
  f("tMat7", tMat7);
  f("tMat8", tMat8);
  f("tMat9", tMat9);
  f("tMat10", tMat10);
}

void ChooseTruckSkin::Update() {
  Renderer* renderer = TruckMesh ? TruckMesh->GetComponent<Renderer>() : nullptr;
  if (renderer == nullptr || tMat8.empty() || renderer->materialName == tMat8) return;
  // Set once: the frame after, the renderer already wears it.
  renderer->materialName = tMat8;
  // The name is already set, so a copy that fails is not tried again and the old material stays.
  if (auto material = MaterialLibrary::Copy(tMat8)) renderer->sharedMaterial = material;
}
