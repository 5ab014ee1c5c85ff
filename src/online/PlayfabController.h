#pragma once
// The backend account controller: the player's backend identity and login state,
// and the save push every change of saved progress ends with. Once the backend
// and the local save are in step a push raises the local save version and sends
// the save texts as backend user data; while a login is still needed it only
// raises the version, so the next login finds the local save newer and sends it.

#include "platform/backend.h"
#include "platform/engine.h"

#include <functional>
#include <optional>
#include <map>
#include <string>

class PlayfabController : public Component {
 public:
  static inline Ref<PlayfabController> instance;

  // The first copy registers; a later one stays unregistered (`destroyed`).
  PlayfabController();
  ~PlayfabController() override;
  void Describe(FieldVisitor& f) override;
  // A later copy destroys its object; the first one survives scene loads.
  void Awake() override;
  PlayfabController(const PlayfabController&) = delete;
  PlayfabController& operator=(const PlayfabController&) = delete;

  // --- lifecycle ---
  // Arms the start-up timer: 0.25 s later Init hands over to the sign-in.
  void Start() override;
  // Advances the start-up and loading-overlay timers.
  void Update() override;

  // --- settings ---
  std::string TitleId = "DUST";
  std::string currVersion = "1";
  bool isIgnoreVersion = false;

  // --- identity ---
  std::string playFabId;    // "" until a login succeeded
  std::string displayName;  // as this client knows it
  std::string entityId;
  std::string entityType;
  std::string userNameGPS;
  std::string username, password;  // device credentials of the user-name login; never logged
  std::optional<LoginResult> res;  // the last login result
  UserDataMap userData;            // the backend user data of the last login

  // --- the update notice ---
  float newVersion = 0;  // the announced version as a number (for display)
  std::string newVersion_ImageURL, newVersion_DescRU, newVersion_DescENG;
  bool newVersionShown = false;  // the hub's new-version window was asked for
  bool newVersionOpened = false;  // the window has been opened this run
  // Opens the hub's new-version window once, when asked for and the hub is
  // there: a login answered during start-up waits for the hub.
  void ShowNewVersionWindow();

  // --- state of the save road ---
  bool isLogin = false;        // a backend login result has arrived
  bool isInit = false;         // backend and local save are in step: saves are pushed
  bool isNeedConnect = false;  // a login is still needed: saves only raise the version
  bool isNeedReWrite = false;  // one more full push after the next accepted update
  bool isLoaded = false;       // the player state is loaded
  bool isLoadLocalData = false;
  bool destroyed = false;

  // --- the save texts: the save snapshot's builders and appliers, except where set here ---
  struct SaveTexts {
    std::function<std::string()> buildSingle;               // absent: the save snapshot's
    std::function<void(const std::string&)> applySingle;    // absent: the save snapshot's
  };
  SaveTexts saveTexts;

  // --- login ---
  // Hands this controller to the sign-in (or, without a sign-in service, loads local data).
  void Init();
  // Backend login by user name and password (device credentials, or after a registration).
  void login(const std::string& user, const std::string& pass);
  // Registers the device credentials with a random display name, then logs in.
  void Register();
  // Takes a successful backend login result, from either login path.
  void loginResult(const LoginResult& result);
  // The shared error road of the user-name login, registration, display name and updates.
  void onError(const ServiceError& error);
  // The display name check after a login.
  void checkUsername();
  // Stores `name` as the player's "username" when none is stored yet.
  void KeepUsername(const std::string& name);
  // "Player_" and 8 random letters.
  static std::string RandomDisplayName();
  static std::string RandomString(size_t n);
  // Hides the hub's loading overlay and cancels a pending call of itself.
  void DisableLoadScreen();
  // Marks the account as logged in and in step (a developer control).
  void SkipLoadData();
  // The last login's user data as plain texts.
  std::map<std::string, std::string> UserDataTexts() const;
  bool loadScreenShown = true;  // the hub's loading overlay ("waitCar") as this road left it

  // --- start-up of the data ---
  // Loads the local save (once per run) and pushes it when already in step.
  void LoadLocalData();
  // After a login: the user data decide, by save version, which side wins.
  void checkData(const std::map<std::string, std::string>& userData);
  void CheckDataContinue(const std::map<std::string, std::string>& userData);
  // Called once the player state is in place (the showroom may start).
  std::function<void()> onDataLoaded;

  // --- the save push ---
  // Never fails to the caller; errors are logged and the game plays on local data.
  void SaveDataToPlayfab();
  // The entries a push sends ("version", "mp", "single", "ABTest", and the car
  // assembly and old levels when their services exist).
  std::map<std::string, std::string> BuildSaveEntries() const;
  // Sends entries when the backend client is logged in; otherwise nothing is sent.
  void updateData(const std::map<std::string, std::string>& entries);
  // Pushes sent and not yet answered.
  int PendingPushes() const { return pushesInFlight; }
  // The quit path: plays frames until every push sent so far is answered, for
  // at most `maxSeconds`, so the last save of a session reaches the backend
  // before the world (and its queue of answers) goes. False, with one log line,
  // when a push stayed unanswered or was refused.
  static bool WaitForPendingPushes(double maxSeconds);
  static constexpr double kQuitWaitSeconds = 5.0;

  // --- name ---
  // Sends the name cleaned by the player's name rule (PlayerInfo::CleanUsername);
  // below 2 letters nothing is sent. `answer` gets (true, the name stored) or
  // (false, the error text); offline it is answered at once with "offline".
  using NameAnswer = std::function<void(bool ok, const std::string& nameOrError)>;
  void ChangeUserName(const std::string& newName);
  void ChangeUserName(const std::string& newName, NameAnswer answer);
  static std::string CleanDisplayName(const std::string& name);

 private:
  void continueLoginResult();
  void CheckNewVersion(const LoginResult& result);
  void ArmLoadScreenTimer() { loadScreenTimer = 1.0f; }
  void updateDataResult();
  int pushesInFlight = 0;      // user-data updates sent, not yet answered
  bool lastPushFailed = false;  // the latest answered push was refused
  float startTimer = -1;       // seconds to Init; below 0 when disarmed
  float loadScreenTimer = -1;  // seconds to DisableLoadScreen; below 0 when disarmed
  bool registered = false;     // one registration per run: a second "User not found" plays offline
  std::string BuildSingle() const;
  void ApplySingle(const std::string& text);
};
