#pragma once
// The race controller of a one-against-one race: the race state, the bot wait,
// the start countdown, the time limit and the grace after the opponent's
// finish, and who won. A persistent singleton: the first instance registers in
// `instance` and survives scene loads; a later copy destroys its own object.
// The master client decides the start; each client decides its own end.

#include "platform/engine.h"
#include "platform/rooms.h"

#include <string>

class MP_Car;
class MP_Connect;
class MP_Events;

class MP_Controller : public Component, public RoomsListener {
 public:
  // The race states, stored and sent as their numbers.
  enum class MP_State : int { Connect = 0, WaitPlayer = 1, StartTimer = 2, Game = 3, GameOver = 4 };

  static inline Ref<MP_Controller> instance;

  MP_Controller();
  ~MP_Controller() override;
  MP_Controller(const MP_Controller&) = delete;
  MP_Controller& operator=(const MP_Controller&) = delete;
  void Describe(FieldVisitor& f) override;
  // A later copy destroys its object; the first one survives scene loads.
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // --- fields, in the race's order ---
  float timerMaxForEndGame = 300;  // seconds left of the race's limit in Game
  Ref<MP_Connect> mp_Connect;
  Ref<MP_Events> mp_Events;
  MP_State state = MP_State::Connect;
  bool isForce_StartMP = false;
  bool isGoToNewRace = false;
  bool isDontWaitBot = false;
  bool isDontWaitStart = false;
  std::string car;  // display name of the car to race; "" = the current multiplayer car
  Ref<GameObject> car_my;
  Ref<MP_Car> car_my_mp;
  int car_my_viewID = 0;
  Ref<GameObject> car_enemy;
  Ref<MP_Car> car_enemy_mp;
  Ref<GameObject> car_my_Wait;  // the master's local showroom copy while it waits
  Ref<MP_Car> car_my_mp_Wait;
  bool isTimerSpawnBot = false;
  float timerSpawnBot_curr = 0;
  float timerSpawnBot_max = 30;  // set before each join; replaced when the map scene loads
  bool isStartTimer = false;
  float startTimer_curr = 0;  // seconds left of the start countdown
  float startTimer_max = 10;
  bool isFinishTimer = false;
  float finishTimer_curr = 0;
  float finishTimer_max = 20;
  bool isWin = true;
  int reward_Money_Loose = 500;
  int reward_Gold_Loose = 10;
  int reward_Money_Win = 1000;
  int reward_Gold_Win = 50;
  std::string enemy_setupCar;  // the opponent's car record as last received
  Ref<GameObject> driver_My, driver_Enemy, driver_Wait;  // figures beside the cars
  int animation_My = 0;
  int animation_Enemy = 0;
  // The first race after the multiplayer unlock tutorial: the master waits 2 s
  // for a second player. Cleared when "menu" loads.
  bool isTutor = false;
  bool isFriend = false;  // a named room: the master waits 600 s
  bool isStartTimerRespawn = false;
  float startTimerRepsawn_curr = 0;
  float timerSendSetup = 0;
  bool isTimerSendSetupCar = false;
  bool isTimerSendSetupDriver = false;
  bool isGiveCraft = false;

  // Seconds the master waits for a second player before it adds a bot.
  float WaitForPlayerSeconds() const;

  // --- the race's flow ---
  void SetState(MP_State next);
  void OnSceneLoaded(const Scene& scene);
  // In the room, on its map: wait for the second player; the second player spawns at once.
  void OnConnectedAndReady();
  // The frame step, in the race's order: limit, bot timer, countdown, finish grace.
  void Tick(float deltaTime);
  // A car reached the finish or a fall checkpoint (`isFinish` / `isFall` of the checkpoint).
  void PassCheckpoint(int viewID, bool isFinishCheckpoint, bool isFallCheckpoint);
  // A bang on the own car (viewID = car_my_viewID) or the opponent's; a mine
  // named by objID blows up in that car's lane.
  void BangPlayer(int viewID, const std::string& objID);
  // The time limit ran out: the car nearer to the finish wins, equal or alone a win.
  // Distances are the cars' straight-line distances to the finish; < 0 for a missing car.
  void EndByLimit(float myDistance, float enemyDistance);
  // The race's time text of `seconds`: whole minutes and seconds, "MM:SS".
  static std::string TimeText(float seconds);
  // Prepares the next race; the rewards, the respawn countdown and the set-up flags stay.
  void ResetParams();

  // --- the result's reward ---
  // Pays the race's reward: the win (or loss) amounts plus the own driver's
  // share, as multiplayer money and gold, shows them (twice the amount after a
  // doubled reward) and pushes the save. Runs at GameOver and once more per
  // finished advert of the doubled reward.
  void SetReward();
  // The doubled reward's advert ("rew_x2_pvp"); two taps subscribe once.
  void SetAD();
  // No advert pays this race's reward any more (leaving for the menu, the next race).
  void StopRewardAdvert();
  int paidMoney = 0, paidGold = 0;  // the last reward paid

  // --- the master's waiting display ---
  void EnableWaitState();
  void DisableWaitState();
  void SpawnMyCarForWait();
  // Holds the wait car's body, when there is one (0.5 s after a race spawn, 1.5 s after the wait car's).
  void SetKinematicMy();
  // Stills and holds the opponent's car; without one it tries again every 0.5 s,
  // until the race begins (0.5 s after the bot's spawn).
  void SetKinematicEnemy();

  // --- the figures and the set-up events ---
  // Event 10 for the own side (playerID = the own actor id) or the opponent's
  // (any other, the bot's "9999999" included): figure, animation, driver
  // bonuses once per car, avatar, name (cut to 24 characters) and emojis.
  void SetupDriver(const std::string& playerID, const std::string& driverID, const std::string& animationID,
                   const std::string& avatarID, const std::string& username, const std::string& emojis,
                   bool isDisable);
  void DestroyDrivers();
  void Invoke_Send_SetupCar();
  void Invoke_Send_SetupDriver();
  // Event 5: the car's nitro flame; event 7: an emoji on the car and beside its bar.
  void NitroPlayer(int viewID, bool isView);
  void SmilePlayer(int viewID, const std::string& smileID);

  // --- rooms callbacks ---
  void OnPlayerEnteredRoom(const RoomPlayer& player) override;
  void OnPlayerLeftRoom(const RoomPlayer& player) override;
  // The opponent's car (or the master's bot) appeared: its copy drives in the opponent's lane.
  void OnViewInstantiated(NetworkView& view) override;
  void OnViewDestroyed(NetworkView& view) override;

  // --- race cars ---
  // The player's race car: `car`, else the current multiplayer car (an index
  // outside the catalogue races the first car, logged), made through rooms so
  // the opponent gets a copy, placed at the own lane's start with the camera on
  // it. A non-master tells the master it is ready. None (logged) when the car's
  // race template does not load.
  GameObject* SpawnMyCar();
  // The master's bot: a random catalogue car (else the first whose template
  // loads), made through rooms in the opponent's lane and driven here. The
  // countdown starts 1 s later.
  GameObject* SpawnBot();
  // The straight-line distances of both race cars to the scene's finish; -1 for a missing one.
  void DistancesToFinish(float& mine, float& theirs) const;

  // The opponent's nickname shown over the bot's car; set by SpawnBot.
  std::string botName;
  // The own race car's time text once it finished; the opponent's likewise.
  std::string myTimeText, enemyTimeText;

  // Places the player's race car at the scene's respawn point (when the scene
  // has one) and binds the camera rig to it. Nothing without a car.
  void SpawnMyCar(GameObject* car);
  // Places `bot` in the opponent's lane (when the scene has one), makes it the
  // race's bot car of `carName` and gives it a random nickname.
  // Returns the nickname ("" without a car).
  std::string SpawnBot(MP_Car* bot, const std::string& carName);

 private:
  void StartCountdown();
  void ShowFigures(bool shown, bool onlyHidden);
  void OpenWindow(const std::string& name);
  // Levels clamped to the upgrades' maxLevel (in memory only), nitro uses and engine limits.
  void SetupStrength(MP_Car* car, const std::string& carName);
  void FinishCar(MP_Car* finished, bool mine);
  GameObject* MakeRaceCar(const std::string& carName, const Transform* at, bool networked);
  bool destroyed = false;
  float configuredLimit = 300;  // timerMaxForEndGame as the scene set it
  Rooms* registered = nullptr;
};
