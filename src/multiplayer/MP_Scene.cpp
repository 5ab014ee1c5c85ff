/*
 * Collects each lane's mines at start and finds mines and checkpoints by name afterwards. Start
 * must run before BangObj can find the mines it collects. Checkpoints are only searched here.
 */
#include "multiplayer/MP_Scene.h"

#include "multiplayer/MP_Checkpoint.h"

MP_Scene::MP_Scene() { instance = this; }

MP_Scene::~MP_Scene() {
  if (instance.Get() == this) instance = nullptr;
}

void MP_Scene::Describe(FieldVisitor& f) {
  f("respawn_my", respawn_my);
  f("respawn_enemy", respawn_enemy);
  f("Mines_My_Parent", Mines_My_Parent);
  f("Mines_Enemy_Parent", Mines_Enemy_Parent);
  f("finish", finish);
  f("explosion", explosion);
  f("respawn_Driver_My", respawn_Driver_My);
  f("respawn_Driver_Enemy", respawn_Driver_Enemy);
  f("respawn_Driver_Wait", respawn_Driver_Wait);
  f("go_Cam", go_Cam);
  f("go_Cam_Lobby", go_Cam_Lobby);
  f("go_Cam_Wait", go_Cam_Wait);
  f("mp_UI", mp_UI);
}

void MP_Scene::Start() {
  auto collect = [this](Transform* parent, std::vector<Ref<MP_Obj>>& list) {
    if (!parent) return;
    for (int i = 0; i < parent->ChildCount(); ++i) {
      GameObject* child = parent->GetChild(i)->gameObject;
      auto* mine = child->GetComponent<MP_Obj>();
      // A child without the component gets one, so a plain object under the parent works as a
      // mine. The object's name becomes its ID, which lets one ID address the matching mines in
      // both lanes.
      if (!mine) mine = child->AddComponent<MP_Obj>();
      mine->ID = child->name;
      mine->explosion = explosion;
      list.push_back(mine);
    }
  };
  collect(Mines_My_Parent.Get(), Mines_My_List);
  collect(Mines_Enemy_Parent.Get(), Mines_Enemy_List);
}

MP_Checkpoint* MP_Scene::GetCheckpoint(const std::string& id) const {
  for (const auto& c : Checkpoints)
    if (c && c->ID == id) return c.Get();
  return nullptr;
}

void MP_Scene::BangObj(bool isMy, const std::string& objID) {
  // The loop doesn't stop at the first match: mines sharing a name in that lane all go off.
  for (const auto& mine : isMy ? Mines_My_List : Mines_Enemy_List)
    if (mine && mine->ID == objID) mine->Bang();
}

DUSTLINE_COMPONENT(MP_Scene)
