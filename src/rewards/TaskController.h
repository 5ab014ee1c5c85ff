#pragma once
// The hub's daily task window: a few slots, each holding one of ten task kinds
// with a goal rolled each device day, a progress count the runs and the garage
// raise, and a reward in single-player money or experience. A complete task is
// claimed once; a claimed slot can take a new task for an advert, four times a
// day. The state lives only in the progress store, on the device's calendar.

#include "platform/engine.h"

#include <string>
#include <vector>

class Image;
class Text;

// One task kind (designer data).
struct Task_ {
  std::string Desc = "Описание задания";  // localisation key of the description
  int minGoal = 50;
  int maxGoal = 100;  // excluded
  int typeReward = 1;  // 0 single-player money, 1 single-player experience
  int baseReward = 100;
  std::string name;    // key prefix of the kind's counters
  void Describe(FieldVisitor& f);
};

// One slot of the window.
class TaskUIController : public Component {
 public:
  void Describe(FieldVisitor& f) override;
  Ref<Text> desc, progressText, reward;
  Ref<Image> progress;  // filled 0..1
  std::vector<Ref<GameObject>> imgReward;  // 0 money, 1 experience
  Ref<GameObject> getedReward, getReward, rewardNoReady, getNewTask;
};

class TaskController : public Component {
 public:
  static inline Ref<TaskController> instance;
  static constexpr int kKinds = 10;

  TaskController();
  ~TaskController() override;
  TaskController(const TaskController&) = delete;
  TaskController& operator=(const TaskController&) = delete;
  void Describe(FieldVisitor& f) override;
  // Registers, re-rolls on a new device day, then UpdateState.
  void Start() override;
  void OnDestroy() override;

  std::vector<Ref<TaskUIController>> taskItem;
  std::vector<Task_> taskList;
  Ref<GameObject> avatarTask;
  bool canGetReward = false;
  int updTask = 0;

  // The daily re-roll: new goals and rewards, progress to 0, the slots dealt anew.
  void SetTask();
  void UpdateState();
  // Claims slot `slot` when its task is complete and not yet claimed.
  void GetReward(int slot);
  // Asks for an advert that replaces the task of slot `slot`.
  void Click_UpdateTask(int slot);
  // The advert paid: slot `updTask` gets a kind no slot shows.
  void UpdateTask();

  // The kind index stored for slot `slot`.
  static int StoredKind(int slot);

 private:
  // The fill of kind `kind` today: progress ÷ goal, 1 for a goal of 0 or less.
  float Fill(const Task_& kind) const;
  void Roll(const Task_& kind);
  // Mends goal ranges that cannot roll; false when the kinds cannot fill the slots.
  bool CheckKinds();
  // Every shown slot holds a kind of the list, no kind twice.
  bool SlotsValid() const;
};

// The hub's badge that a task reward is waiting.
class StatusTasks : public Component {
 public:
  void Describe(FieldVisitor& f) override;
  void OnEnable() override;
  Ref<GameObject> canGetReward;
  int i = 0;
};
