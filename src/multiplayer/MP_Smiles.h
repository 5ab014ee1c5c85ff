#pragma once
// The emojis mounted on a race car, named by emoji id ("1"-"5"): one shows for
// 3 s when its car sends it, and the race screen shows it beside that car's bar.

#include "platform/engine.h"

#include <string>
#include <vector>

class EmojiData;
class Renderer;

class MP_Smiles : public Component {
 public:
  std::vector<Ref<Renderer>> smiles;

  MP_Smiles();
  void Describe(FieldVisitor& f) override;
  void Start() override;
  // The set's pictures on the car's emojis, paired up to the shorter of the two (logged).
  void Setup(const EmojiData& set);
  // Shows the emoji `smileID` for 3 s (a new one replaces it); `isOur` for the player's own car.
  void ViewSmile(const std::string& smileID, bool isOur);
  void HideAll();
};
