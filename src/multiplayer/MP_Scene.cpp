#include "multiplayer/MP_Scene.h"

MP_Scene::MP_Scene() { instance = this; }

MP_Scene::~MP_Scene() {
  if (instance.Get() == this) instance = nullptr;
}

void MP_Scene::Describe(FieldVisitor& f) {
  f("respawn_my", respawn_my);
  f("respawn_enemy", respawn_enemy);
}

DUSTLINE_COMPONENT(MP_Scene)
