#pragma once
// The result screen as the player reads it, as lines of text: why the run
// ended, its distance and the record, the reward and experience with the
// finish bonus, the offers on screen, the three best tricks, the quest panel
// and the medals window. It reads only what the screen shows.

#include <string>

class UI_Controller;

class ResultScreenText {
 public:
  static std::string Read(const UI_Controller& ui);
};
