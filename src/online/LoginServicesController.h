#pragma once
// The sign-in chooser run at start-up: the phone's game services first, then
// the backend login with the platform's one-time server auth code (the account
// is made when missing). It also offers the device-credentials login, sign-out,
// the saved-game picker and a read of the phone saved game, which is read but
// never written ("saving to the cloud" pushes the backend save instead).
// Every successful login ends in PlayfabController::loginResult, every failure
// in PlayfabController::LoadLocalData, so the game always reaches the garage
// with data. Neither the device password nor the auth code is ever logged.
// One persistent instance.

#include "platform/backend.h"
#include "platform/engine.h"

#include <optional>
#include <string>

class PlayfabController;

class LoginServicesController : public Component {
 public:
  static inline Ref<LoginServicesController> instance;

  LoginServicesController();
  ~LoginServicesController() override;
  LoginServicesController(const LoginServicesController&) = delete;
  LoginServicesController& operator=(const LoginServicesController&) = delete;

  // --- state ---
  std::string pass, login;                 // device credentials in memory (never logged)
  Ref<PlayfabController> accountManager;   // handed over by setupLogin
  std::optional<LoginResult> loginResultMy;  // a login result kept while the account controller is awaited
  bool isLogin = false;                    // a login result has been handed on
  int sucLogin = 2;                        // last game-services sign-in: 2 none yet, 0 failed, 1 succeeded
  int repeat = 0;                          // waits for the account controller so far (at most 5)
  bool isSkipLoginPlayFab = false;
  CombinedInfoRequest par;                 // what every backend login returns
  bool isOnline = false;                   // signed in to the game services with a backend login
  std::string saveData;                    // the phone saved-game text to write (stays "")
  bool m_saving = false;                   // a write instead of a read (stays false)
  std::string m_saveName = "001";
  bool destroyed = false;

  static constexpr int kMaxWaits = 5;

  // --- lifecycle ---
  // A later copy destroys its object; the first one survives scene loads.
  void Awake() override;

  // --- start-up ---
  // Keeps the account controller and runs the start-up decision.
  void setupLogin(PlayfabController* controller);
  void Begin();

  // --- sign-in paths ---
  // Starts a game-services sign-in; answers `sucLogin` as it is when the call
  // returns (the sign-in answers later).
  int InitNativeLogin();
  // New device credentials, stored sealed, and a login with them.
  void LoginPass();
  void logout();
  void LogOutFB();
  bool PlayfabIsClientLoggedIn() const;
  bool Authenticated() const;
  // The game services' saved-game picker.
  void showUI();
  // Phone saved-game writes are switched off: pushes the backend save.
  void SaveToCloud();
  // The phone saved-game read.
  void LoadFromCloud();
  // The other phone platform's sign-in answer.
  void HandleAuthenticated(bool success);
  // A social-network login has no implementation: these do nothing.
  void InitFBLogin(bool) {}
  void LoginFB() {}
  void LinkFB() {}
  void NewVersion();
  void SetMessage(const std::string& message, bool error);
  // Game services with saved games only (no caller at start-up).
  void setup();

  // --- answers ---
  void OnSignIn(bool success, const std::string& message);
  void OnBackendLogin(const LoginResult& result);
  void loginInvoke();
  void ProcessingLoginResult(const LoginResult& result, const std::string& typeLogin);
  void OnPlayFabError(const ServiceError& error);

 private:
  PlayfabController* Account() const;
  void ProcessSavedGame(const std::string& bytes);
};
