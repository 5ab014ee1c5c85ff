/*
 * Samples the player's car into segments, one per checkpoint, and moves a ghost car along segments
 * read back. Recording runs from SetRecord(true) through FixedUpdate, which fills the open
 * segment; SetCheckpoint closes it into the write lists, and SetRecord(false) passes those to the
 * league and copies the stored record into replays. Playback uses separate read lists, filled by
 * ReadDocument from replays or by LoadData from a local file. SetupPlayback places the ghost, then
 * Update and StartMove walk it from sample to sample. Awake has to run first, because Update
 * divides by timeReadDef.
 */
#include "multiplayer/LeagueReplayController.h"

#include "core/CheckInternet.h"
#include "multiplayer/LeagueController.h"
#include "multiplayer/LeagueReplayDocument.h"
#include "platform/device.h"
#include "platform/log.h"

#include <cmath>

LeagueReplayController::LeagueReplayController() { instance = this; }

// The pointer is cleared only when it still names this object, so destroying an older controller
// leaves a newer one registered.
LeagueReplayController::~LeagueReplayController() {
  if (instance.Get() == this) instance = nullptr;
}

void LeagueReplayController::Describe(FieldVisitor& f) {
  f("fileDirectory", fileDirectory);
  f("fileType", fileType);
  f("carGhostTemplate", carGhostTemplate);
  f("timeWriteDef", timeWriteDef);
  f("timeReadDef", timeReadDef);
  f("maxDistForNext", maxDistForNext);
  f("k", k);
  f("k2", k2);
  f("isCanLoad", isCanLoad);
}

void LeagueReplayController::Awake() {
  if (!std::isfinite(k2) || k2 <= 0) {
    Log::Error("LeagueReplayController: k2 {} is no closing factor; 1 is used", k2);
    k2 = 1;
  }
  // Both intervals must be finite and above zero: Update divides by timeReadDef, and FixedUpdate
  // adds timeWriteDef to get its countdown back above zero.
  if (!std::isfinite(timeReadDef) || timeReadDef <= 0) timeReadDef = 0.25f;
  if (!std::isfinite(timeWriteDef) || timeWriteDef <= 0) timeWriteDef = 0.25f;
  timeWrite = timeWriteDef;
  timeRead = timeReadDef;
}

// The path follows the active scene, so it is rebuilt before each load or save. An empty filePath
// means the device gave none, and both callers then leave the disk alone.
void LeagueReplayController::RebuildFilePaths() {
  const auto path = Device::DataFilePath(SceneManager::GetActiveScene().name + fileType);
  filePath = path.value_or("");
}

void LeagueReplayController::SetRecord(bool flag) {
  Log::Debug("ReplayController SetRecord {}", flag ? "True" : "False");
  if (flag) {
    isWrite = true;
    listPosWrite.clear();
    listRotWrite.clear();
    // A zero countdown makes the next physics step that finds a car take the first sample at once,
    // not one interval later.
    timeWrite = 0;
    return;
  }
  // Closing the open segment comes before the online and league checks, so a recording that is not
  // uploaded still stands complete in the write lists, where SaveFileLocal can take it. With two
  // segments already closed, the id passed is 3, which appends at index 2.
  isWrite = false;
  // The segment being driven ends with the recording.
  if (!listPosWrite.empty()) SetCheckpoint(static_cast<int>(listArrPosWrite.size()) + 1);
  const bool online = CheckInternet::instance != nullptr && CheckInternet::instance->internet();
  if (!online) {
    Log::Error("LeagueReplayController: offline; the recording of {} is not kept", SceneManager::GetActiveScene().name);
    return;
  }
  LeagueController* league = LeagueController::instance;
  if (league == nullptr) {
    Log::Debug("LeagueReplayController: no league service to keep the recording");
    return;
  }
  // The league's document holds every level of the player: only it may upload it.
  std::vector<std::vector<std::array<float, 3>>> positions;
  std::vector<std::vector<std::array<float, 4>>> rotations;
  // The league takes plain arrays: x, y, z for a position and x, y, z, w for a rotation. The outer
  // lists keep one entry per segment, even an empty one, so segment numbers stay aligned.
  for (size_t i = 0; i < listArrPosWrite.size(); ++i) {
    positions.emplace_back();
    rotations.emplace_back();
    for (const auto& p : listArrPosWrite[i]) positions.back().push_back({p.x, p.y, p.z});
    if (i < listArrRotWrite.size())
      for (const auto& q : listArrRotWrite[i]) rotations.back().push_back({q.x, q.y, q.z, q.w});
  }
  const std::string scene = SceneManager::GetActiveScene().name;
  league->SaveReplayLevel(scene, timeWriteDef, positions, rotations);
  // The record is taken back from the league's own document, so ReadDocument can play this run
  // without a download.
  if (league->replaysFileDataMy.is_object() && league->replaysFileDataMy.contains(scene))
    replays[scene] = league->replaysFileDataMy[scene];
}

// Ids count from 1 and the lists from 0: id 3 goes to index 2, and if only one segment existed,
// index 1 is created empty. Calling again with the same id replaces that segment. The open lists
// are emptied afterwards, so the next sample starts a new segment.
void LeagueReplayController::SetCheckpoint(int id) {
  if (id < 1) return;
  const size_t index = static_cast<size_t>(id - 1);
  if (listArrPosWrite.size() <= index) {
    listArrPosWrite.resize(index + 1);
    listArrRotWrite.resize(index + 1);
  }
  listArrPosWrite[index] = listPosWrite;
  listArrRotWrite[index] = listRotWrite;
  listPosWrite.clear();
  listRotWrite.clear();
}

void LeagueReplayController::FixedUpdate() {
  if (!isWrite) return;
  GameObject* car = GameObject::FindWithTag("Player");
  if (car == nullptr) return;  // samples only while the player's car exists
  timeWrite -= Time::fixedDeltaTime;
  if (timeWrite > 0) return;
  // Adding the interval, instead of assigning it, carries the overshoot on, so the average spacing
  // stays true. With steps of 0.02 and an interval of 0.25, a sample taken at -0.02 leaves 0.23;
  // twelve steps later the countdown is -0.01 and the next sample is taken.
  timeWrite += timeWriteDef;
  const Vector3 p = car->transform->Position();
  const Quaternion q = car->transform->Rotation();
  listPosWrite.emplace_back(p.x, p.y, p.z);
  listRotWrite.emplace_back(q.x, q.y, q.z, q.w);
}

// The old playback segments are cleared only after the record has been read, so a failure leaves
// them as they were. When replays has no entry for the scene, the logged reason is empty.
bool LeagueReplayController::ReadDocument() {
  const std::string scene = SceneManager::GetActiveScene().name;
  const auto it = replays.find(scene);
  std::string why;
  std::optional<GhostRecording> read;
  if (it != replays.end())
    read = GhostRecording::FromLeagueRecord(*it, scene, timeReadDef, GhostRecording::kMaxSegments, why);
  if (!read) {
    Log::Info("LeagueReplayController: no replay for {} {}", scene, why);
    return false;
  }
  listArrPosRead.clear();
  listArrRotRead.clear();
  for (size_t i = 0; i < read->listArr_pos.size(); ++i) {
    listArrPosRead.emplace_back();
    listArrRotRead.emplace_back();
    for (const auto& p : read->listArr_pos[i]) listArrPosRead.back().push_back({p.x, p.y, p.z});
    for (const auto& q : read->listArr_rot[i]) listArrRotRead.back().push_back({q.x, q.y, q.z, q.w});
  }
  return true;
}

// Fills the same read lists as ReadDocument. Once they hold segments, SetupPlayback plays them and
// does not look into replays.
void LeagueReplayController::LoadData() {
  RebuildFilePaths();
  std::string why;
  const std::optional<GhostRecording> read =
      filePath.empty() ? std::nullopt : GhostRecording::ReadFile(filePath, SceneManager::GetActiveScene().name, why);
  if (!read || read->listArr_pos.empty()) {
    Log::Info("LeagueReplayController: no replay file for {} {}", SceneManager::GetActiveScene().name, why);
    return;
  }
  listArrPosRead.clear();
  listArrRotRead.clear();
  for (size_t i = 0; i < read->listArr_pos.size(); ++i) {
    listArrPosRead.emplace_back();
    listArrRotRead.emplace_back();
    for (const auto& p : read->listArr_pos[i]) listArrPosRead.back().push_back({p.x, p.y, p.z});
    for (const auto& q : read->listArr_rot[i]) listArrRotRead.back().push_back({q.x, q.y, q.z, q.w});
  }
}

// Writes closed segments only; samples still in the open lists are left out until SetCheckpoint or
// SetRecord(false) moves them over.
void LeagueReplayController::SaveFileLocal() {
  RebuildFilePaths();
  if (filePath.empty()) return;
  GhostRecording record;
  record.levelName = SceneManager::GetActiveScene().name;
  // The field named fps receives the seconds between samples: 0.25 means four samples a second.
  record.fps = timeWriteDef;
  record.listArr_pos = listArrPosWrite;
  record.listArr_rot = listArrRotWrite;
  std::string why;
  if (!record.WriteFile(filePath, why)) Log::Error("LeagueReplayController: {} not written: {}", filePath, why);
}

void LeagueReplayController::LoadPlayerReplay() {
  if (!isCanLoad || loadAsked) return;
  loadAsked = true;
  LeagueController* league = LeagueController::instance;
  if (league == nullptr) return;
  const std::string id = league->playerInfoReplay ? league->playerInfoReplay->playerId : league->MyPlayerId();
  if (id.empty()) return;
  if (league->loadPlayer) league->loadPlayer(id);
  else Log::Debug("LeagueReplayController: asks for the replays of {} through the league", id);
}

// Unlike the ids of SetCheckpoint, this number counts from 0: SetupPlayback(0) plays what
// SetCheckpoint(1) stored. A negative number plays the first segment.
void LeagueReplayController::SetupPlayback(int checkpoint) {
  if (listArrPosRead.empty() && !ReadDocument()) return;
  // The ghost and its projection are created together and reused by later calls, which only move
  // them to the new start.
  if (!carGhost) {
    GameObject* ghost = Object::Instantiate(std::string_view(carGhostTemplate));
    if (ghost == nullptr) {
      Log::Error("LeagueReplayController: no ghost car template '{}'", carGhostTemplate);
      return;
    }
    carGhost = ghost;
    ghostProjection = GameObject::Create("LeagueGhostProjection");
  }
  segment = std::max(0, checkpoint);
  readIndex = 0;
  if (static_cast<size_t>(segment) >= listArrPosRead.size() || listArrPosRead[static_cast<size_t>(segment)].empty()) return;
  const Vector3 start = listArrPosRead[static_cast<size_t>(segment)][0];
  const Quaternion rot = listArrRotRead[static_cast<size_t>(segment)][0];
  carGhost->transform->SetPosition(start);
  carGhost->transform->SetRotation(rot);
  ghostProjection->transform->SetPosition(start);
  ghostProjection->transform->SetRotation(rot);
  StartMove();
}

// Sets up the move from sample readIndex to the one after it. The segment must be in range, with
// as many rotations as positions. Five samples make four moves, for readIndex 0 to 3; at 4 there
// is no following sample and the next segment begins. A segment with a single sample has no move
// and is passed over by the recursion.
void LeagueReplayController::StartMove() {
  const auto& positions = listArrPosRead[static_cast<size_t>(segment)];
  const auto& rotations = listArrRotRead[static_cast<size_t>(segment)];
  if (static_cast<size_t>(readIndex + 1) >= positions.size()) {
    // The segment ran out: the next one, when there is one with samples.
    ++segment;
    readIndex = 0;
    if (static_cast<size_t>(segment) >= listArrPosRead.size() || listArrPosRead[static_cast<size_t>(segment)].empty()) {
      // A segment number equal to the list size marks the end of playback: Update returns early on
      // it. An empty segment ends playback too, even if later ones hold samples.
      segment = static_cast<int>(listArrPosRead.size());
      return;
    }
    StartMove();
    return;
  }
  moveFrom = positions[static_cast<size_t>(readIndex)];
  moveTo = positions[static_cast<size_t>(readIndex + 1)];
  rotFrom = rotations[static_cast<size_t>(readIndex)];
  rotTo = rotations[static_cast<size_t>(readIndex + 1)];
  moveTime = 0;
}

// The projection runs exactly along the samples, and the visible car chases it, which rounds off
// the corners between moves.
void LeagueReplayController::Update() {
  if (!carGhost || !ghostProjection || static_cast<size_t>(segment) >= listArrPosRead.size()) return;
  const float dt = Time::deltaTime;
  // One move lasts timeReadDef, unscaled by the car's speed.
  moveTime += dt;
  const float t = Mathf::Clamp01(moveTime / timeReadDef);
  ghostProjection->transform->SetPosition(Vector3::Lerp(moveFrom, moveTo, t));
  // The blend starts from the current rotation, not from the move's first one, so each frame
  // closes a share of the remaining turn. With a frame of 0.05, an interval of 0.25 and k at 1,
  // that share is 0.2.
  const Quaternion blended =
      Quaternion::Slerp(ghostProjection->transform->Rotation(), rotTo, Mathf::Clamp01(dt / timeReadDef * k));
  ghostProjection->transform->SetRotation(blended);
  // The same kind of share, scaled by k2, closes the car's distance to the projection. A larger k2
  // follows more tightly, and from a share of 1 the car sits on the projection.
  carGhost->transform->SetPosition(Vector3::Lerp(carGhost->transform->Position(), ghostProjection->transform->Position(),
                                                 Mathf::Clamp01(dt / timeReadDef * k2)));
  carGhost->transform->SetRotation(ghostProjection->transform->Rotation());
  if (moveTime >= timeReadDef) {
    ++readIndex;
    StartMove();
  }
}

DUSTLINE_COMPONENT(LeagueReplayController)
