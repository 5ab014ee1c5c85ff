#pragma once
// The phone platform's game services: sign-in (with a one-time server auth
// code for the backend when the "profile" scope and the code were asked for),
// the signed-in user's name and id, sign-out, saved games (open, read, write,
// the picker screen), achievements and a leaderboard with their screens.
// Every answer runs on the main thread.

#include "platform/service_script.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct GameServicesConfiguration {
  std::vector<std::string> scopes;  // e.g. {"profile"}
  bool requestServerAuthCode = false;
  bool forceRefresh = false;
  bool savedGames = false;
  bool debugLog = false;
};

// Explicit numbers: scripts name statuses by code.
enum class SavedGameStatus : int {
  Success = 0,
  TimeoutError = 1,
  InternalError = 2,
  AuthenticationError = 3,
  BadInputError = 4,
  UserClosedUI = 5,  // the picker was left without a choice
};
enum class ConflictResolution : int { LongestPlaytime = 0, MostRecentlySaved = 1, UseOriginal = 2 };

struct SavedGameHandle {
  std::string name;
  bool isOpen = false;
  int64_t lastModified = 0;    // Unix seconds
  double playedSeconds = 0;
  std::string description;
};

class GameServices {
 public:
  using Status = std::function<void(bool success)>;
  virtual ~GameServices() = default;

  // --- set-up and sign-in ---
  virtual void Configure(const GameServicesConfiguration& configuration) = 0;
  virtual void Initialize() = 0;
  virtual void Activate() = 0;
  virtual void Authenticate(std::function<void(bool success, const std::string& message)> done) = 0;
  virtual bool IsAuthenticated() const = 0;
  virtual std::string UserName() const = 0;
  virtual std::string UserId() const = 0;
  // A fresh one-time code for the backend; "" when not signed in or not configured for it.
  virtual std::string GetServerAuthCode() = 0;
  virtual void SignOut() = 0;

  // --- saved games ---
  virtual bool HasSavedGameClient() const = 0;
  virtual void OpenSavedGame(const std::string& name, ConflictResolution resolution,
                             std::function<void(SavedGameStatus, const SavedGameHandle&)> done) = 0;
  virtual void ReadSavedGame(const SavedGameHandle& game,
                             std::function<void(SavedGameStatus, const std::string& bytes)> done) = 0;
  virtual void CommitSavedGame(const SavedGameHandle& game, const std::string& bytes, double playedSeconds,
                               std::function<void(SavedGameStatus, const SavedGameHandle&)> done) = 0;
  virtual void ShowSelectSavedGameUI(const std::string& title, int maxShown, bool allowCreate, bool allowDelete,
                                     std::function<void(SavedGameStatus, const SavedGameHandle&)> done) = 0;

  // --- achievements and leaderboard ---
  virtual void ReportProgress(const std::string& achievementId, double progress, Status done) = 0;
  virtual void IncrementAchievement(const std::string& achievementId, int steps, Status done) = 0;
  virtual void ShowAchievementsUI() = 0;
  virtual void ReportScore(int64_t score, const std::string& leaderboardId, Status done) = 0;
  virtual void ShowLeaderboardUI(const std::string& leaderboardId) = 0;

  static GameServices& Get();
  static void Install(std::shared_ptr<GameServices> service);
  static void Uninstall();
  static bool IsInstalled();
};
