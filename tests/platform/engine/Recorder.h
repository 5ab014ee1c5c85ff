#pragma once
// A component that writes down every lifecycle call it gets, so tests can
// check the order across objects, frames and scene loads.

#include "platform/engine.h"
#include "platform/engine/Schedulers.h"

#include <string>
#include <vector>

class Recorder : public Component {
 public:
  // The shared record of every Recorder: "label:Call".
  static std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
  }
  static std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(Log());
    return out;
  }

  std::string label;  // the object's name when empty
  Ref<GameObject> target;
  void Describe(FieldVisitor& f) override {
    f("label", label);
    f("target", target);
  }

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* call) { Log().push_back((label.empty() ? gameObject->name : label) + ":" + call); }
};

// Keeps only the entries of `log` that contain `part`.
inline std::vector<std::string> Only(const std::vector<std::string>& log, const std::string& part) {
  std::vector<std::string> out;
  for (const auto& s : log)
    if (s.find(part) != std::string::npos) out.push_back(s);
  return out;
}

// Adds a Recorder to a new object named `label`.
inline Recorder* MakeRecorder(const std::string& label, Transform* parent = nullptr) {
  return GameObject::Create(label, parent)->AddComponent<Recorder>();
}
