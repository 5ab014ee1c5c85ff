#pragma once
// A second ghost recorder with its own replay document, for scenes that want a
// league ghost of their own: it records the player's car per physics step, hands
// a finished recording to the league service (the document's one owner) and plays
// the record of the active scene back as a ghost car. Nothing in the game calls it;
// a scene drives it through its operations.

#include "platform/engine.h"
#include "platform/math.h"
#include "run/GhostRecording.h"

#include <nlohmann/json.hpp>

#include <array>
#include <string>
#include <vector>

class LeagueReplayController : public Component {
 public:
  static inline Ref<LeagueReplayController> instance;

  LeagueReplayController();
  ~LeagueReplayController() override;
  LeagueReplayController(const LeagueReplayController&) = delete;
  LeagueReplayController& operator=(const LeagueReplayController&) = delete;
  void Describe(FieldVisitor& f) override;
  void Awake() override;
  void FixedUpdate() override;
  void Update() override;

  // --- designer fields ---
  std::string fileDirectory = "Replays/";  // kept for the scene; the file goes to the data directory
  std::string fileType = ".dat";
  std::string carGhostTemplate = "GhostCar";
  float timeWriteDef = 0.25f, timeWrite = 0.25f, timeReadDef = 0.25f, timeRead = 0.25f;
  float maxDistForNext = 0.2f;
  float k = 1;
  float k2 = 1;
  bool isCanLoad = true;

  // --- state ---
  nlohmann::ordered_json replays = nlohmann::ordered_json::object();
  std::string filePath;
  bool isWrite = false;
  std::vector<std::vector<SerializableVector3>> listArrPosWrite;
  std::vector<std::vector<SerializableQuaternion>> listArrRotWrite;
  std::vector<SerializableVector3> listPosWrite;
  std::vector<SerializableQuaternion> listRotWrite;
  std::vector<std::vector<Vector3>> listArrPosRead;
  std::vector<std::vector<Quaternion>> listArrRotRead;
  int segment = 0;     // the segment being played
  int readIndex = 0;   // the sample the projection is moving to
  float moveTime = 0;  // seconds into the current move
  Vector3 moveFrom, moveTo;
  Quaternion rotFrom, rotTo;
  Ref<GameObject> carGhost, ghostProjection;

  // --- operations ---
  void SetupPlayback(int checkpoint);
  void SetCheckpoint(int id);
  void SetRecord(bool flag);
  // Reads the scene's local ghost file (checked) into the playback segments.
  void LoadData();
  // The record of the active scene in `replays`, into the playback segments; false without one.
  bool ReadDocument();
  // Asks once for the rival's file, or the own one without a rival.
  void LoadPlayerReplay();
  void SaveFileLocal();
  void RebuildFilePaths();
  void SaveNewReplay() {}
  void Setup() {}
  void ResetInfo() {}

 private:
  bool loadAsked = false;
  void StartMove();
};
