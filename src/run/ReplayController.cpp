/*
 * Records the car as timed pose samples and replays an earlier recording as a chain of short
 * moves. FixedUpdate fills a buffer, SetCheckpoint files it as one segment, and SetRecord(false)
 * saves the segments and passes the finish positions to the league. For playback, Playback starts
 * one move of the marker from sample to sample, and its completion calls MoveComplete, which picks
 * the next pair, bridges to the next segment or stops. Update makes the ghost car follow the
 * marker. Setup has to run first, since it sizes the segment lists and loads the recording.
 */
#include "run/ReplayController.h"

#include "multiplayer/LeagueController.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/vehicle.h"
#include "run/GhostView.h"
#include "run/LevelController.h"

#include <array>

DUSTLINE_COMPONENT(ReplayController)

namespace {

constexpr const char* kMoveName = "Move";
// A 0.25 s period gives a move of 0.25 / 0.9, about 0.28 s.
constexpr float kPace = 0.9f;  // a move lasts a little longer than the period it covers

Vector3 ToVector(const SerializableVector3& v) { return {v.x, v.y, v.z}; }
Quaternion ToQuaternion(const SerializableQuaternion& q) { return {q.x, q.y, q.z, q.w}; }

Transform* PlayerCar() {
  VehicleController* car = VehicleController::current.Get();
  return car != nullptr ? car->transform : nullptr;
}

bool IsRatedRun() { return LeagueController::instance && LeagueController::instance->isRatingGame; }

}  // namespace

// Registered at construction too, so the instance can be found before Awake has run.
ReplayController::ReplayController() { Singleton::Register(instance, this); }

void ReplayController::Awake() { Singleton::Register(instance, this); }

void ReplayController::OnDestroy() {
  if (instance.Get() == this) instance.Reset();
  // The move's callbacks hold this pointer, so the move must not outlive the component.
  Tween::Stop(kMoveName);
}

void ReplayController::Describe(FieldVisitor& f) {
  f("carGhostTemplate", carGhostTemplate);
  f("fileType", fileType);
  f("timeWriteDef", timeWriteDef);
}

int ReplayController::SegmentCount() const {
  LevelController* level = LevelController::instance;
  // Without a level or checkpoint parent there are no segments, and SetCheckpoint then ignores
  // every id.
  if (level == nullptr || !level->parent_Checkpoints) return 0;
  return level->parent_Checkpoints->transform->ChildCount();
}

// --- loading ---

void ReplayController::Setup() {
  // The order matters: loading needs the path, and playback from segment 0 needs the loaded lists.
  RebuildFilePaths();
  InitList();
  LoadData();
  SetupPlayback(0);
}

void ReplayController::RebuildFilePaths() {
  // Only the active scene's own name decides the path, never recorded or league data.
  std::optional<std::string> path = Device::DataFilePath(SceneManager::GetActiveScene().name + fileType);
  // An empty path means no file; LoadFromFile and SaveToFile both test for it.
  filePath = path ? *path : std::string();
  if (!path) Log::Warning("ReplayController: no ghost file for scene '{}'", SceneManager::GetActiveScene().name);
}

void ReplayController::InitList() {
  const int n = SegmentCount();
  // One empty slot per checkpoint, so a checkpoint that is never passed is saved as an empty
  // segment and later ones keep their index.
  listArrPosWrite.assign(static_cast<size_t>(n), {});
  listArrRotWrite.assign(static_cast<size_t>(n), {});
  listPosWrite.clear();
  listRotWrite.clear();
}

ReplayController::SaveData ReplayController::LoadFromFile() {
  Log::Error("LoadFromFile");
  // This reason stays when the path is empty and no read is tried.
  std::string why = "no ghost file path";
  std::optional<SaveData> read;
  if (!filePath.empty()) read = GhostRecording::ReadFile(filePath, SceneManager::GetActiveScene().name, why);
  if (!read) {
    Log::Debug("ReplayController: ghost file not used: {}", why);
    Log::Error("Повтор не найден, так что обходимся без него");
    return SaveData{};
  }
  return *read;
}

ReplayController::SaveData ReplayController::LoadFromLeague() {
  LeagueController* league = LeagueController::instance;
  SaveData none;
  // The fallback carries a name and a period but no segments, which LoadData takes as no ghost.
  none.levelName = league->replayLevelName;
  none.fps = timeWriteDef;
  if (!league->replayLevel) {
    Log::Error("Повтор не был загружен!");
    return none;
  }
  // A record kept under another level would be played and scored on this one.
  const std::string scene = SceneManager::GetActiveScene().name;
  if (league->replayLevelName != scene) {
    Log::Warning("ReplayController: the rival's replay is of '{}', not of '{}'; no ghost", league->replayLevelName,
                 scene);
    return none;
  }
  std::string why;
  std::optional<SaveData> read = GhostRecording::FromLeagueRecord(
      *league->replayLevel, league->replayLevelName, timeWriteDef, static_cast<size_t>(SegmentCount()), why);
  if (!read) {
    Log::Warning("ReplayController: the rival's replay is not used: {}", why);
    return none;
  }
  return *read;
}

void ReplayController::LoadData() {
  saveData = IsRatedRun() ? LoadFromLeague() : LoadFromFile();
  if (saveData.listArr_pos.empty()) {
    Log::Error("Повтор для сцены {} не обнаружен", SceneManager::GetActiveScene().name);
    return;
  }
  // A restart runs Setup again and reuses the ghost car already in the scene.
  if (!carGhost) SpawnGhost();
  timeReadDef = saveData.fps;
  listArrPosRead.clear();
  listArrRotRead.clear();
  for (const auto& segment : saveData.listArr_pos) {
    auto& out = listArrPosRead.emplace_back();
    for (const auto& p : segment) out.push_back(ToVector(p));
  }
  for (const auto& segment : saveData.listArr_rot) {
    auto& out = listArrRotRead.emplace_back();
    for (const auto& q : segment) out.push_back(ToQuaternion(q));
  }
  // A recording without rotations in its first segment cannot be shown. Removing the ghost also
  // keeps SetupPlaybackStartPoint from starting a move.
  if (carGhost && (listArrPosRead.empty() || listArrRotRead.empty() || listArrRotRead.front().empty())) {
    Object::Destroy(carGhost.Get());
    carGhost.Reset();
  }
}

void ReplayController::SpawnGhost() {
  GameObject* ghost = Object::Instantiate(std::string_view(carGhostTemplate));
  if (ghost == nullptr) {
    Log::Error("ReplayController: no ghost car template '{}'", carGhostTemplate);
    return;
  }
  ghost->name = "Ghost";
  carGhost = ghost;
  ghostProjection = GameObject::Create("GhostProjection");
  LeagueController* league = LeagueController::instance;
  if (league != nullptr && league->playerInfoReplay) {
    if (GhostView* view = ghost->GetComponentInChildren<GhostView>(true)) view->Setup(league->playerInfoReplay->DisplayName);
  }
}

// --- recording ---

void ReplayController::SetRecord(bool isStart) {
  if (isStart) {
    isWrite = true;
    // The first sample comes after a full period, not at once. Only the open buffer is dropped
    // here; segments already filed by SetCheckpoint stay.
    timeWrite = timeWriteDef;
    listPosWrite.clear();
    listRotWrite.clear();
    return;
  }
  isWrite = false;
  // Only filed segments are written, so samples taken since the last SetCheckpoint are not part of
  // the save.
  SaveToFile();
  Transform* car = PlayerCar();
  // Emptied first, so a finish without a ghost does not pass on the position from an earlier one.
  finishGhostX.reset();
  if (carGhost) finishGhostX = carGhost->transform->Position().x;
  finishCarX = car != nullptr ? car->Position().x : 0.0f;
  if (LeagueController* league = LeagueController::instance) league->CalculateRating(finishGhostX, *finishCarX);
}

void ReplayController::FixedUpdate() {
  if (!isWrite) return;
  // With a 0.02 s physics step, 0.25 s takes 13 steps to run out and the 14th takes the sample.
  // Samples then lie 0.28 s apart, close to the time one playback move lasts.
  if (timeWrite > 0) {
    timeWrite -= Time::fixedDeltaTime;
    return;
  }
  // Position and rotation are added together, so both lists keep the same length and share an
  // index. Without a car the sample is skipped, but the period still restarts.
  if (Transform* car = PlayerCar()) {
    const Vector3 p = car->Position();
    const Quaternion q = car->Rotation();
    listPosWrite.emplace_back(p.x, p.y, p.z);
    listRotWrite.emplace_back(q.x, q.y, q.z, q.w);
  }
  timeWrite = timeWriteDef;
}

void ReplayController::SetCheckpoint(int idCheckpoint) {
  // Ids count from 1: with 5 segments, id 1 fills slot 0 and id 5 fills slot 4. Ids 0 and 6 return
  // early and the buffer goes on growing.
  const int segment = idCheckpoint - 1;
  if (segment < 0 || segment >= static_cast<int>(listArrPosWrite.size())) return;
  // Passing the same checkpoint again replaces its segment with the newest buffer.
  listArrPosWrite[static_cast<size_t>(segment)] = listPosWrite;
  listArrRotWrite[static_cast<size_t>(segment)] = listRotWrite;
  listPosWrite.clear();
  listRotWrite.clear();
}

void ReplayController::SaveToFile() {
  SaveData record;
  record.levelName = SceneManager::GetActiveScene().name;
  record.fps = timeWriteDef;
  record.listArr_pos = listArrPosWrite;
  record.listArr_rot = listArrRotWrite;
  std::string why = "no ghost file path";
  // A failed write keeps the old ghost; the finish goes on all the same.
  if (filePath.empty() || !record.WriteFile(filePath, why)) Log::Error("ReplayController: ghost not written: {}", why);
  Log::Error("Записали промежутков: {}", record.listArr_pos.size());
  // A rated run also sends the same segments to the league as plain number arrays, 3 per position
  // and 4 per rotation.
  if (IsRatedRun()) {
    Log::Debug("ReplayController: the run's replay goes to the backend");
    std::vector<std::vector<std::array<float, 3>>> positions;
    std::vector<std::vector<std::array<float, 4>>> rotations;
    for (const auto& segment : listArrPosWrite) {
      auto& out = positions.emplace_back();
      for (const auto& p : segment) out.push_back({p.x, p.y, p.z});
    }
    for (const auto& segment : listArrRotWrite) {
      auto& out = rotations.emplace_back();
      for (const auto& q : segment) out.push_back({q.x, q.y, q.z, q.w});
    }
    LeagueController::instance->SaveReplayLevel(record.levelName, timeWriteDef, positions, rotations);
  }
}

// --- playback ---

void ReplayController::SetupPlayback(int idCheckpoint) {
  if (SetupPlaybackStartPoint(idCheckpoint)) {
    if (carGhost) carGhost->transform->SetPosition(pos_Start);
    if (ghostProjection) ghostProjection->transform->SetPosition(pos_Start);
    Playback();
  } else {
    // With no playable segment, a move left from before would go on driving the marker.
    Tween::Stop(kMoveName);
  }
  // Recording restarts whether or not there is a ghost to play.
  SetRecord(true);
}

bool ReplayController::SetupPlaybackStartPoint(int segment) {
  if (segment < 0 || segment >= static_cast<int>(listArrPosRead.size()) || !carGhost) return false;
  idCheckpointRead = segment;
  listPosRead = listArrPosRead[static_cast<size_t>(segment)];
  // A segment without rotations gets an empty list, and MoveProgress then leaves the marker's
  // rotation alone.
  listRotRead = static_cast<size_t>(segment) < listArrRotRead.size() ? listArrRotRead[static_cast<size_t>(segment)]
                                                                      : std::vector<Quaternion>{};
  // One sample gives no pair to move between.
  if (listPosRead.size() < 2) return false;
  readCount = 0;
  pos_Start = listPosRead[0];
  pos_End = listPosRead[1];
  Playback();
  return true;
}

void ReplayController::Playback() {
  k = kPace;
  // A period that is not positive never reaches a file or a league ghost; this guards
  // the divisor all the same.
  const float seconds = timeReadDef > 0 ? timeReadDef / k : 0.25f / kPace;
  // Each completed move calls MoveComplete, which may call Playback again; this chain carries the
  // ghost through the recording.
  Tween::Move(kMoveName, pos_Start, pos_End, seconds)
      .OnUpdate([this](Vector3 v) { MoveProgress(v); })
      .OnComplete([this] { MoveComplete(); })
      .SetOwner(this);
}

void ReplayController::MoveProgress(Vector3 value) {
  GameObject* marker = ghostProjection.Get();
  if (marker == nullptr) return;
  marker->transform->SetPosition(value);
  const size_t next = static_cast<size_t>(readCount) + 1;
  if (next < listRotRead.size() && timeReadDef > 0) {
    // At 60 frames a second and a 0.25 s period, t is 0.0167 / 0.25 * 0.9 = 0.06, so each frame
    // turns the marker 6% of the remaining way.
    const float t = Mathf::Clamp01(Time::deltaTime / timeReadDef * kPace);
    marker->transform->SetRotation(Quaternion::Lerp(marker->transform->Rotation(), listRotRead[next], t));
  }
}

void ReplayController::MoveComplete() {
  const int n = static_cast<int>(listPosRead.size());
  const int c = readCount;
  if (c + 1 < n) {
    pos_Start = listPosRead[static_cast<size_t>(c)];
    pos_End = listPosRead[static_cast<size_t>(c) + 1];
    readCount = c + 1;
    bool segmentGoesOn = true;
    // The flag is still set during the first move of the segment entered by a stitch. That move
    // went from sample 0 to 1, so the next goes from 1 to 2 and readCount becomes 2. A segment of
    // two samples has no such pair and ends here.
    if (isStitch) {
      isStitch = false;
      if (readCount + 1 < n) {
        pos_Start = listPosRead[static_cast<size_t>(readCount)];
        pos_End = listPosRead[static_cast<size_t>(readCount) + 1];
        readCount += 1;
      } else {
        segmentGoesOn = false;  // the stitch reached the segment's last sample
      }
    }
    if (segmentGoesOn) {
      Playback();
      return;
    }
  }
  // The end of the segment.
  const size_t nextSegment = static_cast<size_t>(idCheckpointRead) + 1;
  // The stitch moves the marker from this segment's last sample to the next one's first, so it
  // does not jump between them. When the stitch itself completes, the set flag blocks a second one
  // and the next segment is loaded below.
  if (!isStitch && nextSegment < listArrPosRead.size() && !listArrPosRead[nextSegment].empty() && !listPosRead.empty()) {
    isStitch = true;
    pos_Start = listPosRead.back();
    pos_End = listArrPosRead[nextSegment].front();
    Playback();
    return;
  }
  // Past the last segment, or at one under two samples, this starts no move and the chain ends.
  SetupPlaybackStartPoint(static_cast<int>(nextSegment));
}

void ReplayController::Update() {
  GameObject* ghost = carGhost.Get();
  GameObject* marker = ghostProjection.Get();
  // Written as a negated comparison, so a NaN period is refused along with zero and negative ones.
  if (ghost == nullptr || marker == nullptr || !(timeReadDef > 0)) return;
  // A 0.02 s step and a 0.25 s period give 0.08: each frame closes 8% of the gap, which rounds off
  // the corners between moves. The rotation is copied whole because MoveProgress has already eased
  // it.
  const float t = Mathf::Clamp01(Time::fixedDeltaTime / timeReadDef);
  ghost->transform->SetPosition(Vector3::Lerp(ghost->transform->Position(), marker->transform->Position(), t));
  ghost->transform->SetRotation(marker->transform->Rotation());
}
