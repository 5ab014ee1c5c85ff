/*
 * Signs the player in and hands the outcome to the account controller, falling back to local data
 * when sign-in is not possible. Begin chooses the route from connectivity and stored flags: game
 * services, the device's own credentials, or local data. A game-services sign-in continues through
 * OnSignIn to a backend login, then OnBackendLogin and ProcessingLoginResult. If no account
 * controller exists by then, the result is held and loginInvoke retries each second up to a limit.
 * The callbacks hold a Ref to this component and test it before use.
 */
#include "online/LoginServicesController.h"

#include "core/CheckInternet.h"
#include "core/DataForCloudSaveController.h"
#include "core/PlayerInfo.h"
#include "core/stores/ProgressStore.h"
#include "online/DeviceCredentials.h"
#include "online/PlayfabController.h"
#include "platform/game_services.h"
#include "rewards/AchievementSet.h"

DUSTLINE_COMPONENT(LoginServicesController)

LoginServicesController::LoginServicesController() {
  if (!instance) {
    instance = this;
  } else {
    destroyed = true;
  }
  // Both backend logins below send this same request, so the account controller gets the same
  // sections of player data by either route.
  par.accountInfo = true;
  par.userData = true;
  par.titleData = true;
  par.statistics = true;
  par.virtualCurrency = true;
  par.inventory = true;
  // The Invoke and CancelInvoke calls below find the method by this text, so the names must match.
  RegisterMethod("loginInvoke", [this] { loginInvoke(); });
}

LoginServicesController::~LoginServicesController() {
  if (instance.Get() == this) instance.Reset();
}

void LoginServicesController::Awake() {
  if (destroyed) {
    Object::Destroy(gameObject);
    return;
  }
  Object::DontDestroyOnLoad(gameObject);
}

// A controller given to setupLogin wins over the shared instance. The result can be null, so
// callers test it.
PlayfabController* LoginServicesController::Account() const {
  if (accountManager) return accountManager.Get();
  return PlayfabController::instance.Get();
}

void LoginServicesController::setupLogin(PlayfabController* controller) {
  // Set before Begin, which looks the controller up through Account.
  accountManager = controller;
  Begin();
}

void LoginServicesController::Begin() {
  PlayfabController* account = Account();
  if (account == nullptr) {
    Log::Error("LoginServicesController: no account controller to sign in for");
    return;
  }
  // A missing CheckInternet counts as offline, and so does the skipGPSLogin flag left by a failed
  // sign-in.
  const bool online = CheckInternet::instance && CheckInternet::instance->internet() &&
                      !ProgressStore::GetBool("skipGPSLogin", false);
  if (!online) {
    account->LoadLocalData();
    return;
  }
  if (ProgressStore::GetBool("firstStart", true)) {
    // The answer is sucLogin as it stands when InitNativeLogin returns. It reflects this attempt
    // only if the sign-in callback has already run by then.
    const int answer = InitNativeLogin();
    if (answer == 1) {
      ProgressStore::SetBool("firstStart", false);
      ProgressStore::SetBool("loginPass", false);
    } else if (answer == 0 && ProgressStore::GetInt("exp", 0) > 2000) {
      Log::Debug("LoginServicesController: the social-login window is offered");
    }
  } else if (ProgressStore::GetBool("loginPass", false)) {
    // LoginPass sets this flag after storing the generated credentials, so later starts reuse them
    // instead of game services.
    const std::optional<std::string> password = DeviceCredentials::LoadPassword();
    if (!password) {
      // The sealed password cannot be opened (another device's copy of the
      // store, or damage): play on local data rather than send a wrong one.
      account->LoadLocalData();
      return;
    }
    pass = *password;
    login = DeviceCredentials::LoadLogin();
    account->login(login, pass);
  } else if (ProgressStore::GetString("typeLogin", "Native") != "FB") {
    InitNativeLogin();
  } else {
    // A social-network login has no implementation: the game still reaches its data.
    Log::Warning("LoginServicesController: the last login type has no sign-in here; local data load");
    account->LoadLocalData();
  }
}

int LoginServicesController::InitNativeLogin() {
  isSkipLoginPlayFab = false;
  GameServicesConfiguration configuration;
  configuration.scopes = {"profile"};
  // OnSignIn exchanges this code for the backend login, so it has to be requested before
  // authenticating.
  configuration.requestServerAuthCode = true;
  configuration.forceRefresh = false;
  configuration.savedGames = true;
  configuration.debugLog = true;
  GameServices& services = GameServices::Get();
  // The configuration is handed over before the services are initialised and activated, and
  // Authenticate comes last.
  services.Configure(configuration);
  services.Initialize();
  services.Activate();
  services.Authenticate([self = Ref<LoginServicesController>(this)](bool success, const std::string& message) {
    if (self) self->OnSignIn(success, message);
  });
  return sucLogin;
}

// Second step of the native login. Failure loads local data, remembers to skip game services and
// signs out; success clears that flag and starts the backend login.
void LoginServicesController::OnSignIn(bool success, const std::string& message) {
  PlayfabController* account = Account();
  if (!success) {
    sucLogin = 0;
    Log::Error("LoginServicesController: game-services sign-in failed: {}", message);
    if (account != nullptr) {
      if (account->isLoadLocalData) account->DisableLoadScreen();
      account->LoadLocalData();
    }
    // Saved so that the next Begin goes straight to local data instead of repeating the failed
    // sign-in.
    ProgressStore::SetBool("skipGPSLogin", true);
    ProgressStore::Save();
    GameServices::Get().SignOut();
    return;
  }
  ProgressStore::SetBool("skipGPSLogin", false);
  ProgressStore::Save();
  GameServices& services = GameServices::Get();
  if (account != nullptr) account->userNameGPS = services.UserName();
  const std::string authCode = services.GetServerAuthCode();  // one-time; never logged
  const std::string titleId = account != nullptr ? account->TitleId : "";
  Backend::Get().LoginWithAuthCode(
      titleId, authCode, true, par,
      [self = Ref<LoginServicesController>(this)](const LoginResult& result) {
        if (self) self->OnBackendLogin(result);
      },
      [self = Ref<LoginServicesController>(this)](const ServiceError& error) {
        if (self) self->OnPlayFabError(error);
      });
  // Set as soon as the request is handed over, without waiting for the backend's answer; 1 here
  // means that the game-services sign-in succeeded.
  sucLogin = 1;
}

void LoginServicesController::OnBackendLogin(const LoginResult& result) {
  sucLogin = 1;
  // The login can finish before an account controller exists. The result is copied for
  // loginInvoke, and repeat counts the waits of both methods against kMaxWaits.
  if (Account() == nullptr && repeat < kMaxWaits) {
    ++repeat;
    loginResultMy = result;
    Invoke("loginInvoke", 1.0f);
    return;
  }
  ProcessingLoginResult(result, "Native");
}

void LoginServicesController::loginInvoke() {
  CancelInvoke("loginInvoke");
  // Stops when a login has already been processed or no result is held, so a late timer does not
  // process it twice.
  if (isLogin || !loginResultMy) return;
  if (Account() != nullptr) {
    ProcessingLoginResult(*loginResultMy, "Native");
    return;
  }
  if (repeat < kMaxWaits) {
    ++repeat;
    Invoke("loginInvoke", 1.0f);
    return;
  }
  // Still no account controller: the result is kept; the next setupLogin's
  // controller starts its own sign-in anyway.
  Log::Error("LoginServicesController: no account controller after {} waits; the login result is kept", repeat);
}

// Common end of the backend logins. The login type and flags are saved before the account
// controller gets the result; with firstStart cleared, the next Begin takes one of the
// returning-player routes.
void LoginServicesController::ProcessingLoginResult(const LoginResult& result, const std::string& typeLogin) {
  isOnline = true;
  isLogin = true;
  ProgressStore::SetString("typeLogin", typeLogin);
  ProgressStore::SetBool("firstStart", false);
  ProgressStore::Save();
  if (AchievementSet::instance) AchievementSet::instance->FistGame();
  if (PlayfabController* account = Account()) account->loginResult(result);
}

// A backend failure leaves the stored flags alone, so the next Begin can try the same route again.
void LoginServicesController::OnPlayFabError(const ServiceError& error) {
  Log::Error("LoginServicesController: backend login failed: {} ({})", error.message, error.details);
  if (PlayfabController* account = Account()) account->LoadLocalData();
}

// Makes a new login and password, replacing stored ones. One Save covers the credentials and both
// flags, before the login is sent; without an account controller they simply wait for a later
// Begin.
void LoginServicesController::LoginPass() {
  pass = DeviceCredentials::RandomLetters(12);
  login = DeviceCredentials::RandomLetters(8);
  ProgressStore::SetBool("firstStart", false);
  DeviceCredentials::Store(login, pass);
  ProgressStore::SetBool("loginPass", true);
  ProgressStore::Save();
  if (PlayfabController* account = Account()) account->login(login, pass);
}

void LoginServicesController::logout() {
  isOnline = false;
  GameServices::Get().SignOut();
}

void LoginServicesController::LogOutFB() { GameServices::Get().SignOut(); }

bool LoginServicesController::PlayfabIsClientLoggedIn() const { return Backend::Get().IsClientLoggedIn(); }

bool LoginServicesController::Authenticated() const { return GameServices::Get().IsAuthenticated(); }

void LoginServicesController::showUI() {
  GameServices& services = GameServices::Get();
  if (!services.HasSavedGameClient()) {
    Log::Error("Save Game client is null...");
    return;
  }
  // Leaving the picker without a choice answers UserClosedUI; either way nothing changes.
  services.ShowSelectSavedGameUI(services.UserName() + "'s saves", 3, true, true,
                                 [](SavedGameStatus, const SavedGameHandle&) {});
}

// Here the cloud is the backend: the data goes out through the account controller, and nothing is
// written to the phone's saved game.
void LoginServicesController::SaveToCloud() {
  Log::Debug("LoginServicesController: the phone saved game is not written; pushing the backend save");
  if (PlayfabController* account = Account()) account->SaveDataToPlayfab();
}

// Opens the saved game, then reads it in a second callback. A failure at either step loads local
// data, and the component is tested again in each callback because it may be gone by then.
void LoginServicesController::LoadFromCloud() {
  m_saving = false;
  GameServices& services = GameServices::Get();
  services.OpenSavedGame(
      m_saveName, ConflictResolution::LongestPlaytime,
      [self = Ref<LoginServicesController>(this)](SavedGameStatus status, const SavedGameHandle& game) {
        if (!self) return;
        Log::Debug("SavedGameOpened status: {} {}", static_cast<int>(status), self->m_saving);
        if (status != SavedGameStatus::Success) {
          Log::Error("Error opening game: {}", static_cast<int>(status));
          if (PlayfabController* account = self->Account()) account->LoadLocalData();
          return;
        }
        GameServices::Get().ReadSavedGame(game, [self](SavedGameStatus readStatus, const std::string& bytes) {
          if (!self) return;
          if (readStatus != SavedGameStatus::Success) {
            Log::Error("Error reading game: {}", static_cast<int>(readStatus));
            if (PlayfabController* account = self->Account()) account->LoadLocalData();
            return;
          }
          // Set only after a successful read, and before the bytes are processed.
          PlayerInfo::isCloudLoaded = true;
          self->ProcessSavedGame(bytes);
        });
      });
}

void LoginServicesController::ProcessSavedGame(const std::string& bytes) {
  if (!bytes.empty()) {
    DataForCloudSaveController::DataFromCloud(bytes);
  } else {
    // An empty saved game holds no progress, so PlayerInfo is loaded from empty text and pushed to
    // the backend. Both branches then continue with the account's user data.
    PlayerInfo::Load("");
    SaveToCloud();
  }
  if (PlayfabController* account = Account()) account->CheckDataContinue(account->UserDataTexts());
}

// Logs in to the backend with the game-services user id instead of an auth code. The answers go to
// the same handlers as in OnSignIn, so waiting for an account controller works alike.
void LoginServicesController::HandleAuthenticated(bool success) {
  isSkipLoginPlayFab = false;
  PlayfabController* account = Account();
  if (!success) {
    if (account != nullptr) account->LoadLocalData();
    return;
  }
  GameServices& services = GameServices::Get();
  if (account != nullptr) account->userNameGPS = services.UserName();
  Backend::Get().LoginWithCustomId(
      account != nullptr ? account->TitleId : "", services.UserId(), true, par,
      [self = Ref<LoginServicesController>(this)](const LoginResult& result) {
        if (self) self->OnBackendLogin(result);
      },
      [self = Ref<LoginServicesController>(this)](const ServiceError& error) {
        if (self) self->OnPlayFabError(error);
      });
}

void LoginServicesController::NewVersion() { Log::Debug("LoginServicesController: NewVersion"); }

void LoginServicesController::SetMessage(const std::string& message, bool error) {
  Log::Debug("LoginServicesController: {}", message);
  // An ordinary message is only logged; an error also ends in local data.
  if (!error) return;
  PlayfabController* account = Account();
  if (account == nullptr) return;
  if (account->isLoadLocalData) account->DisableLoadScreen();
  account->LoadLocalData();
}

// Prepares game services without signing in and requests no server auth code, which
// InitNativeLogin's own configuration does.
void LoginServicesController::setup() {
  GameServicesConfiguration configuration;
  configuration.savedGames = true;
  configuration.debugLog = true;
  GameServices::Get().Configure(configuration);
  GameServices::Get().Initialize();
  GameServices::Get().Activate();
}
