#pragma once
// The race map's registry: the two lanes' start spots, the finish, the mines
// and checkpoints of both lanes (equally named), the driver figures' spots and
// the cameras. Registered in `instance` while a race scene is loaded.

#include "platform/engine.h"

#include <string>
#include <vector>

class MP_Checkpoint;
class MP_Obj;

class MP_Scene : public Component {
 public:
  static inline Ref<MP_Scene> instance;

  // --- designer fields ---
  Ref<Transform> respawn_my;     // where the player's race car is placed
  Ref<Transform> respawn_enemy;  // the opponent's (or bot's) lane
  Ref<Transform> Mines_My_Parent;     // children: the own lane's mines
  Ref<Transform> Mines_Enemy_Parent;  // the same mines, equally named, in the other lane
  Ref<Transform> finish;              // the finish line, midway between the lanes
  std::string explosion = "Explosion";  // the mine explosion template
  std::vector<Ref<MP_Obj>> Mines_My_List, Mines_Enemy_List;
  std::vector<Ref<MP_Checkpoint>> Checkpoints;  // in the order they started
  Ref<Transform> respawn_Driver_My, respawn_Driver_Enemy, respawn_Driver_Wait;  // the figures' spots
  Ref<GameObject> go_Cam, go_Cam_Lobby, go_Cam_Wait;  // race, lobby and waiting cameras
  Ref<GameObject> mp_UI;  // the race screen

  void Start() override;
  // The first checkpoint named `id`; null when the map lacks it.
  MP_Checkpoint* GetCheckpoint(const std::string& id) const;
  // Blows up the mines named `objID` of the own lane (isMy) or the other.
  void BangObj(bool isMy, const std::string& objID);

  MP_Scene();
  ~MP_Scene() override;
  MP_Scene(const MP_Scene&) = delete;
  MP_Scene& operator=(const MP_Scene&) = delete;

  void Describe(FieldVisitor& f) override;
};
