#pragma once
// The race controller of a one-against-one race: the race state, the start
// countdown and the flags that change how long the master waits for a second
// player. Registered in `instance` in race scenes and after a race was started.

#include "platform/engine.h"

#include <string>

class MP_Car;

class MP_Controller : public Component {
 public:
  // The race states, stored and sent as their numbers.
  enum class MP_State : int { Connect = 0, WaitPlayer = 1, StartTimer = 2, Game = 3, GameOver = 4 };

  static inline Ref<MP_Controller> instance;
  // Set by the multiplayer unlock tutorial and never cleared while the app runs:
  // the master waits 2 s instead of 10 s for a second player before adding a bot.
  static bool isTutor;

  MP_Controller();
  ~MP_Controller() override;
  // A later copy destroys its object; the first one survives scene loads.
  void Awake() override;
  MP_Controller(const MP_Controller&) = delete;
  MP_Controller& operator=(const MP_Controller&) = delete;

  MP_State state = MP_State::Connect;
  float startTimer_curr = 0;  // seconds left of the start countdown
  bool isFriend = false;      // a named room: the master waits 600 s
  float timerSpawnBot_max = 30;  // set before each join; replaced when the map scene loads
  bool destroyed = false;

  // Seconds the master waits for a second player before it adds a bot.
  float WaitForPlayerSeconds() const;

  // The room is entered and its map is the active scene: the race begins to wait
  // for the second player. Logged only until the race's states are built.
  void OnConnectedAndReady();

  // The opponent's nickname shown over the bot's car; set by SpawnBot.
  std::string botName;

  // Places the player's race car at the scene's respawn point (when the scene
  // has one) and binds the camera rig to it. Nothing without a car.
  void SpawnMyCar(GameObject* car);
  // Places `bot` in the opponent's lane (when the scene has one), makes it the
  // race's bot car of `carName` and gives it a random nickname.
  // Returns the nickname ("" without a car).
  std::string SpawnBot(MP_Car* bot, const std::string& carName);
};
