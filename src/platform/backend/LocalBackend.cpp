/*
 * Answers the game's account, data, statistics, leaderboard, currency and file calls inside the
 * process, from a local database. A public call hands its name and arguments to the script, then
 * gives Deliver a work function that checks the request and touches the database; the result goes
 * to the ok or failed callback. The login calls and Register set the session, and most other work
 * functions refuse to run without one. Statistics move to new versions lazily, by AdvanceVersions,
 * before they are read or written. File bytes travel through the transfer server, while this code
 * hands out its addresses and stores what arrived.
 */
#include "platform/backend/LocalBackend.h"

#include "platform/backend/BackendDatabase.h"
#include "platform/backend/FileTransferServer.h"
#include "platform/backend/PasswordHash.h"
#include "platform/game_services/PlatformAuthCodes.h"
#include "platform/codec.h"
#include "platform/log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>

namespace {
constexpr const char* kEntityType = "title_player_account";
// The most rows one leaderboard request may ask for.
constexpr int kMaxBoardCount = 100;

// Refuses control characters and DEL but lets bytes above 127 through, so UTF-8 text passes. The
// unsigned char matters: as signed values those bytes would be negative and fall below the space.
// An empty string passes, so callers check the length themselves.
bool Printable(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return c >= ' ' && c != 127; });
}
bool ValidUsername(const std::string& s) {
  if (s.size() < 3 || s.size() > 20) return false;
  return std::all_of(s.begin(), s.end(),
                     [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-' || c == '.'; });
}
// Length is counted in bytes here, not in letters.
bool ValidPassword(const std::string& s) { return s.size() >= 6 && s.size() <= 100; }
// Counted in letters (UTF-8 code points), as the error text and the game's own rule count them.
bool ValidDisplayName(const std::string& s) {
  // UTF-8 continuation bytes have the form 10xxxxxx and are not counted. For the two bytes C3 A9,
  // C3 & C0 is C0 and counts, A9 & C0 is 80 and does not, so they make one letter.
  const auto letters = std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
  return letters >= 2 && letters <= 25 && Printable(s);
}
bool ValidKey(const std::string& s) { return !s.empty() && s.size() <= 64 && Printable(s); }
// Up to 100 bytes, with neither kind of slash, so a name cannot carry a path.
bool ValidFileName(const std::string& s) {
  return !s.empty() && s.size() <= 100 && Printable(s) && s.find('/') == std::string::npos &&
         s.find('\\') == std::string::npos;
}

// Whole seconds since the epoch. The periods and validity times in the config are added to this
// value, so they are in seconds too.
int64_t SystemNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

nlohmann::json Names(const std::vector<std::string>& v) { return nlohmann::json(v); }
}  // namespace

// The order counts: the clock is set before the transfer server takes its copy and before seeding
// stamps accounts, and the database exists before the transfer server gets a reference to it.
LocalBackend::LocalBackend(LocalBackendConfig c) : config(std::move(c)) {
  if (!config.clock) config.clock = SystemNow;
  if (!config.redeemAuthCode) config.redeemAuthCode = [](const std::string& code) { return PlatformAuthCodes::Redeem(code); };
  // Without a data directory SQLite keeps the database in memory, and it ends with this object.
  std::string path = ":memory:";
  if (!config.dataDirectory.empty()) {
    std::error_code ec;
    // The error_code form reports a failure without throwing; whether the database could be opened
    // is asked below.
    std::filesystem::create_directories(config.dataDirectory, ec);
    path = (std::filesystem::path(config.dataDirectory) / "backend.sqlite").string();
  }
  database = std::make_unique<BackendDatabase>(path);
  if (!database->IsOpen()) Log::Error("Backend: no database; every call will answer Service Unavailable");
  // Written at each start, also into a database that already has accounts, unlike the seed.
  for (const auto& [k, v] : config.titleData) database->WriteTitleData(k, v);
  files = std::make_unique<FileTransferServer>(*database, config.maxFileBytes, config.clock);
  // Only a database without accounts is seeded, so a restart does not make the seed's players
  // again.
  if (!config.seed.empty() && database->IsOpen() && database->AccountCount() == 0) ReadSeed(config.seed);
  // Runs once at the start to catch up on resets that fell due while the program was closed, and
  // to give statistics without a reset time their first one.
  AdvanceVersions();
}

// Makes the seed's players with their statistics and files. Text that cannot be parsed gives a
// discarded value instead of an exception, and nothing is read. Past that point a bad entry is
// skipped on its own and the rest is still read.
void LocalBackend::ReadSeed(const std::string& text) {
  // Ordered: a seeded document keeps its levels and samples in the order written.
  const nlohmann::ordered_json seed = nlohmann::ordered_json::parse(text, nullptr, false);
  if (seed.is_discarded() || !seed.is_object() || !seed.contains("accounts") || !seed["accounts"].is_array()) {
    Log::Error("Backend: the seed is not an object with a list of accounts; nothing read");
    return;
  }
  for (const auto& account : seed["accounts"]) {
    if (!account.is_object()) continue;
    const std::string name = account.value("displayName", "");
    // Linked to the game services' user (the device's player) or to a custom id.
    const bool linked = account.contains("gameServicesUser") && account["gameServicesUser"].is_string();
    // An account with neither link gets a custom id made from its name: "Fox" becomes "seed-Fox",
    // and LoginWithCustomId with that id signs in as this player.
    const std::string external = linked ? account["gameServicesUser"].get<std::string>()
                                        : account.value("customId", "seed-" + name);
    // Seeded players have no user name or password, so the link is their only way in.
    const std::string playerId = NewPlayer("", "", name, linked ? "auth" : "custom", external);
    if (playerId.empty()) {
      Log::Error("Backend: the seed's account {} could not be made", name);
      continue;
    }
    if (account.contains("statistics") && account["statistics"].is_object()) {
      for (const auto& [version, values] : account["statistics"].items()) {
        // Statistics are grouped by version number, written as a text key. "3" gives version 3,
        // and a key that is no number gives 0.
        const int v = std::atoi(version.c_str());
        if (!values.is_object() || v < 0) continue;
        std::vector<StatisticUpdate> updates;
        for (const auto& [statistic, value] : values.items()) {
          // Values that are not whole numbers are left out, without dropping the rest of the
          // version.
          if (value.is_number_integer()) updates.push_back({statistic, value.get<int32_t>()});
        }
        database->WriteStatistics(playerId, updates, v);
      }
    }
    if (account.contains("files") && account["files"].is_object()) {
      // Files belong to the entity id, not the player id, so the new account is read back to get
      // it.
      const auto acc = database->AccountById(playerId);
      for (const auto& [file, content] : account["files"].items()) {
        // A replay document is written as plain JSON; the file holds its stored form.
        const std::string bytes = content.is_string() ? content.get<std::string>()
                                                      : Codec::CompressToBase64(content.dump());
        if (acc) database->WriteFile(acc->entityId, file, bytes, Now());
      }
    }
    Log::Info("Backend: seeded player {} ({})", name, playerId);
  }
}

// Defined here because a unique_ptr needs the complete type to delete what it holds, and both
// types are complete in this file.
LocalBackend::~LocalBackend() = default;

// Tells beforehand whether unscripted work can run; Deliver makes the same two checks again when
// the call is delivered.
bool LocalBackend::Answers() const { return config.state == BackendState::Up && database->IsOpen(); }

int LocalBackend::FilePort() const { return files->Port(); }

void LocalBackend::SetTitleData(const std::string& key, const std::string& value) {
  database->WriteTitleData(key, value);
}

// --- delivery ---

template <typename T>
void LocalBackend::Deliver(const ScriptedCall& call, std::function<void(const T&)> ok, Failed failed,
                           std::function<Outcome<T>()> work) {
  // The scripted answer is copied out now, because the function below may run later and must not
  // depend on the call still being there.
  std::optional<T> canned;
  // An answer of another type than this call gives leaves canned empty, so the call goes on as if
  // no answer had been scripted.
  if (call.answer.has_value()) {
    if (const T* a = call.AnswerAs<T>()) canned = *a;
    else Log::Warning("Backend: a scripted answer of the wrong type was ignored");
  }
  call.Deliver([this, weak = alive.Weak(), failure = call.failure, canned, ok, failed, work] {
    // The backend may be gone by the time of delivery. Nothing of this object may be touched
    // before this check, and in that case neither callback is called.
    if (weak.expired()) return;
    auto fail = [&](const ServiceError& e) {
      if (failed) failed(e);
    };
    // A scripted failure comes first, then a scripted answer, and only then the backend's state. A
    // scripted reply therefore arrives even while the state is Unreachable or Unavailable.
    if (failure) return fail(*failure);
    if (canned) {
      if (ok) ok(*canned);
      return;
    }
    // The state is read at delivery, so a change made after the call was placed still decides its
    // outcome.
    if (config.state == BackendState::Unreachable) return fail(BackendErrors::CannotResolveHost());
    if (config.state == BackendState::Unavailable || !database->IsOpen())
      return fail(BackendErrors::ServiceUnavailable());
    // Reached only when nothing above has answered, so a scripted or refused call leaves the
    // database and the session unchanged. The session is also looked at here, not when the call
    // was made: a login delivered in between counts.
    Outcome<T> out = work();
    if (auto* e = std::get_if<ServiceError>(&out)) return fail(*e);
    if (ok) ok(std::get<T>(out));
  });
}

// For calls that succeed without a value. It lets them go through Deliver, with its order of
// checks, by using std::monostate as the answer and turning "no error" into that answer.
void LocalBackend::DeliverDone(const ScriptedCall& call, Done ok, Failed failed,
                               std::function<std::optional<ServiceError>()> work) {
  Deliver<std::monostate>(
      call, [ok](const std::monostate&) { if (ok) ok(); }, std::move(failed),
      [work]() -> Outcome<std::monostate> {
        if (auto e = work()) return *e;
        return std::monostate{};
      });
}

// --- accounts ---

std::optional<ServiceError> LocalBackend::CheckTitle(const std::string& titleId) const {
  // The titles are compared only when both are set; an empty id on either side passes.
  if (!config.titleId.empty() && !titleId.empty() && titleId != config.titleId) return BackendErrors::InvalidTitleId();
  return std::nullopt;
}

std::optional<ServiceError> LocalBackend::NeedSession() const {
  if (session.empty()) return BackendErrors::NotLoggedIn();
  return std::nullopt;
}

// Stores a new account and answers its player id, or an empty string when the database refuses it.
// It neither checks the names nor signs the player in; callers do both. Register passes an empty
// link kind, as its players come in by user name.
std::string LocalBackend::NewPlayer(const std::string& username, const std::string& passwordRecord,
                                    const std::string& displayName, const std::string& linkKind,
                                    const std::string& externalId) {
  BackendDatabase::Account acc;
  acc.playerId = PasswordHash::RandomHex(8);
  std::transform(acc.playerId.begin(), acc.playerId.end(), acc.playerId.begin(),
                 [](unsigned char c) { return char(std::toupper(c)); });
  // A second random id, independent of the player id. Files and entity keys use this one, so the
  // two cannot stand in for each other.
  acc.entityId = PasswordHash::RandomHex(8);
  std::transform(acc.entityId.begin(), acc.entityId.end(), acc.entityId.begin(),
                 [](unsigned char c) { return char(std::toupper(c)); });
  acc.username = username;
  acc.passwordRecord = passwordRecord;
  acc.displayName = displayName;
  acc.created = Now();
  if (!database->CreateAccount(acc, linkKind, externalId)) return "";
  Log::Info("Backend: created player {}", acc.playerId);
  return acc.playerId;
}

// Collects the parts that the request's flags ask for; an unknown player gives an empty result.
// With own false, the user name and the currency balances are left out and ReadUserData is told
// that another player is asking. Statistics are not held back here, so the caller has to clear
// that flag.
CombinedInfo LocalBackend::BuildInfo(const std::string& playerId, const CombinedInfoRequest& info, bool own) {
  CombinedInfo out;
  auto acc = database->AccountById(playerId);
  if (!acc) return out;
  // Both flags fill the same account block, so asking for either gives all of it.
  if (info.accountInfo || info.profile) {
    out.account.playerId = acc->playerId;
    out.account.displayName = acc->displayName;
    out.account.created = acc->created;
    out.account.entity = EntityKey{acc->entityId, kEntityType};
    if (own) out.account.username = acc->username;
  }
  if (info.userData) out.userData = database->ReadUserData(playerId, info.userDataKeys, !own);
  if (info.titleData) out.titleData = database->ReadTitleData(info.titleDataKeys);
  if (info.statistics) {
    // Without this, values from a version whose reset time has passed would be read as the current
    // ones.
    AdvanceVersions();
    out.statistics = database->ReadStatistics(playerId, {});
  }
  if (own && info.virtualCurrency) out.virtualCurrency = database->Balances(playerId);
  return out;
}

// Signs the player in, replacing any earlier session, so callers must have settled who the player
// is before they come here. The entity key is filled in whatever the info flags say.
LoginResult LocalBackend::MakeLoginResult(const std::string& playerId, bool created, const CombinedInfoRequest& info) {
  session = playerId;
  LoginResult r;
  r.playerId = playerId;
  r.newlyCreated = created;
  r.info = BuildInfo(playerId, info, true);
  if (auto acc = database->AccountById(playerId)) r.entity = EntityKey{acc->entityId, kEntityType};
  return r;
}

// The shared end of the two logins by an outside id. The kind is part of the lookup, so the same
// id text under "auth" and "custom" is looked up as two separate links.
LocalBackend::Outcome<LoginResult> LocalBackend::LoginLinked(const std::string& titleId, const std::string& kind,
                                                             const std::string& externalId, bool createAccount,
                                                             const CombinedInfoRequest& info) {
  if (auto e = CheckTitle(titleId)) return *e;
  if (externalId.empty() || externalId.size() > 200) return BackendErrors::InvalidParams("missing id");
  if (auto acc = database->AccountByLink(kind, externalId)) return MakeLoginResult(acc->playerId, false, info);
  // An unknown id makes a new player only when the caller asked for that.
  if (!createAccount) return BackendErrors::UserNotFound();
  std::string id = NewPlayer("", "", "", kind, externalId);
  if (id.empty()) return BackendErrors::ServiceUnavailable();
  return MakeLoginResult(id, true, info);
}

void LocalBackend::LoginWithAuthCode(const std::string& titleId, const std::string& authCode, bool createAccount,
                                     const CombinedInfoRequest& info, Answer<LoginResult> ok, Failed failed) {
  // The arguments given to the script carry a placeholder, so the code itself stays out of them.
  // The custom id and the passwords are treated the same way below.
  auto call = script.Take("LoginWithAuthCode", {{"titleId", titleId}, {"createAccount", createAccount},
                                                {"authCode", "<redacted>"}});
  Deliver<LoginResult>(call, std::move(ok), std::move(failed), [=, this]() -> Outcome<LoginResult> {
    // Checked before the code is redeemed, so a request for the wrong title does not use the code
    // up. LoginLinked checks again, which changes nothing.
    if (auto e = CheckTitle(titleId)) return *e;
    // The code is spent here, so a code is worth one login only.
    auto user = config.redeemAuthCode(authCode);
    if (!user) return BackendErrors::InvalidAuthCode();
    return LoginLinked(titleId, "auth", *user, createAccount, info);
  });
}

void LocalBackend::LoginWithCustomId(const std::string& titleId, const std::string& customId, bool createAccount,
                                     const CombinedInfoRequest& info, Answer<LoginResult> ok, Failed failed) {
  auto call = script.Take("LoginWithCustomId", {{"titleId", titleId}, {"createAccount", createAccount},
                                                {"customId", "<redacted>"}});
  // The arguments are captured by value because the work may run after the caller's own objects
  // are gone.
  Deliver<LoginResult>(call, std::move(ok), std::move(failed),
                       [=, this] { return LoginLinked(titleId, "custom", customId, createAccount, info); });
}

void LocalBackend::LoginWithUsername(const std::string& titleId, const std::string& username,
                                     const std::string& password, const CombinedInfoRequest& info,
                                     Answer<LoginResult> ok, Failed failed) {
  auto call = script.Take("LoginWithUsername",
                          {{"titleId", titleId}, {"username", username}, {"password", "<redacted>"}});
  Deliver<LoginResult>(call, std::move(ok), std::move(failed), [=, this]() -> Outcome<LoginResult> {
    if (auto e = CheckTitle(titleId)) return *e;
    // Linked players are stored with an empty user name, so an empty name must not reach the
    // lookup.
    if (username.empty() || password.empty()) return BackendErrors::InvalidParams("user name and password needed");
    auto acc = database->AccountByUsername(username);
    if (!acc) return BackendErrors::UserNotFound();
    if (!PasswordHash::Verify(password, acc->passwordRecord)) return BackendErrors::InvalidUsernameOrPassword();
    return MakeLoginResult(acc->playerId, false, info);
  });
}

// Makes a player with a user name and password and signs them in at once. The e-mail is only
// checked for being there when the request demands it; it is not handed to NewPlayer.
void LocalBackend::Register(const RegisterRequest& request, Answer<RegisterResult> ok, Failed failed) {
  auto call = script.Take("Register", {{"titleId", request.titleId}, {"username", request.username},
                                       {"displayName", request.displayName}, {"password", "<redacted>"},
                                       {"requireBothUsernameAndEmail", request.requireBothUsernameAndEmail}});
  Deliver<RegisterResult>(call, std::move(ok), std::move(failed), [=, this]() -> Outcome<RegisterResult> {
    if (auto e = CheckTitle(request.titleId)) return *e;
    if (!ValidUsername(request.username)) return BackendErrors::InvalidParams("user name: 3 to 20 letters or digits");
    if (!ValidPassword(request.password)) return BackendErrors::InvalidParams("password: 6 to 100 characters");
    if (request.requireBothUsernameAndEmail && request.email.empty())
      return BackendErrors::InvalidParams("e-mail needed");
    // The display name is optional: an empty one skips both the length check and the check for a
    // name in use.
    if (!request.displayName.empty() && !ValidDisplayName(request.displayName))
      return BackendErrors::InvalidParams("display name: 2 to 25 characters");
    if (database->AccountByUsername(request.username)) return BackendErrors::UsernameNotAvailable();
    // There is no player yet, hence the empty second argument; UpdateDisplayName passes the
    // session's id there.
    if (!request.displayName.empty() && database->DisplayNameTaken(request.displayName, ""))
      return BackendErrors::NameNotAvailable();
    // The password is hashed after all the checks, so a refused request does not pay for the
    // configured iterations.
    std::string id = NewPlayer(request.username, PasswordHash::Make(request.password, config.passwordIterations),
                               request.displayName, "", "");
    if (id.empty()) return BackendErrors::ServiceUnavailable();
    session = id;
    auto acc = database->AccountById(id);
    return RegisterResult{id, request.username, request.displayName, EntityKey{acc ? acc->entityId : "", kEntityType}};
  });
}

// Unlike Register, this refuses an empty name, since at least 2 letters are needed. The answer is
// the name as stored.
void LocalBackend::UpdateDisplayName(const std::string& name, Answer<std::string> ok, Failed failed) {
  auto call = script.Take("UpdateDisplayName", {{"displayName", name}});
  Deliver<std::string>(call, std::move(ok), std::move(failed), [=, this]() -> Outcome<std::string> {
    if (auto e = NeedSession()) return *e;
    if (!ValidDisplayName(name)) return BackendErrors::InvalidParams("display name: 2 to 25 characters");
    if (database->DisplayNameTaken(name, session)) return BackendErrors::NameNotAvailable();
    if (!database->SetDisplayName(session, name)) return BackendErrors::ServiceUnavailable();
    return name;
  });
}

// --- user data and title data ---

void LocalBackend::UpdateUserData(const std::map<std::string, std::string>& entries, Done ok, Failed failed) {
  // The script gets the keys only; the values are not among its arguments.
  nlohmann::json keys = nlohmann::json::array();
  for (const auto& [k, v] : entries) keys.push_back(k);
  auto call = script.Take("UpdateUserData", {{"keys", keys}});
  DeliverDone(call, std::move(ok), std::move(failed), [=, this]() -> std::optional<ServiceError> {
    if (auto e = NeedSession()) return e;
    if (entries.empty()) return BackendErrors::InvalidParams("no entries");
    // All entries are checked before the write, so one bad key or overlong value refuses the whole
    // update. The value limit counts bytes.
    for (const auto& [k, v] : entries) {
      if (!ValidKey(k)) return BackendErrors::InvalidParams("bad key");
      if (v.size() > config.maxUserDataValueBytes) return BackendErrors::InvalidParams("value of '" + k + "' too long");
    }
    if (!database->WriteUserData(session, entries, config.publicUserDataKeys, Now()))
      return BackendErrors::ServiceUnavailable();
    return std::nullopt;
  });
}

void LocalBackend::GetUserData(const std::string& playerId, const std::vector<std::string>& keys,
                               Answer<UserDataMap> ok, Failed failed) {
  auto call = script.Take("GetUserData", {{"playerId", playerId}, {"keys", Names(keys)}});
  Deliver<UserDataMap>(call, std::move(ok), std::move(failed), [=, this]() -> Outcome<UserDataMap> {
    if (auto e = NeedSession()) return *e;
    // An empty id means the signed-in player.
    std::string who = playerId.empty() ? session : playerId;
    if (!database->AccountById(who)) return BackendErrors::UserNotFound();
    // The last argument is true for another player's data. It compares ids, so a player who passes
    // their own id is still treated as the owner.
    return database->ReadUserData(who, keys, who != session);
  });
}

void LocalBackend::GetTitleData(const std::vector<std::string>& keys, Answer<std::map<std::string, std::string>> ok,
                                Failed failed) {
  auto call = script.Take("GetTitleData", {{"keys", Names(keys)}});
  using Map = std::map<std::string, std::string>;
  Deliver<Map>(call, std::move(ok), std::move(failed), [=, this]() -> Outcome<Map> {
    // Title data belongs to no player, yet a session is needed to read it.
    if (auto e = NeedSession()) return *e;
    return database->ReadTitleData(keys);
  });
}

void LocalBackend::GetPlayerCombinedInfo(const std::string& playerId, const CombinedInfoRequest& info,
                                         Answer<CombinedInfo> ok, Failed failed) {
  auto call = script.Take("GetPlayerCombinedInfo", {{"playerId", playerId}});
  Deliver<CombinedInfo>(call, std::move(ok), std::move(failed), [=, this]() -> Outcome<CombinedInfo> {
    if (auto e = NeedSession()) return *e;
    std::string who = playerId.empty() ? session : playerId;
    if (!database->AccountById(who)) return BackendErrors::UserNotFound();
    // Decided by comparing ids, so an empty id and the player's own id give the same full answer.
    bool own = who == session;
    CombinedInfoRequest asked = info;
    // Another player's statistics are read through the leaderboards only.
    if (!own) asked.statistics = false;
    return BuildInfo(who, asked, own);
  });
}

// --- statistics and leaderboards ---

void LocalBackend::AdvanceSeasons() {
  // A period of zero or less switches seasons off; it would also break the division below.
  if (!config.seasons || config.seasons->statistics.empty() || config.seasons->periodSeconds <= 0) return;
  const int64_t every = config.seasons->periodSeconds;
  const int64_t now = Now();
  // The first statistic of the group carries the season: its version and reset time are the ones
  // the others are set to.
  const std::string& first = config.seasons->statistics.front();
  int version = database->CurrentVersion(first);
  std::optional<int64_t> next = database->NextReset(first);
  if (!next) {
    // No reset time yet, so the first season ends one period from now and the version stays as it
    // is.
    next = now + every;
  } else if (now >= *next) {
    // Counts all the seasons that ended since the last look. With a period of 100, a reset due at
    // 1000 and the time at 1250, 250 / 100 + 1 gives 3: the version rises by 3 and the next reset
    // is 1300. At exactly 1000 it gives 1.
    const int64_t passed = (now - *next) / every + 1;
    version += int(passed);
    *next += passed * every;
    Log::Info("Backend: the league season {} starts", version);
  }
  // One season for every statistic of the group, whatever each was before.
  for (const std::string& name : config.seasons->statistics) {
    // Writes only where something differs, so a call with no reset due leaves the database alone.
    if (database->CurrentVersion(name) != version || database->NextReset(name) != next)
      database->SetVersion(name, version, next);
  }
}

// Brings statistics with a reset period to the version that belongs to the present time. No timer
// does this, so code that reads or writes current values has to call it first. Calling it again at
// the same moment changes nothing.
void LocalBackend::AdvanceVersions() {
  AdvanceSeasons();
  int64_t now = Now();
  for (const auto& [name, every] : config.statisticResetSeconds) {
    if (every <= 0) continue;
    // A statistic of the season group may also have a period of its own. It is skipped here, or
    // two schedules would move the same version.
    if (config.seasons && std::find(config.seasons->statistics.begin(), config.seasons->statistics.end(), name) !=
                              config.seasons->statistics.end())
      continue;
    int version = database->CurrentVersion(name);
    auto next = database->NextReset(name);
    if (!next) {
      // Seen for the first time: its period starts now and its version is kept.
      database->SetVersion(name, version, now + every);
      continue;
    }
    if (now < *next) continue;
    int64_t passed = (now - *next) / every + 1;
    // The next reset is counted from the old one, not from now, so the schedule does not drift.
    // With a period of 86400 and a look 90000 seconds late, 2 periods have passed and the next
    // reset lies 172800 after the old one, still ahead.
    database->SetVersion(name, version + int(passed), *next + passed * every);
    Log::Info("Backend: statistic {} starts version {}", name, version + int(passed));
  }
}

// Starts a new version by hand and answers its number. Resets already due are applied first, so
// the step of one is taken from the up-to-date version.
int LocalBackend::StartNewStatisticVersion(const std::string& statistic) {
  AdvanceVersions();
  if (config.seasons && std::find(config.seasons->statistics.begin(), config.seasons->statistics.end(), statistic) !=
                            config.seasons->statistics.end()) {
    // The whole group moves on together.
    const int version = database->CurrentVersion(statistic) + 1;
    // A start by hand begins a full period from now, while AdvanceSeasons keeps to the old
    // schedule.
    const int64_t next = Now() + config.seasons->periodSeconds;
    for (const std::string& name : config.seasons->statistics) database->SetVersion(name, version, next);
    Log::Info("Backend: the league season {} starts", version);
    return version;
  }
  int version = database->CurrentVersion(statistic) + 1;
  // Stays empty for a statistic without a positive period, which then has no reset planned.
  std::optional<int64_t> next;
  auto every = config.statisticResetSeconds.find(statistic);
  if (every != config.statisticResetSeconds.end() && every->second > 0) next = Now() + every->second;
  database->SetVersion(statistic, version, next);
  Log::Info("Backend: statistic {} starts version {}", statistic, version);
  return version;
}

void LocalBackend::UpdatePlayerStatistics(const std::vector<StatisticUpdate>& updates, Done ok, Failed failed) {
  nlohmann::json asked = nlohmann::json::array();
  for (const auto& u : updates) asked.push_back({{"name", u.name}, {"value", u.value}});
  auto call = script.Take("UpdatePlayerStatistics", {{"statistics", asked}});
  DeliverDone(call, std::move(ok), std::move(failed), [=, this]() -> std::optional<ServiceError> {
    if (auto e = NeedSession()) return e;
    if (updates.empty()) return BackendErrors::InvalidParams("no statistics");
    for (const auto& u : updates)
      if (!ValidKey(u.name)) return BackendErrors::InvalidParams("bad statistic name");
    // Comes before the league check and the write, so both work on the version that is current
    // now.
    AdvanceVersions();
    // A request naming one statistic twice keeps the later value.
    std::vector<StatisticUpdate> last;
    for (const auto& u : updates) {
      auto it = std::find_if(last.begin(), last.end(), [&](const StatisticUpdate& x) { return x.name == u.name; });
      // The later value takes the place of the first mention, so the list keeps its order and
      // holds each name once.
      if (it != last.end()) it->value = u.value;
      else last.push_back(u);
    }
    // Called as the last step before the write, because accepting an update spends the player's
    // credit.
    if (auto refused = CheckLeagueRule(last)) return refused;
    if (!database->WriteStatistics(session, last)) return BackendErrors::ServiceUnavailable();
    return std::nullopt;
  });
}

// Refuses an update that could not come from play. After it, at most one league may hold points,
// these must lie in that league's range, and the gain over all leagues must fit the credit the
// player has built up. Without configured rules everything passes.
std::optional<ServiceError> LocalBackend::CheckLeagueRule(const std::vector<StatisticUpdate>& updates) {
  if (!config.leagueRules) return std::nullopt;
  const LeagueRule& rule = *config.leagueRules;
  auto leagueIndex = [&](const std::string& name) -> int {
    for (size_t i = 0; i < rule.statistics.size(); ++i)
      if (rule.statistics[i] == name) return static_cast<int>(i);
    return -1;
  };
  bool touches = false;
  for (const auto& u : updates) touches = touches || leagueIndex(u.name) >= 0;
  // An update that names no league statistic is not held to the rule.
  if (!touches) return std::nullopt;
  // Once one league statistic is named, this covers all values in the request, also those of other
  // statistics.
  for (const auto& u : updates) {
    if (u.value < 0) return BackendErrors::InvalidParams("league rule: a negative value");
  }
  // A league without a stored value counts as 0. The sums use 64 bits so that adding several
  // values cannot overflow.
  std::vector<int64_t> before(rule.statistics.size(), 0);
  for (const StatisticValue& v : database->ReadStatistics(session, rule.statistics)) {
    const int i = leagueIndex(v.name);
    if (i >= 0) before[static_cast<size_t>(i)] = v.value;
  }
  // The stored points with the update laid over them. Leagues the request leaves out keep their
  // points, so a promotion has to clear the old league in the same request: from 90 and 0, sending
  // only 110 for the second gives 90 and 110 and is refused, while sending 0 and 110 passes this
  // check.
  std::vector<int64_t> after = before;
  for (const auto& u : updates) {
    const int i = leagueIndex(u.name);
    if (i >= 0) after[static_cast<size_t>(i)] = u.value;
  }
  // Index of the one league with points, or -1 when all are zero; the range check is then skipped.
  int nonZero = -1;
  for (size_t i = 0; i < after.size(); ++i) {
    if (after[i] == 0) continue;
    if (nonZero >= 0) return BackendErrors::InvalidParams("league rule: points in two leagues");
    nonZero = static_cast<int>(i);
  }
  if (nonZero >= 0 && static_cast<size_t>(nonZero) < rule.ranges.size()) {
    const auto [low, high] = rule.ranges[static_cast<size_t>(nonZero)];
    const int64_t value = after[static_cast<size_t>(nonZero)];
    // An upper bound of 0 means the league has no upper end. Both bounds belong to the range.
    if (value < low || (high != 0 && value > high))
      return BackendErrors::InvalidParams("league rule: points outside their league");
  }
  // Totals over all leagues, so a move between leagues counts only the difference: from 90 in one
  // to 110 in the next is a gain of 20.
  int64_t total = 0, newTotal = 0;
  for (size_t i = 0; i < after.size(); ++i) {
    total += before[i];
    newTotal += after[i];
  }
  // A season starts everyone at the entry league's first point.
  const bool seasonStart = !after.empty() && !rule.ranges.empty() && nonZero == 0 && after[0] == rule.ranges[0].first;
  // The points a player may still gain: one run's worth per run time, at most a few runs
  // banked; full at the first update. Every accepted gain spends from it, so rapid updates
  // cannot each claim a run.
  const int64_t most = rule.pointsPerRun * rule.maxRuns;
  // try_emplace leaves an existing entry alone, so only a player's first update gets the full
  // credit; later ones go on with what is left.
  auto [entry, first] = lastLeagueUpdate.try_emplace(session, LeagueCredit{most, Now()});
  LeagueCredit& credit = entry->second;
  if (!first && rule.secondsPerRun > 0) {
    // A clock that was set back gives no elapsed time instead of a negative refill.
    const int64_t elapsed = std::max<int64_t>(0, Now() - credit.since);
    // Refills in proportion to the time, rounded down and capped. With 10 points per run, 60
    // seconds per run and 3 runs, the cap is 30: a credit of 5 after 120 seconds becomes 25, and
    // after 300 seconds it would be 55 but stops at 30.
    credit.points = std::min(most, credit.points + elapsed * rule.pointsPerRun / rule.secondsPerRun);
  }
  // The refill is settled up to now, whether or not the update is accepted below.
  credit.since = Now();
  const int64_t gained = newTotal - total;
  if (!seasonStart) {
    // A fall in the total is refused as well. Only the season start is let off, and it spends no
    // credit.
    if (gained < 0 || gained > credit.points)
      return BackendErrors::InvalidParams(
          fmt::format("league rule: {} points where at most {} could be won", gained, credit.points));
    credit.points -= gained;
  }
  return std::nullopt;
}

void LocalBackend::GetPlayerStatistics(const std::vector<std::string>& names, Answer<std::vector<StatisticValue>> ok,
                                       Failed failed) {
  auto call = script.Take("GetPlayerStatistics", {{"names", Names(names)}});
  using List = std::vector<StatisticValue>;
  Deliver<List>(call, std::move(ok), std::move(failed), [=, this]() -> Outcome<List> {
    if (auto e = NeedSession()) return *e;
    AdvanceVersions();
    return database->ReadStatistics(session, names);
  });
}

// Answers a slice of the whole ranking. Positions count from 0, and a start past the last row
// gives an empty list, not an error.
void LocalBackend::GetLeaderboard(const std::string& statistic, int startPosition, int maxCount,
                                  std::optional<int> version, Answer<LeaderboardResult> ok, Failed failed) {
  // The script sees -1 where no version was given; the work below uses the optional itself.
  auto call = script.Take("GetLeaderboard", {{"statistic", statistic}, {"start", startPosition},
                                             {"maxCount", maxCount}, {"version", version ? *version : -1}});
  Deliver<LeaderboardResult>(call, std::move(ok), std::move(failed), [=, this]() -> Outcome<LeaderboardResult> {
    if (auto e = NeedSession()) return *e;
    if (statistic.empty() || startPosition < 0 || maxCount < 1 || maxCount > kMaxBoardCount)
      return BackendErrors::InvalidParams("statistic, start or count out of range");
    AdvanceVersions();
    LeaderboardResult r;
    int current = database->CurrentVersion(statistic);
    r.version = version ? *version : current;
    if (r.version < 0) return BackendErrors::InvalidParams("negative version");
    // Only the current version has a reset ahead; for any other the field is left as it was.
    if (r.version == current) r.nextReset = database->NextReset(statistic);
    auto rows = database->Board(statistic, r.version);
    for (int i = startPosition; i < int(rows.size()) && int(r.entries.size()) < maxCount; ++i)
      r.entries.push_back({rows[size_t(i)].playerId, rows[size_t(i)].displayName, i, rows[size_t(i)].value});
    return r;
  });
}

void LocalBackend::GetLeaderboardAroundPlayer(const std::string& statistic, int maxCount, std::optional<int> version,
                                              Answer<LeaderboardResult> ok, Failed failed) {
  auto call = script.Take("GetLeaderboardAroundPlayer",
                          {{"statistic", statistic}, {"maxCount", maxCount}, {"version", version ? *version : -1}});
  Deliver<LeaderboardResult>(call, std::move(ok), std::move(failed), [=, this]() -> Outcome<LeaderboardResult> {
    if (auto e = NeedSession()) return *e;
    // A count of 0 asks for the configured size, which must then pass the same limits as a given
    // one.
    int count = maxCount == 0 ? config.aroundPlayerCount : maxCount;
    if (statistic.empty() || count < 1 || count > kMaxBoardCount)
      return BackendErrors::InvalidParams("statistic or count out of range");
    AdvanceVersions();
    LeaderboardResult r;
    int current = database->CurrentVersion(statistic);
    r.version = version ? *version : current;
    if (r.version < 0) return BackendErrors::InvalidParams("negative version");
    if (r.version == current) r.nextReset = database->NextReset(statistic);
    auto rows = database->Board(statistic, r.version);
    int n = int(rows.size());
    auto me = std::find_if(rows.begin(), rows.end(), [&](const auto& row) { return row.playerId == session; });
    int start;
    if (me != rows.end()) {
      // The player in the middle of the window, the window kept full at both ends.
      int p = int(me - rows.begin());
      // On a board of 20 with a count of 5, place 10 gives a start of 8, so rows 8 to 12. Place 19
      // would give 17 and is held at 15, and place 1 would give -1 and is raised to 0. A board
      // shorter than the count starts at 0 and is shown whole.
      start = std::max(0, std::min(p - count / 2, n - count));
    } else {
      // A player without a value stands below everyone: the window is the board's end.
      start = std::max(0, n - count);
    }
    for (int i = start; i < n && int(r.entries.size()) < count; ++i)
      r.entries.push_back({rows[size_t(i)].playerId, rows[size_t(i)].displayName, i, rows[size_t(i)].value});
    return r;
  });
}

// --- virtual currency ---

void LocalBackend::AddUserVirtualCurrency(const std::string& currency, int amount, Answer<int> ok, Failed failed) {
  // Answers the new balance, not the amount added. Negative amounts are refused, so this call
  // cannot take money away.
  auto call = script.Take("AddUserVirtualCurrency", {{"currency", currency}, {"amount", amount}});
  Deliver<int>(call, std::move(ok), std::move(failed), [=, this]() -> Outcome<int> {
    if (auto e = NeedSession()) return *e;
    if (!ValidKey(currency) || amount < 0) return BackendErrors::InvalidParams("currency or amount");
    // Added in 64 bits because the sum of two ints may not fit in one; a balance past INT32_MAX
    // stops there and is no error.
    int64_t balance = int64_t(database->Balance(session, currency)) + amount;
    if (balance > INT32_MAX) balance = INT32_MAX;
    if (!database->SetBalance(session, currency, int(balance))) return BackendErrors::ServiceUnavailable();
    return int(balance);
  });
}

void LocalBackend::SubtractUserVirtualCurrency(const std::string& currency, int amount, Answer<int> ok,
                                               Failed failed) {
  auto call = script.Take("SubtractUserVirtualCurrency", {{"currency", currency}, {"amount", amount}});
  Deliver<int>(call, std::move(ok), std::move(failed), [=, this]() -> Outcome<int> {
    if (auto e = NeedSession()) return *e;
    if (!ValidKey(currency) || amount < 0) return BackendErrors::InvalidParams("currency or amount");
    int balance = database->Balance(session, currency);
    // All or nothing: a balance that does not cover the amount is left untouched. It also keeps
    // the result from going below zero.
    if (balance < amount) return BackendErrors::InsufficientFunds();
    if (!database->SetBalance(session, currency, balance - amount)) return BackendErrors::ServiceUnavailable();
    return balance - amount;
  });
}

// --- player files ---

std::optional<ServiceError> LocalBackend::CheckOwnEntity(const EntityKey& entity) const {
  if (auto e = NeedSession()) return e;
  auto acc = database->AccountById(session);
  if (!acc || entity.type != kEntityType || entity.id != acc->entityId) return BackendErrors::NotAuthorized();
  if (!files->Running()) return BackendErrors::ServiceUnavailable();
  return std::nullopt;
}

// Makes a fresh download address for each file at each call. Addresses given out earlier are not
// withdrawn and work until their own expiry.
LocalBackend::Outcome<FileListResult> LocalBackend::FileList(const EntityKey& entity) {
  FileListResult r;
  r.entity = entity;
  r.profileVersion = database->FileVersion(entity.id);
  for (const auto& f : database->ListFiles(entity.id))
    r.files.push_back({f.name, files->DownloadAddress(entity.id, f.name, Now() + config.downloadValidSeconds), f.size,
                       f.modified});
  return r;
}

void LocalBackend::ListFiles(const EntityKey& entity, Answer<FileListResult> ok, Failed failed) {
  auto call = script.Take("ListFiles", {{"entityId", entity.id}, {"entityType", entity.type}});
  Deliver<FileListResult>(call, std::move(ok), std::move(failed), [=, this]() -> Outcome<FileListResult> {
    // Any signed-in player may list any known entity, so only its type and existence are checked.
    if (auto e = NeedSession()) return *e;
    if (entity.type != kEntityType || !database->AccountByEntity(entity.id))
      return BackendErrors::InvalidParams("unknown entity");
    if (!files->Running()) return BackendErrors::ServiceUnavailable();
    return FileList(entity);
  });
}

void LocalBackend::DeleteFiles(const EntityKey& entity, const std::vector<std::string>& names, Done ok,
                               Failed failed) {
  auto call = script.Take("DeleteFiles", {{"entityId", entity.id}, {"names", Names(names)}});
  DeliverDone(call, std::move(ok), std::move(failed), [=, this]() -> std::optional<ServiceError> {
    if (auto e = CheckOwnEntity(entity)) return e;
    if (names.empty()) return BackendErrors::InvalidParams("no file names");
    // Read once before the loop. All names are checked against it before the delete, so one
    // unknown name or open upload means nothing is deleted.
    auto stored = database->ListFiles(entity.id);
    for (const auto& n : names) {
      if (files->HasOpenUpload(entity.id, n)) return BackendErrors::FileOperationPending();
      if (std::none_of(stored.begin(), stored.end(), [&](const auto& f) { return f.name == n; }))
        return BackendErrors::FileNotFound();
    }
    if (!database->DeleteFiles(entity.id, names)) return BackendErrors::ServiceUnavailable();
    return std::nullopt;
  });
}

// First half of an upload: answers one address per name for the bytes to be PUT to. Nothing is
// stored until FinalizeFileUploads.
void LocalBackend::InitiateFileUploads(const EntityKey& entity, const std::vector<std::string>& names,
                                       Answer<std::vector<FileUploadSlot>> ok, Failed failed) {
  auto call = script.Take("InitiateFileUploads", {{"entityId", entity.id}, {"names", Names(names)}});
  using Slots = std::vector<FileUploadSlot>;
  Deliver<Slots>(call, std::move(ok), std::move(failed), [=, this]() -> Outcome<Slots> {
    if (auto e = CheckOwnEntity(entity)) return *e;
    if (names.empty()) return BackendErrors::InvalidParams("no file names");
    for (const auto& n : names) {
      if (!ValidFileName(n)) return BackendErrors::InvalidParams("bad file name");
      // An open upload blocks a new one for the same file until it is finalized, aborted or
      // expired.
      if (files->HasOpenUpload(entity.id, n)) return BackendErrors::FileOperationPending();
    }
    Slots slots;
    // A second loop on purpose: opening inside the first would leave the earlier names open when a
    // later one is refused.
    for (const auto& n : names) slots.push_back({n, files->OpenUpload(entity.id, n, Now() + config.uploadValidSeconds)});
    return slots;
  });
}

void LocalBackend::FinalizeFileUploads(const EntityKey& entity, const std::vector<std::string>& names,
                                       Answer<FileListResult> ok, Failed failed) {
  auto call = script.Take("FinalizeFileUploads", {{"entityId", entity.id}, {"names", Names(names)}});
  Deliver<FileListResult>(call, std::move(ok), std::move(failed), [=, this]() -> Outcome<FileListResult> {
    if (auto e = CheckOwnEntity(entity)) return *e;
    if (names.empty()) return BackendErrors::InvalidParams("no file names");
    // Every file must have its bytes before any is taken, so a refused request changes nothing.
    for (const auto& n : names)
      if (files->UploadState(entity.id, n) != FileTransferServer::UploadStatus::Uploaded)
        return BackendErrors::NoPendingUpload();
    // Keyed by name, so a name listed twice is written once. A second TakeUpload that finds
    // nothing leaves the bytes from the first in place.
    std::map<std::string, std::string> taken;
    for (const auto& n : names) files->TakeUpload(entity.id, n, taken[n]);
    for (const auto& [n, bytes] : taken)
      if (!database->WriteFile(entity.id, n, bytes, Now())) return BackendErrors::ServiceUnavailable();
    // Lists all files of the entity, not just the ones stored now.
    return FileList(entity);
  });
}

// Gives up open uploads, including those whose bytes have arrived. Files already stored are not
// touched.
void LocalBackend::AbortFileUploads(const EntityKey& entity, const std::vector<std::string>& names, Done ok,
                                    Failed failed) {
  auto call = script.Take("AbortFileUploads", {{"entityId", entity.id}, {"names", Names(names)}});
  DeliverDone(call, std::move(ok), std::move(failed), [=, this]() -> std::optional<ServiceError> {
    if (auto e = CheckOwnEntity(entity)) return e;
    if (names.empty()) return BackendErrors::InvalidParams("no file names");
    bool any = false;
    // AbortUpload stands before "|| any" so that it runs for every name; the other way round, the
    // first success would skip the rest.
    for (const auto& n : names) any = files->AbortUpload(entity.id, n) || any;
    // Fails only if none of the names had an open upload; one match is enough for success.
    if (!any) return BackendErrors::NoPendingUpload();
    return std::nullopt;
  });
}
