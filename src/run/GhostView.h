#pragma once
// The label over a ghost car: the rival's name and a league avatar, hidden until a name
// is given. The name is another player's display name, so it is shown as plain text and
// cut to 25 characters.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <string>

class Image;
class Text;

class GhostView : public Component {
 public:
  static constexpr size_t kMaxNameCharacters = 25;

  // --- designer fields ---
  Ref<Image> icon;
  Ref<Text> playerName;
  bool isSetuped = false;

  void Start() override;
  void Update() override;
  void Describe(FieldVisitor& f) override;

  // Shows the label with that name and a random league avatar.
  void Setup(const std::string& name);
  // The name as shown: control characters dropped, at most 25 characters (UTF-8 kept whole).
  static std::string PlainName(const std::string& name);

 private:
  void Show(bool shown);
};
