/*
 * Reconciles the local save with the backend's copy and carries logins, saves and display names
 * between them. Update runs Init after a short delay, Init hands over to the sign-in chooser, and
 * a login comes back through loginResult, which settles the name and then the save through
 * checkData. A missing chooser, or a login that cannot go on, leads to LoadLocalData. The flags
 * isInit and isNeedConnect decide whether a save is pushed, only counted or ignored. Backend
 * callbacks look the singleton up again rather than capture a pointer, since the controller may be
 * gone when the answer comes.
 */
#include "online/PlayfabController.h"
#include "shop/BeginOfferController.h"

#include "core/DataForCloudSaveController.h"
#include "core/PlayerInfo.h"
#include "core/stores/ProgressStore.h"
#include "career/LocationsOldController.h"
#include "garage/CarTimeController.h"
#include "online/ABController.h"
#include "online/LoginServicesController.h"
#include "online/VersionNumber.h"
#include "multiplayer/LeagueController.h"
#include "multiplayer/UI_PlayerInfo.h"
#include "platform/engine/Parse.h"
#include "garage/GarageController.h"
#include "core/TextTokens.h"
#include "rewards/GameClock.h"

#include <fmt/format.h>

#include <cmath>
#include <random>
#include "platform/backend.h"
#include "platform/log.h"

namespace {
// The local save version as stored: the save road compares and pushes this value.
int StoredSaveVersion() { return ProgressStore::GetInt("SaveVersion", 0); }
}  // namespace

// The first controller claims the singleton. A later one only marks itself destroyed: Awake
// removes its object, and until then Init and SaveDataToPlayfab do nothing on it.
PlayfabController::PlayfabController() {
  if (instance == nullptr) {
    instance = this;
  } else {
    destroyed = true;
  }
}

PlayfabController::~PlayfabController() {
  // A duplicate dies while the first controller lives on, so only the owner may clear the pointer.
  if (instance.Get() == this) instance = nullptr;
}

// The saveTexts hooks replace the default text source and sink one by one. Both must use the same
// format, because LoadLocalData feeds the output of BuildSingle straight into ApplySingle.
std::string PlayfabController::BuildSingle() const {
  return saveTexts.buildSingle ? saveTexts.buildSingle() : DataForCloudSaveController::AddSingleData();
}

void PlayfabController::ApplySingle(const std::string& text) {
  if (saveTexts.applySingle) {
    saveTexts.applySingle(text);
  } else {
    DataForCloudSaveController::SingleDataController(text);
  }
}

void PlayfabController::SaveDataToPlayfab() {
  if (destroyed) return;
  if (isInit) {
    // The version rises before the entries are built, since BuildSaveEntries reads the stored
    // number. While offline only the number rises, which lets the local save win the comparison at
    // a later login.
    DataForCloudSaveController::IncreaseVersion();
    updateData(BuildSaveEntries());
  } else if (isNeedConnect) {
    DataForCloudSaveController::IncreaseVersion();
  }
  // Neither: a save before the login result is known changes nothing.
}

std::map<std::string, std::string> PlayfabController::BuildSaveEntries() const {
  std::map<std::string, std::string> entries;
  entries["version"] = std::to_string(StoredSaveVersion());
  entries["mp"] = DataForCloudSaveController::AddMultiPlayerData();
  entries["single"] = BuildSingle();
  entries["ABTest"] = DataForCloudSaveController::AddABTestData();
  // Parts whose controller does not exist are left out of the map rather than sent as empty text.
  if (CarTimeController::instance != nullptr) entries["carTime"] = DataForCloudSaveController::AddCarTimeData();
  if (LocationsOldController::instance != nullptr)
    entries["LocationsOld"] = DataForCloudSaveController::AddLocationsOldData();
  return entries;
}

void PlayfabController::updateData(const std::map<std::string, std::string>& entries) {
  if (!Backend::IsInstalled() || !Backend::Get().IsClientLoggedIn()) return;
  // Counted before the call, so that an answer arriving at once still finds its push. Either
  // callback takes off exactly one.
  ++pushesInFlight;
  Backend::Get().UpdateUserData(
      entries,
      [] {
        if (instance == nullptr) return;
        // The count drops before updateDataResult, which may push again: it goes 1, 0, 1 within
        // one callback, and WaitForPendingPushes keeps waiting for the second push.
        --instance->pushesInFlight;
        instance->lastPushFailed = false;
        instance->updateDataResult();
      },
      [](const ServiceError& error) {
        if (instance == nullptr) return;
        --instance->pushesInFlight;
        instance->lastPushFailed = true;
        instance->onError(error);
      });
}

// True means that nothing is pending and the last answered push was accepted, or that the
// controller is gone. Inside a frame it does not wait and only reports the present state.
bool PlayfabController::WaitForPendingPushes(double maxSeconds) {
  auto pending = [] { return instance != nullptr && instance->pushesInFlight > 0; };
  // Frames cannot be played from inside one; the caller is the app's quit path.
  if (pending() && !Engine::InFrame()) Engine::RunUntil([&] { return !pending(); }, maxSeconds);
  if (instance == nullptr) return true;
  if (instance->pushesInFlight > 0 || instance->lastPushFailed) {
    Log::Warning("PlayfabController: the last save did not reach the backend ({}); it is sent at the next start",
                 instance->pushesInFlight > 0 ? fmt::format("no answer in {} s", maxSeconds) : "refused");
    return false;
  }
  return true;
}

// The first accepted push opens the way for ordinary saves by setting isInit. The rewrite flag is
// cleared before saving because the answer to that save lands here again; left set, it would push
// without end.
void PlayfabController::updateDataResult() {
  isInit = true;
  isNeedConnect = false;
  if (isNeedReWrite) {
    isNeedReWrite = false;
    SaveDataToPlayfab();
  }
}

namespace {
// One space counts as no name, but two spaces do not.
bool IsBlank(const std::string& s) { return s.empty() || s == " "; }
}  // namespace

std::string PlayfabController::CleanDisplayName(const std::string& name) { return PlayerInfo::CleanUsername(name); }

void PlayfabController::ChangeUserName(const std::string& newName) { ChangeUserName(newName, nullptr); }

// The name is cleaned before its letters are counted, so characters that cleaning removes cannot
// make up the minimum of two. The answer callback may be empty; otherwise it gets true with the
// backend's name, or false with a reason.
void PlayfabController::ChangeUserName(const std::string& newName, NameAnswer answer) {
  const std::string name = CleanDisplayName(newName);
  if (PlayerInfo::LetterCount(name) < 2) {
    if (answer) answer(false, "Invalid input parameters");
    return;
  }
  if (!Backend::IsInstalled() || !isLogin) {
    Log::Debug("PlayfabController: offline; the display name stays");
    if (answer) answer(false, "offline");
    return;
  }
  Backend::Get().UpdateDisplayName(
      name,
      [answer](const std::string& result) {
        Log::Debug("PlayfabController: display name set to {}", result);
        // Takes the name as the backend returned it, not as it was requested.
        if (instance != nullptr) instance->displayName = result;
        if (answer) answer(true, result);
      },
      [answer](const ServiceError& error) {
        if (instance) instance->onError(error);
        if (answer) answer(false, error.message);
      });
}

namespace {

// The A/B check over a stored assignment; none yet (or still waiting) draws afresh.
void CheckAssignment(const std::string& stored) {
  ABController* ab = ABController::instance;
  if (ab == nullptr) return;
  if (stored.empty() || stored == "wait" || stored == "null") {
    // "null" is an assignment that drew nothing yet: it is checked as such, so
    // forced tests and newly eligible ones still reach an offline player.
    ab->isWait = true;
    ab->CheckRemoteSettings(stored == "null" ? "null" : "", false);
  } else {
    ab->CheckRemoteSettings(stored, false);
  }
  // Written back at once because CheckDataContinue reads this key right after the check to send it
  // to the backend.
  ProgressStore::SetString("ABTest", ab->GetAssignmentText());
}

}  // namespace

// The loading part runs once; later calls only mark the data loaded and drop the load screen. The
// guard is set first because the push below can fail and come back here through onError.
void PlayfabController::LoadLocalData() {
  if (!isLoadLocalData) {
    isLoadLocalData = true;
    isNeedConnect = true;
    PlayerInfo::Load("");
    // Sends the local single-player data through the same apply step as a backend save.
    ApplySingle(BuildSingle());
    if (CarTimeController::instance != nullptr) CarTimeController::instance->Load("");
    if (LocationsOldController::instance != nullptr) LocationsOldController::instance->Load("");
    // A local estimate for a player who has not logged in yet. It is written only when missing,
    // and loginResult overwrites it with the account's own creation time.
    if (!ProgressStore::HasKey("AccountCreateTimeStamp")) {
      ProgressStore::SetLong("AccountCreateTimeStamp", static_cast<int64_t>(std::floor(DeviceLocalUnixTime())));
    }
    CheckAssignment(ProgressStore::GetString("ABTest", ""));
    ProgressStore::Save();
    // With isInit set by checkData, this sends the local data up as the first save of an account
    // that has none.
    if (isInit) SaveDataToPlayfab();
    isLoaded = true;
    if (GarageController::instance != nullptr) GarageController::instance->Init();
  }
  isLoaded = true;
  DisableLoadScreen();
}

// An account lacking either "mp" or "single" counts as having no save, even if it holds a version.
// isInit must be set before LoadLocalData, which pushes the local data only when it finds the flag
// on.
void PlayfabController::checkData(const std::map<std::string, std::string>& userData) {
  if (userData.count("mp") && userData.count("single")) {
    CheckDataContinue(userData);
    return;
  }
  isInit = true;
  isNeedConnect = false;
  LoadLocalData();
  ArmLoadScreenTimer();
  if (onDataLoaded) onDataLoaded();
}

// Decides which side wins and gathers in entries only what the backend lacks or must have
// replaced. The version picks the side, the winning texts are applied, and whatever was gathered
// goes out in one push.
void PlayfabController::CheckDataContinue(const std::map<std::string, std::string>& userData) {
  std::map<std::string, std::string> entries;
  // Null means the key is absent, which differs from a key holding empty text. The pointer refers
  // into userData and is valid only as long as that map.
  const auto value = [&](const std::string& key) -> const std::string* {
    const auto it = userData.find(key);
    return it == userData.end() ? nullptr : &it->second;
  };

  if (ABController::instance != nullptr) {
    const std::string* remote = value("ABTest");
    if (remote == nullptr || *remote == "wait" || remote->empty()) {
      CheckAssignment(ProgressStore::GetString("ABTest", ""));
      entries["ABTest"] = ProgressStore::GetString("ABTest", "null");
    } else {
      // An assignment the account already has replaces the local one, so the player keeps the same
      // groups on another device.
      ProgressStore::SetString("ABTest", *remote);
      ABController::instance->CheckRemoteSettings(*remote, false);
    }
  }

  bool localWins = false;
  if (const std::string* version = value("version")) {
    const int local = StoredSaveVersion();
    // An unreadable backend version cannot prove the backend newer: the local save wins.
    const int remoteVersion = TextTokens::IntOr(*version, INT32_MIN);
    // The backend must be strictly newer. With local 7 and backend 8 its texts are applied and 8
    // is stored here; with 8 on both sides the local save wins, its version is raised and it is
    // sent.
    if (remoteVersion > local) {
      ProgressStore::SetInt("SaveVersion", remoteVersion);
      DataForCloudSaveController::SaveVersion = remoteVersion;
    } else {
      localWins = true;
      // The local data must be loaded before the entries are built, since they are made from the
      // state in memory. The version is raised afterwards so that the pushed save carries the new
      // number.
      LoadLocalData();
      DataForCloudSaveController::IncreaseVersion();
      const int raised = StoredSaveVersion();
      entries["version"] = std::to_string(raised);
      entries["mp"] = DataForCloudSaveController::AddMultiPlayerData();
      entries["single"] = BuildSingle();
      if (CarTimeController::instance != nullptr) entries["carTime"] = DataForCloudSaveController::AddCarTimeData();
      if (LocationsOldController::instance != nullptr)
        entries["LocationsOld"] = DataForCloudSaveController::AddLocationsOldData();
    }
  } else {
    // Without a backend version its texts are still applied; only the local number is added to it.
    entries["version"] = std::to_string(StoredSaveVersion());
  }

  // Skipped when the local save won, as the backend's texts would overwrite what LoadLocalData has
  // just loaded. Otherwise each part present is applied, and each absent one is built locally and
  // queued for the push.
  if (!localWins) {
    if (const std::string* mp = value("mp")) {
      DataForCloudSaveController::MultiPlayerDataController(*mp);
    } else {
      PlayerInfo::Load("");
      entries["mp"] = DataForCloudSaveController::AddMultiPlayerData();
    }
    if (const std::string* single = value("single")) {
      ApplySingle(*single);
    } else {
      entries["single"] = BuildSingle();
    }
    if (CarTimeController::instance != nullptr) {
      if (const std::string* carTime = value("carTime")) {
        DataForCloudSaveController::CarTimeDataController(*carTime);
      } else {
        CarTimeController::instance->Load("");
        entries["carTime"] = CarTimeController::instance->GetAllInfoAsString();
      }
    }
    if (LocationsOldController::instance != nullptr) {
      if (const std::string* old = value("LocationsOld")) {
        DataForCloudSaveController::LocationsOldDataController(*old);
      } else {
        LocationsOldController::instance->Load("");
        entries["LocationsOld"] = DataForCloudSaveController::AddLocationsOldData();
      }
    }
  }

  // With nothing to send, no push answer will arrive, so the work of updateDataResult is done
  // here. In the other case isInit waits for the backend to accept the push.
  if (entries.empty()) {
    isInit = true;
    isNeedConnect = false;
    if (isNeedReWrite) {
      isNeedReWrite = false;
      SaveDataToPlayfab();
    }
  } else {
    updateData(entries);
  }
  isLoaded = true;
  if (GarageController::instance != nullptr) GarageController::instance->Init();
  // The offers read the synchronised experience and purchase flags.
  if (BeginOfferController::instance != nullptr) BeginOfferController::instance->Init();
  ArmLoadScreenTimer();
  if (onDataLoaded) onDataLoaded();
}

void PlayfabController::Awake() {
  // A duplicate leaves before subscribing, so the scene handler is added only for the controller
  // that survives scene loads.
  if (destroyed) {
    Object::Destroy(gameObject);
    return;
  }
  Object::DontDestroyOnLoad(gameObject);
  SceneManager::sceneLoaded.Add(this, "ShowNewVersionWindow", [this](Scene scene, LoadSceneMode) {
    if (scene.name == "menu") ShowNewVersionWindow();
  });
}

// Called when the version check finds a newer version and again at each "menu" load.
// newVersionOpened is set only once the window is found, so early calls can be repeated while the
// window opens at most once.
void PlayfabController::ShowNewVersionWindow() {
  if (!newVersionShown || newVersionOpened) return;
  GameObject* hub = GameObject::Find("Hub");
  Transform* window = hub ? hub->transform->Find("winNewVersion") : nullptr;
  if (window == nullptr) return;  // not in the hub yet: the next "menu" load opens it
  newVersionOpened = true;
  window->gameObject->SetActive(true);
}

void PlayfabController::Describe(FieldVisitor& f) {
  f("TitleId", TitleId);
  f("currVersion", currVersion);
  f("isIgnoreVersion", isIgnoreVersion);
}

DUSTLINE_COMPONENT(PlayfabController)

// --- start-up and login ---

void PlayfabController::Start() { startTimer = 0.25f; }

// Runs two countdowns in which a negative value means off. With frames of 0.1 s the start timer
// goes 0.25, 0.15, 0.05, -0.05, and Init runs in the third one. The reset to -1 matters when a
// countdown lands exactly on 0, which would still pass the >= 0 test.
void PlayfabController::Update() {
  if (startTimer >= 0) {
    startTimer -= Time::deltaTime;
    if (startTimer <= 0) {
      startTimer = -1;
      Init();
    }
  }
  if (loadScreenTimer >= 0) {
    loadScreenTimer -= Time::deltaTime;
    if (loadScreenTimer <= 0) DisableLoadScreen();
  }
}

void PlayfabController::Init() {
  if (destroyed) return;
  if (LoginServicesController::instance) {
    LoginServicesController::instance->setupLogin(this);
  } else {
    // Nobody to sign in with: the game still reaches the garage with its data.
    LoadLocalData();
  }
}

namespace {
// Everything the login handling reads must be asked for here, as it comes from this one answer.
// Without userData, for instance, checkData would take every account for one without a save.
CombinedInfoRequest FullInfo() {
  CombinedInfoRequest info;
  info.accountInfo = true;
  info.userData = true;
  info.titleData = true;
  info.statistics = true;
  info.virtualCurrency = true;
  info.inventory = true;
  return info;
}
}  // namespace

void PlayfabController::login(const std::string& user, const std::string& pass) {
  // Kept because onError may need the same credentials to register the account.
  username = user;
  password = pass;
  Log::Debug("PlayfabController: login as {}", user);  // the password stays out of the log
  Backend::Get().LoginWithUsername(
      TitleId, user, pass, FullInfo(),
      [](const LoginResult& result) {
        if (instance) instance->loginResult(result);
      },
      [](const ServiceError& error) {
        if (instance) instance->onError(error);
      });
}

void PlayfabController::Register() {
  // Set before the request, so that a refusal of the login that follows ends in LoadLocalData
  // instead of another registration.
  registered = true;
  RegisterRequest request;
  request.titleId = TitleId;
  request.username = username;
  request.password = password;
  // A player who already has a name registers under it; a new one draws it here, once.
  const std::string stored = ProgressStore::GetString("username", "");
  request.displayName = IsBlank(stored) ? RandomDisplayName() : CleanDisplayName(stored);
  request.requireBothUsernameAndEmail = false;
  displayName = request.displayName;
  Backend::Get().Register(
      request,
      [](const RegisterResult& result) {
        Log::Debug("register done!: {} {}", result.username, result.playerId);
        // Registering does not load the save. The fresh login does, through loginResult.
        if (instance) instance->login(instance->username, instance->password);
      },
      [](const ServiceError& error) {
        if (instance) instance->onError(error);
      });
}

// Sorts failures by their message text. Unknown messages, an unreachable host and an unavailable
// service all fall back to local data. "User not found" with device credentials registers the
// account the first time; the same message after that loads local data. Changing a matched text
// therefore changes where the player ends up.
void PlayfabController::onError(const ServiceError& error) {
  Log::Error("error.Error {}", BackendErrorName(error.code));
  Log::Error("error.ErrorMessage {}", error.message);
  Log::Error("error.ErrorDetails {}", error.details);
  const std::string& m = error.message;
  const bool noHost = m == "Cannot resolve destination host" || m == "Invalid input parameters" ||
                      m.rfind("Could not resolve host: ", 0) == 0;
  const bool known = m == "User not found" || m == "Invalid username or password" || m == "Name not available" ||
                     m == "Insufficient funds";
  if (noHost || error.code == static_cast<int>(BackendErrorCode::ServiceUnavailable) || !known) {
    LoadLocalData();
    return;
  }
  if (m == "User not found" || m == "Invalid username or password") {
    // Only device credentials can be registered, and only once a run: a second
    // refusal after registering would otherwise loop for ever.
    if (username.empty() || password.empty() || registered) {
      LoadLocalData();
      return;
    }
    Register();
  }
  // "Name not available", "Insufficient funds": the log is all.
}

void PlayfabController::loginResult(const LoginResult& result) {
  // Must come before continueLoginResult: checkUsername may call ChangeUserName, which refuses
  // while this is false.
  isLogin = true;
  res = result;
  const AccountInfo& account = result.info.account;
  // The entity given with the login comes first; id and type each fall back to the account's own
  // when empty.
  entityId = result.entity.id.empty() ? account.entity.id : result.entity.id;
  entityType = result.entity.type.empty() ? account.entity.type : result.entity.type;
  username = account.username;
  playFabId = result.playerId;
  displayName = account.displayName;
  ProgressStore::SetLong("AccountCreateTimeStamp", account.created);
  if (!isIgnoreVersion) CheckNewVersion(result);
  continueLoginResult();
  // The hub's player badge shows the name and avatar once logged in.
  if (UI_PlayerInfo* badge = UI_PlayerInfo::instance) badge->Setup();
}

void PlayfabController::CheckNewVersion(const LoginResult& result) {
  const auto& title = result.info.titleData;
  const auto announced = title.find("Version_ANDROID");
  // Without an announced version there is nothing to tell; the login goes on.
  if (announced == title.end()) return;
  // Stored only; the comparison below works on the version texts.
  newVersion = Parse::Float(announced->second, 0);
  const std::optional<int> order = VersionNumber::Compare(currVersion, announced->second);
  if (!order) {
    Log::Warning("PlayfabController: version \"{}\" against \"{}\" cannot be compared", currVersion, announced->second);
    return;
  }
  // A negative order means the running version is older. Equal or newer versions end here, before
  // any window text is taken.
  if (*order >= 0) return;
  const auto text = [&](const char* key) {
    const auto it = title.find(key);
    return it == title.end() ? std::string() : it->second;
  };
  newVersion_ImageURL = text("ImageURL");
  newVersion_DescENG = text("DescENG");
  newVersion_DescRU = text("DescRU");
  newVersionShown = true;
  ShowNewVersionWindow();
}

std::map<std::string, std::string> PlayfabController::UserDataTexts() const {
  std::map<std::string, std::string> texts;
  for (const auto& [key, record] : userData) texts[key] = record.value;
  return texts;
}

void PlayfabController::continueLoginResult() {
  checkUsername();
  userData = res ? res->info.userData : UserDataMap{};
  checkData(UserDataTexts());
  if (LeagueController::instance && res) {
    // No value means the answer carried no statistics, which the league can tell apart from an
    // empty list.
    std::optional<std::vector<LeagueController::Stat>> stats;
    if (res->info.statistics) {
      stats.emplace();
      for (const StatisticValue& v : *res->info.statistics) stats->push_back({v.name, v.value});
    }
    LeagueController::instance->checkData(stats, true);
  }
}

// Changes the account's name only when it is blank or differs from a known userNameGPS. With
// stored name "Bob", account "Bob" and userNameGPS "Ann" the name stays "Bob", and nothing is sent
// if cleaning leaves it unchanged. With a blank account the stored name is taken and sent.
void PlayfabController::checkUsername() {
  bool send = false;
  if (IsBlank(displayName) || (!IsBlank(userNameGPS) && userNameGPS != displayName)) {
    const std::string accountName = displayName;
    // The player's name is drawn once and kept as "username": the stored name first,
    // then the profile's, then the name the account already has; only an account
    // without any name draws one.
    const std::string stored = ProgressStore::GetString("username", "");
    if (!IsBlank(stored)) {
      displayName = stored;
    } else if (!IsBlank(PlayerInfo::username)) {
      displayName = PlayerInfo::username;
    } else if (IsBlank(displayName)) {
      displayName = RandomDisplayName();
    }
    // The backend is told only when its name is not already this one.
    send = CleanDisplayName(displayName) != accountName;
  }
  // Spaces are removed before the length test: "A B" becomes "AB" and passes, while "A " becomes
  // "A" and is neither stored nor sent.
  std::string joined;
  for (char c : displayName)
    if (c != ' ') joined += c;
  displayName = joined;
  if (displayName.size() < 2) return;
  KeepUsername(displayName);
  if (send) ChangeUserName(displayName);
}

void PlayfabController::KeepUsername(const std::string& name) {
  // A name the store already holds (drawn earlier or chosen) is never replaced here.
  if (!IsBlank(ProgressStore::GetString("username", ""))) return;
  ProgressStore::SetString("username", name);
  // The name in memory is filled only when blank, so a loaded profile keeps its own.
  if (IsBlank(PlayerInfo::username)) PlayerInfo::username = name;
  ProgressStore::Save();
}

std::string PlayfabController::RandomString(size_t n) {
  // A display name is public and needs no secrecy: the game's own draw will do.
  std::string out;
  for (size_t i = 0; i < n; ++i) {
    const bool upper = Random::Range(0, 2) == 0;
    // Relies on an exclusive upper bound: offset 25 gives 'Z' or 'z', and 26 would leave the
    // alphabet.
    out += static_cast<char>((upper ? 'A' : 'a') + Random::Range(0, 26));
  }
  return out;
}

// Gives 15 characters without spaces, so checkUsername leaves the drawn name unchanged.
std::string PlayfabController::RandomDisplayName() { return "Player_" + RandomString(8); }

void PlayfabController::DisableLoadScreen() {
  // Stops the countdown too, so that Update does not drop a screen that is already gone.
  loadScreenTimer = -1;
  loadScreenShown = false;
}

// Sets the flags as if a login and its synchronisation had finished, without loading data. Later
// saves raise the version, but updateData still drops them unless the backend client is logged in.
void PlayfabController::SkipLoadData() {
  isLogin = true;
  isInit = true;
  isNeedConnect = false;
  DisableLoadScreen();
}
