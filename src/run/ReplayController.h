#pragma once
// The ghost of a level scene: records the player car's pose while it drives, one segment
// per checkpoint, writes the recording to the scene's ghost file at a finish, and plays
// the recording that was there when the level started (or, in a rated league run, the
// rival's run) back as a ghost car beside the player. The run controller starts it, the
// checkpoints feed it and the rewarded-advert service restarts its playback.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math.h"
#include "run/GhostRecording.h"

#include <optional>
#include <string>
#include <vector>

class GameObject;

class ReplayController : public Component {
 public:
  using SerializableVector3 = ::SerializableVector3;
  using SerializableQuaternion = ::SerializableQuaternion;
  using SaveData = GhostRecording;

  static inline Ref<ReplayController> instance;

  // --- designer fields ---
  std::string carGhostTemplate = "GhostCar";  // the ghost car's template (it carries a GhostView)
  std::string fileType = ".dat";
  float timeWriteDef = 0.25f;  // seconds between samples

  // --- state ---
  Ref<GameObject> carGhost;
  Ref<GameObject> ghostProjection;  // the marker the moves drive; the ghost car chases it
  std::string filePath;
  bool isWrite = false;
  float timeWrite = 0.25f;
  float timeReadDef = 0.25f;
  std::vector<std::vector<SerializableVector3>> listArrPosWrite;
  std::vector<std::vector<SerializableQuaternion>> listArrRotWrite;
  std::vector<SerializableVector3> listPosWrite;  // the buffer since the segment began
  std::vector<SerializableQuaternion> listRotWrite;
  std::vector<std::vector<Vector3>> listArrPosRead;
  std::vector<std::vector<Quaternion>> listArrRotRead;
  std::vector<Vector3> listPosRead;  // the segment being played
  std::vector<Quaternion> listRotRead;
  int idCheckpointRead = 0;
  int readCount = 0;
  Vector3 pos_Start, pos_End;
  bool isStitch = false;
  float k = 1;
  SaveData saveData;
  // Where the ghost and the car stood at the last finish (none before one).
  std::optional<float> finishGhostX, finishCarX;

  ReplayController();
  void Awake() override;
  void OnDestroy() override;
  void FixedUpdate() override;
  void Update() override;
  void Describe(FieldVisitor& f) override;

  // --- what the run, the checkpoints and the adverts call ---
  // At the level's start and at a restart: the file path, the recording, playback from
  // segment 0 and a new recording buffer.
  void Setup();
  // Playback restarts at segment `idCheckpoint`; a new recording buffer starts.
  void SetupPlayback(int idCheckpoint);
  // The buffer becomes segment `idCheckpoint` - 1 (ids outside 1..N are ignored).
  void SetCheckpoint(int idCheckpoint);
  // true: a new recording buffer; false (the finish): recording off, save, score.
  void SetRecord(bool isStart);

  // --- steps ---
  void RebuildFilePaths();
  void LoadData();
  void InitList();
  SaveData LoadFromFile();
  SaveData LoadFromLeague();
  void SpawnGhost();
  // False when no move started (no ghost, a missing segment or one under two samples).
  bool SetupPlaybackStartPoint(int segment);
  void Playback();
  void SaveToFile();
  // Number of segments: the checkpoints under the run controller's checkpoint parent.
  int SegmentCount() const;

 private:
  void MoveProgress(Vector3 value);
  void MoveComplete();
};
