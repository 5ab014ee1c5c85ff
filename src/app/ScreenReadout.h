#pragma once
// What the screens show, as lines a person reads in a terminal, and the
// naming of objects by their path of names that play scripts use.
//
// The read-out walks every active canvas in drawing order (sorting order, then
// scene and sibling order) and, within it, every active object that shows
// something: a text (its name and text), a filled image (its fill in percent),
// a slider (its value), a toggle (on/off), a dropdown (its choice), an input
// field (its text), a button (its name and [tap] when a finger would get an
// answer, [off] otherwise) and a graphic drawn with another material than its
// own, such as a blurred window background ([its shader and numbers]). Objects
// that show nothing themselves appear only as the headings of what they hold,
// indented by hierarchy:
//
//   LevelUI
//     Result
//       SumDist: 812 m.
//       X2 [tap]
//
// Empty labels and purely decorative objects are left out; nothing carries an
// address or an id, so two runs of one script print the same lines.

#include <string>
#include <vector>

class GameObject;

class ScreenReadout {
 public:
  static std::string Read();
  // The read-out of one branch (the object itself at depth 0).
  static std::string ReadBranch(GameObject* root);
};

// Objects named as a play script names them: the path of names from the
// scene's name down ("menu/Hub/win_Areas/btnPlay"), from a root object down
// ("Hub/win_Areas/btnPlay"), or any tail of it that names one object only
// ("win_Areas/btnPlay", "btnPlay"). Hidden objects are found too.
class ObjectPath {
 public:
  struct Found {
    GameObject* object = nullptr;
    std::string error;  // why nothing was found, with the closest names
  };
  static Found Find(const std::string& path);
  // "menu/Hub/win_Areas" for an object.
  static std::string Of(const GameObject* object);
  // Longest path and deepest path a script may name.
  static constexpr size_t kMaxPathBytes = 1024;
  static constexpr size_t kMaxNames = 64;
};
