/*
 * Lays the road block by block and ends the run at a set distance. Start seeds the stream and
 * fixes the origin, and a delayed MakeFirstBlocks puts down three blocks. Update then adds a block
 * whenever the last connect point comes too near the car, and watches the distance to the respawn
 * point until isFinish is set. SetBlock joins a new block to the back of currBlocks, so that list
 * must stay in road order.
 */
#include "run/GenerateController.h"

#include "career/LocationChecker.h"
#include "career/LocationsController.h"
#include "core/stores/ProgressStore.h"
#include "platform/engine.h"
#include "run/CheckpointController.h"
#include "run/GenerateBlock.h"
#include "run/LevelController.h"
#include "run/UI_Controller.h"
#include "run/VehicleRules.h"

#include <climits>

DUSTLINE_COMPONENT(GenerateController)

GenerateController::GenerateController() {
  RegisterMethod("MakeFirstBlocks", [this] { MakeFirstBlocks(); });
  RegisterMethod("Restart", [this] { Restart(); });
  RegisterMethod("Finish", [this] { Finish(); });
}

void GenerateController::Describe(FieldVisitor& f) {
  f("template_Fuel", template_Fuel);
  f("distFinish", distFinish);
  f("templateBlockStart", templateBlockStart);
  f("templateBlockFinish", templateBlockFinish);
  f("templatesBlockRoad", templatesBlockRoad);
  f("seed", seed);
}

void GenerateController::Awake() { Singleton::Register(instance, this); }

void GenerateController::OnDestroy() {
  if (instance.Get() == this) instance.Reset();
}

void GenerateController::Start() {
  if (templatesBlockRoad.empty()) Log::Error("GenerateController: no road templates; only the start and finish blocks");
  SeedBuilderStream(stream, seed);
  LevelController* level = LevelController::instance;
  GameObject* resp = level != nullptr && level->resp ? level->resp.Get() : GameObject::FindWithTag("Respawn");
  const Vector3 r = resp != nullptr ? resp->transform->Position() : Vector3{};
  // A respawn point at (10, 3) starts the road at (-5, 2); SetBlock uses only x and y.
  startPos = r + Vector3{-15, -1, 0};
  Invoke("MakeFirstBlocks", 0.1f);
}

void GenerateController::MakeFirstBlocks() {
  // The three calls leave countBlock at 3. Update raises it before its own call, so the first
  // block it adds has counter 4.
  for (int i = 0; i < 3; ++i) {
    SetBlock(i);
    countBlock += 1;
  }
}

void GenerateController::SetBlock(int i) {
  // Drawn before the template is chosen, so the start and finish blocks ask the stream for a
  // number just as road blocks do.
  const int a = stream.Range(0, static_cast<int>(templatesBlockRoad.size()));
  std::string name;
  int index = a;
  // The finish and start cases come before the empty-list exit, so a scene without road templates
  // still gets both blocks.
  if (countBlock == kFinishCounter) {
    name = templateBlockFinish;
    // FinishMade looks for this -1; the start block is marked -2, and road blocks keep their list
    // index.
    index = -1;
  } else if (countBlock == 0) {
    name = templateBlockStart;
    index = -2;
  } else if (countBlock > kFinishCounter || templatesBlockRoad.empty()) {
    return;
  } else {
    name = templatesBlockRoad[static_cast<size_t>(a)];
  }
  GameObject* copy = Object::Instantiate(name);
  // Both failures return before currBlocks changes, so the next block joins the same predecessor.
  if (copy == nullptr) {
    Log::Error("GenerateController: block template \"{}\" could not be made", name);
    return;
  }
  GenerateBlock* block = copy->GetComponent<GenerateBlock>();
  if (block == nullptr) {
    Log::Error("GenerateController: block template \"{}\" has no GenerateBlock", name);
    Object::Destroy(copy);
    return;
  }
  // Read before the push, after which back() would be the new block itself.
  GenerateBlock* previous = currBlocks.empty() ? nullptr : currBlocks.back().Get();
  currBlocks.push_back(block);
  // MakeFirstBlocks passes 0 for the first block of a build. Later blocks take x and y from the
  // connect point but keep z at 0, so the road does not drift in depth.
  if (i == 0) {
    copy->transform->SetPosition(Vector3{startPos.x, startPos.y, 0});
  } else if (previous != nullptr && !previous->gameObject->IsDestroyed() && previous->connectPoint) {
    const Vector3 c = previous->connectPoint->Position();
    copy->transform->SetPosition(Vector3{c.x, c.y, 0});
  }
  made.push_back({i, countBlock, index, name, copy->transform->Position(), 0});
  if (CheckpointController* tracker = CheckpointController::instance) tracker->Collect();
}

void GenerateController::Update() {
  VehicleRules* car = VehicleRules::instance;
  if (car == nullptr) return;
  const Vector3 carPos = car->transform->Position();
  GenerateBlock* last = currBlocks.empty() ? nullptr : currBlocks.back().Get();
  if (last != nullptr && !last->gameObject->IsDestroyed()) {
    if (!last->connectPoint) {
      if (!growthLogged) Log::Error("GenerateController: block {} has no connect point; the road ends", last->gameObject->name);
      // Reached every frame while the last block lacks the point, so the flag limits the message
      // to one per build.
      growthLogged = true;
    } else if (last->connectPoint->Position().x < carPos.x + kAhead) {
      // With the car at x 500 a connect point at 690 is below 700 and a block is added, at most
      // one per frame.
      countBlock += 1;
      SetBlock(countBlock);
    }
  }
  if (!isFinish) {
    LevelController* level = LevelController::instance;
    GameObject* resp = level != nullptr ? level->resp.Get() : nullptr;
    if (resp != nullptr && Vector3::Distance(carPos, resp->transform->Position()) >= distFinish) Finish();
  }
}

void GenerateController::Finish() {
  LevelController* level = LevelController::instance;
  // An attempt that has already ended (a crash, an empty tank) is not finished
  // again: it would earn the no-crash task and end the attempt twice.
  if (level != nullptr && level->IsRunEnded()) {
    Log::Debug("GenerateController: the attempt has already ended; no finish");
    return;
  }
  // Set before the run is ended, so Update does not call Finish again.
  isFinish = true;
  if (level != nullptr && level->countCrash == 0) {
    Log::Debug("EndNoCrash");
    const std::string key = SceneManager::GetActiveScene().name + "EndTaskprogress";
    // Widened to 64 bits so that a stored INT_MAX stays there instead of overflowing.
    const int64_t next = static_cast<int64_t>(ProgressStore::GetInt(key, 0)) + 1;
    ProgressStore::SetInt(key, next > INT_MAX ? INT_MAX : static_cast<int>(next));
    ProgressStore::Save();
  }
  if (UI_Controller* ui = UI_Controller::instance) {
    ui->EndFuel(true, RunEnd::Distance);
    ui->SetWhyEnd("finish");
  } else if (level != nullptr && level->TryEndRun(RunEnd::Distance)) {
    level->EndFuel(true);
  }
  if (level != nullptr) level->whyEnd = "finish";
  LocationsController* locations = LocationsController::instance;
  if (locations != nullptr && locations->locationCurr && LocationChecker::instance != nullptr) {
    LocationChecker::instance->FinishGame();
  }
}

void GenerateController::Restart() {
  for (auto& block : currBlocks) {
    if (!block) continue;
    // The cans are not children of the block, so they are removed first; destroying the block
    // alone would leave them on the road.
    block->Restart();
    Object::Destroy(block->gameObject);
  }
  currBlocks.clear();
  made.clear();
  countBlock = 0;
  growthLogged = false;
  // The stream is not seeded again, so the new road goes on with later draws instead of replaying
  // the first ones.
  MakeFirstBlocks();
}

std::string GenerateController::GetGenerateObj(PointType pointType) const {
  // An empty name makes GeneratePoint put nothing down.
  return pointType == PointType::Fuel ? template_Fuel : std::string();
}

void GenerateController::CanPut(GameObject* can) { cansPut.push_back(can); }

int GenerateController::StandingBlocks() const {
  int n = 0;
  // Blocks that removed themselves keep their entry in currBlocks, so its size alone would count
  // too many.
  for (const auto& block : currBlocks) {
    if (block && !block->gameObject->IsDestroyed()) ++n;
  }
  return n;
}

bool GenerateController::FinishMade() const {
  for (const MadeBlock& b : made) {
    if (b.templateIndex == -1) return true;
  }
  return false;
}

int GenerateController::CansPickedUp() const {
  // A can taken by the car hides itself.
  int n = 0;
  for (const auto& can : cansPut) {
    if (can && !can->ActiveSelf()) ++n;
  }
  return n;
}
