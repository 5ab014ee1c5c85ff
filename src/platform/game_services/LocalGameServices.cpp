/*
 * Answers sign-in, saved-game, achievement and score calls from local state. Each call that takes
 * a callback follows the same path: it takes the scripted outcome for its operation name, then
 * gives Deliver a lambda that checks the object still exists, lets a scripted failure win, and
 * only then looks at the sign-in state and the arguments. Authenticate has to succeed before the
 * others can do their work, and saved games also need the savedGames setting given to Configure.
 */
#include "platform/game_services/LocalGameServices.h"

#include "platform/backend/Sha256.h"
#include "platform/game_services/PlatformAuthCodes.h"
#include "platform/log.h"
#include "platform/local_file.h"
#include "platform/service_script/Installed.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>

namespace {
Installed<GameServices>& Slot() {
  static Installed<GameServices> slot;
  return slot;
}
int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}
}  // namespace

GameServices& GameServices::Get() { return Slot().Get([] { return std::make_shared<LocalGameServices>(); }); }
void GameServices::Install(std::shared_ptr<GameServices> s) { Slot().Install(std::move(s)); }
void GameServices::Uninstall() { Slot().Uninstall(); }
bool GameServices::IsInstalled() { return Slot().IsInstalled(); }

// A scripted failure beats config.signInSucceeds and brings its own message. signedIn takes the
// outcome before the callback runs, so done can already use the account, and a failed attempt also
// ends an earlier sign-in.
void LocalGameServices::Authenticate(std::function<void(bool, const std::string&)> done) {
  auto call = script.Take("Authenticate");
  call.Deliver([this, weak = alive.Weak(), done, failure = call.failure] {
    // The captured this does not keep the object alive, so the token is checked before any member
    // is touched.
    if (weak.expired()) return;
    bool ok = !failure && config.signInSucceeds;
    signedIn = ok;
    std::string message = ok ? "" : (failure ? failure->message : config.failMessage);
    if (done) done(ok, message);
  });
}

// Gives an empty string unless the player is signed in, a server code was requested and the scopes
// include "profile". Each successful call issues a fresh code.
std::string LocalGameServices::GetServerAuthCode() {
  if (!signedIn || !configuration.requestServerAuthCode) return "";
  if (std::find(configuration.scopes.begin(), configuration.scopes.end(), "profile") == configuration.scopes.end())
    return "";
  return PlatformAuthCodes::Issue(config.userId);
}

// Accepts 1 to 64 letters, digits, underscores or hyphens. Dots and slashes are refused, so "../x"
// cannot lead out of the user's folder. The unsigned char matters because isalnum is undefined for
// negative values.
bool LocalGameServices::ValidSaveName(const std::string& name) const {
  return !name.empty() && name.size() <= 64 &&
         std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-'; });
}

// Does not check the name itself; ReadSavedGame and CommitSavedGame call ValidSaveName before they
// come here.
std::string LocalGameServices::SavePath(const std::string& name) const {
  // The user id never becomes a path itself: its hash names the folder.
  std::string userKey = Sha256::ToHex(Sha256::Hash(config.userId)).substr(0, 16);
  return (std::filesystem::path(config.dataDirectory) / "saved_games" / userKey / (name + ".sav")).string();
}

// Touches no file: a valid name that was never saved still succeeds with an open handle. Times and
// played seconds come from an earlier commit in memorySaves.
void LocalGameServices::OpenSavedGame(const std::string& name, ConflictResolution,
                                      std::function<void(SavedGameStatus, const SavedGameHandle&)> done) {
  auto call = script.Take("OpenSavedGame", {{"name", name}});
  call.Deliver([this, weak = alive.Weak(), name, done, failure = call.failure] {
    if (weak.expired() || !done) return;
    SavedGameHandle h;
    h.name = name;
    if (failure) return done(SavedGameStatus(failure->code), h);
    if (!HasSavedGameClient()) return done(SavedGameStatus::AuthenticationError, h);
    if (!ValidSaveName(name)) return done(SavedGameStatus::BadInputError, h);
    h.isOpen = true;
    if (auto it = memorySaves.find(name); it != memorySaves.end()) h = it->second.second, h.isOpen = true;
    done(SavedGameStatus::Success, h);
  });
}

// Reads the file when a data directory is set, otherwise memorySaves. Either way a save that does
// not exist gives Success with an empty string.
void LocalGameServices::ReadSavedGame(const SavedGameHandle& game,
                                      std::function<void(SavedGameStatus, const std::string&)> done) {
  auto call = script.Take("ReadSavedGame", {{"name", game.name}});
  call.Deliver([this, weak = alive.Weak(), game, done, failure = call.failure] {
    if (weak.expired() || !done) return;
    if (failure) return done(SavedGameStatus(failure->code), "");
    if (!HasSavedGameClient()) return done(SavedGameStatus::AuthenticationError, "");
    if (!game.isOpen || !ValidSaveName(game.name)) return done(SavedGameStatus::BadInputError, "");
    if (config.dataDirectory.empty()) {
      auto it = memorySaves.find(game.name);
      return done(SavedGameStatus::Success, it == memorySaves.end() ? "" : it->second.first);
    }
    LocalFile::Result file = LocalFile::Read(SavePath(game.name), LocalFile::kConfigBytes);
    if (!file.Ok() && file.error != LocalFile::Error::Missing) {
      Log::Warning("Game services: the saved game {} is {}", game.name, file.Why());
      return done(SavedGameStatus::InternalError, "");
    }
    done(SavedGameStatus::Success, file.Ok() ? *file.bytes : "");  // a save never written reads as no data
  });
}

// Stores the bytes even when done is empty, whereas opening and reading stop early without a
// callback. On failure the caller gets back the handle it passed in, without the new time or
// played seconds.
void LocalGameServices::CommitSavedGame(const SavedGameHandle& game, const std::string& bytes, double playedSeconds,
                                        std::function<void(SavedGameStatus, const SavedGameHandle&)> done) {
  auto call = script.Take("CommitSavedGame", {{"name", game.name}, {"bytes", bytes.size()}});
  call.Deliver([this, weak = alive.Weak(), game, bytes, playedSeconds, done, failure = call.failure] {
    if (weak.expired()) return;
    auto answer = [&](SavedGameStatus s, const SavedGameHandle& h) {
      if (done) done(s, h);
    };
    if (failure) return answer(SavedGameStatus(failure->code), game);
    if (!HasSavedGameClient()) return answer(SavedGameStatus::AuthenticationError, game);
    if (!game.isOpen || !ValidSaveName(game.name)) return answer(SavedGameStatus::BadInputError, game);
    SavedGameHandle h = game;
    h.lastModified = Now();
    h.playedSeconds = playedSeconds;
    if (!config.dataDirectory.empty()) {
      // Written beside and renamed over, so a crash leaves the old save whole.
      std::string path = SavePath(game.name);
      std::error_code ec;
      std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
      std::string temp = path + ".tmp";
      {
        // The enclosing block closes the stream before the rename, which Windows can refuse while
        // the file is open.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        if (!out) {
          Log::Error("Game services: cannot write the saved game");
          return answer(SavedGameStatus::InternalError, game);
        }
      }
      std::filesystem::rename(temp, path, ec);
      if (ec) {
        Log::Error("Game services: cannot replace the saved game: {}", ec.message());
        return answer(SavedGameStatus::InternalError, game);
      }
    }
    // Updated last, so a failed file write leaves the earlier entry in place. File mode fills it
    // too, because OpenSavedGame takes its handle from here.
    memorySaves[game.name] = {bytes, h};
    answer(SavedGameStatus::Success, h);
  });
}

void LocalGameServices::ShowSelectSavedGameUI(const std::string& title, int maxShown, bool allowCreate, bool allowDelete,
                                              std::function<void(SavedGameStatus, const SavedGameHandle&)> done) {
  // Recorded at once, so the screen counts as shown even when the call then fails.
  screens.push_back("savedGames:" + title);
  auto call = script.Take("ShowSelectSavedGameUI",
                          {{"title", title}, {"maxShown", maxShown}, {"allowCreate", allowCreate}, {"allowDelete", allowDelete}});
  std::optional<SavedGameHandle> chosen;
  if (const auto* h = call.AnswerAs<SavedGameHandle>()) chosen = *h;
  call.Deliver([this, weak = alive.Weak(), done, chosen, failure = call.failure] {
    if (weak.expired() || !done) return;
    if (failure) return done(SavedGameStatus(failure->code), SavedGameHandle{});
    if (!HasSavedGameClient()) return done(SavedGameStatus::AuthenticationError, SavedGameHandle{});
    // Without a scripted choice the player leaves the screen without picking one.
    if (!chosen) return done(SavedGameStatus::UserClosedUI, SavedGameHandle{});
    // The handle goes out as scripted: unless the script set isOpen, the caller must open the save
    // before reading or committing it.
    done(SavedGameStatus::Success, *chosen);
  });
}

// Shared path of the calls that answer yes or no. work runs only while signed in and without a
// scripted failure, so a refused call changes neither achievements nor scores.
void LocalGameServices::Answer(const char* op, std::function<void(bool)> done, std::function<bool()> work) {
  auto call = script.Take(op);
  call.Deliver([this, weak = alive.Weak(), done, work, failure = call.failure] {
    if (weak.expired()) return;
    bool ok = !failure && signedIn && work();
    if (done) done(ok);
  });
}

void LocalGameServices::ReportProgress(const std::string& id, double progress, Status done) {
  Answer("ReportProgress", std::move(done), [this, id, progress] {
    // The negated test also refuses NaN.
    if (id.empty() || !(progress >= 0)) return false;
    double& p = achievements[id];
    // Progress never goes down and stops at 100: with 40 stored, a report of 30 keeps 40 and one
    // of 150 gives 100.
    p = std::max(p, std::min(progress, 100.0));
    return true;
  });
}

void LocalGameServices::IncrementAchievement(const std::string& id, int steps, Status done) {
  Answer("IncrementAchievement", std::move(done), [this, id, steps] {
    if (id.empty() || steps <= 0 || config.achievementSteps <= 0) return false;
    double& p = achievements[id];
    // Steps become a percentage: with achievementSteps at 40, a call with 10 steps adds 25. The
    // 100.0 keeps the division in floating point.
    p = std::min(100.0, p + 100.0 * steps / config.achievementSteps);
    return true;
  });
}

void LocalGameServices::ReportScore(int64_t score, const std::string& leaderboardId, Status done) {
  Answer("ReportScore", std::move(done), [this, score, leaderboardId] {
    if (leaderboardId.empty()) return false;
    // Appends each accepted report, repeats and lower scores included.
    scores.push_back({leaderboardId, score});
    return true;
  });
}
