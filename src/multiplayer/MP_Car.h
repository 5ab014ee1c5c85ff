#pragma once
// A car's race identity in a one-against-one race. A car whose network view
// belongs to this device (or that has none) is driven here; one whose view
// belongs to the other device is a remote copy.

#include "platform/engine.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CarData;
class CarInfo;
class ColorData;
class DriverData;
class EmojiData;
class FlagData;
class MP_Sync;
class NetworkView;
class Renderer;
class SerializeStream;
class VehicleRules;

class MP_Car : public Component {
 public:
  // --- the race's network view ---
  bool hasNetworkView = false;
  bool viewIsMine = true;
  int viewID = 0;

  bool isFinish = false;  // this car has finished its race
  float time = 0;         // race time in seconds
  bool isTime = false;    // the race time runs
  bool isBang = false;    // banged, waiting for its respawn
  // --- the stuck check of the own race car ---
  bool isStuck = false;
  float stuckTimer = 0;
  float stuckTimeMax = 10;
  float stuckDistanceMin = 5;
  Vector3 posPrev;
  Ref<Transform> checkPoint;  // where the car respawns (x, y + 2; its lane's z)
  bool isBot = false;
  std::string setupText;
  float lerpSpeed = 12;     // how fast a remote copy closes on the received state (1/s)
  bool isCanTorque = true;  // the bot may use its pedals (false inside an "off" zone)
  float botGas = 0;         // the bot's last pedal: 1 throttle, -1 brake, 0 none

  // --- the state stream ---
  // The last state received for a remote copy; it moves toward it in Game.
  Vector3 targetPosition;
  Quaternion targetRotation;
  bool hasTarget = false;
  bool remoteDirtDrift = false;  // the other device's dirt-drift flag
  std::vector<Vector3> wheelsPoses;  // each wheel model's last received local pose
  std::vector<Quaternion> wheelsRotes;
  // The copy closes on this point, which glides ("MoveMP", 0.25 s) from the
  // previous received position to the last one, both in the copy's lane.
  Ref<Transform> carProjection;
  Vector3 m_networkPosition_Old;
  static constexpr float projectionSeconds = 0.25f;
  // The wheel models in the vehicle controller's wheel order (null where a wheel has none).
  std::vector<Transform*> WheelModels() const;
  int droppedStates = 0;

  // Ties the car to its rooms view: the view's id and owner become the car's,
  // and the view's ticks write (owner) or read (others) the car's state.
  void BindView(const std::shared_ptr<NetworkView>& view);
  std::shared_ptr<NetworkView> view;
  // One tick of the state stream: position, rotation, dirt-drift flag.
  void OnPhotonSerializeView(SerializeStream& stream);
  // A remote copy's frame step. Before the race it waits at its lane's start
  // (at the height its MP_Sync follows, when the car carries one); in it, it
  // closes on the projection point by min(1, dt x lerpSpeed) of the gap.
  void RemoteStep(float deltaTime, bool inGame);
  // The car's MP_Sync, when the template gives it one: its position rides
  // after the car's state on the same view.
  Ref<MP_Sync> sync;

  // --- the bot's driving rule ---
  // The pedal from a ray cast straight down: ground steeper than 60 degrees from
  // the car's forward means a climb ahead (gas 1), else brake (-1); no usable hit
  // keeps the last value; without torque 0.
  static float BotGasRule(bool hit, Vector3 normal, Vector3 forward, float last, bool canTorque);
  // The bot's frame step on its owner: casts down and sets its controller's pedals.
  void BotStep();  // the CarInfoString the race car is set up from

  // Driven on this device: no view, or a view of this device.
  bool IsLocal() const { return !hasNetworkView || viewIsMine; }

  // Makes this car the bot: the car's zero record in `carInfo`, a random flag
  // and paint applied from it (the text kept in `setupText`, which the other
  // device is sent), and the vehicle rules' bot flag (no fuel burn, no air control).
  void SetupAsBot(const std::string& carName, VehicleRules* rules);

  MP_Car();
  void Describe(FieldVisitor& f) override;
  // Car start: the projection point; outside a room (the showroom) the view
  // goes and the body is free; a remote copy is held with its controller off;
  // a car of this device is let go 1 s later (SetKinematicOff).
  void Start() override;
  void OnDestroy() override;
  void Update() override;
  // Frees the body of a car driven here; a bot is held again 1 s later, until its race begins.
  void SetKinematicOff();

  // The player's own race car: the pedals, the car screen and the camera follow it.
  void SetupAsPlayer();

  // --- look and strength ---
  std::shared_ptr<CarData> carData;
  std::shared_ptr<CarInfo> carInfo;
  std::shared_ptr<DriverData> driverData;  // the driver whose bonuses the car carries
  std::shared_ptr<EmojiData> emojiData;
  std::shared_ptr<FlagData> flagData;      // the flag the delayed set-up shows
  Ref<GameObject> flagGO;
  Ref<Renderer> flagMesh, carMesh;
  Color colorDefault = Color::White();  // paint of a car without a colour
  std::string explosion = "Explosion";  // the bang's effect, a template
  // Flag and paint: "" = the car's own record (re-read when isLoad), else a
  // car record text whose tokens 5 and 6 name the flag (shown 1 s later) and
  // the paint. A text of fewer than 7 tokens: no flag, default paint (logged).
  void SetupCar(const std::string& text, bool isLoad);
  void SetupFlag(const std::shared_ptr<FlagData>& flag);
  void SetupColor(const ColorData* colour);
  // rpm limit and top speed from the car's bases and (clamped) levels.
  void SetupFromMPData();
  static float EngineLimit(int engineBase, float valKoef, int level);
  // The driver's bonuses on this car, once per car.
  void SetupDriver(const std::shared_ptr<DriverData>& driver);
  // The opponent's record arrives later than its car: retried every second.
  void SetupCarInvoke();
  // The emoji set on the car's mounted emojis.
  void SetupEmojis(const std::shared_ptr<EmojiData>& set);

  // --- the bot's emojis (on the master) ---
  bool isCanSendSmile = false;
  // "1" or "2" a whole 1 or 2 s into the race.
  void SendSmileHello();
  // "4" or "5" while behind the player's car, else "1" or "2"; the next 5 to 14 s later.
  void SendSmileSituation();
  void SetCanSendSmile() { isCanSendSmile = true; }

  // --- race operations ---
  // The race begins: a remote copy stays held, the own car and own bot are
  // released and driven; the race time runs.
  void ToGame();
  // Holds (kinematic) or releases the car's body; nothing without one.
  void SetKinematic(bool held);
  // The car reached its end: its engine stops; on its owner the body is held 2 s later.
  void Finish();
  // A bang: on the owner once, held, controller off and a respawn 1 s later.
  void Bang();
  // Back on the track at the last checkpoint, 2 units up, in its lane, released.
  void Respawn();
  // The own car's stuck check, one frame of it (Game only; the controller calls it).
  // Returns 1 when the car just became stuck, -1 when it moved away, 0 otherwise.
  int StuckStep(float deltaTime);
  // The interpolation of the body's drawn pose between steps, back on after a respawn.
  void FixedInterpolationEnable();

 private:
  void SetupFlagInvoke();
  // Starts "MoveMP" from the previous received position to the last one.
  void MoveProjection();
  bool projected = false;  // the projection point has been sent on its way
};
