/*
 * Declares the local game services together with the settings and state they run on. Configure
 * stores what the game asks for, Authenticate decides signedIn, and those two together gate the
 * auth code and the saved games, while achievements and scores need only the sign-in. The
 * asynchronous calls draw their outcomes from one shared script, and the accessors at the end
 * expose what the calls left behind.
 */
#pragma once
// The game-services stand-in. The signed-in user comes from the host
// configuration; sign-in can be set to fail with a message. Saved games live
// as files under "<data directory>/saved_games/<user key>/" (or in memory).
// Achievements, scores and opened screens are kept for tests to read.
// Script("Authenticate").Fail({"message"}) fails one sign-in;
// Script("ShowSelectSavedGameUI").Answer(SavedGameHandle{...}) picks a save.

#include "platform/game_services.h"

#include <map>

struct LocalGameServicesConfig {
  std::string userId = "local-player";
  std::string userName = "Player";
  bool signInSucceeds = true;
  std::string failMessage = "Sign-in cancelled";
  std::string dataDirectory;  // "" keeps saved games in memory
  // One value serves all incremental achievements; at zero or below, IncrementAchievement refuses
  // the call.
  int achievementSteps = 100; // steps of an incremental achievement
};

struct ReportedScore {
  std::string leaderboardId;
  int64_t score = 0;
};

class LocalGameServices : public GameServices {
 public:
  explicit LocalGameServices(LocalGameServicesConfig config = {}) : config(std::move(config)) {}

  // Only stores the settings. They are read when a later call needs them, so a change takes effect
  // without a new sign-in.
  void Configure(const GameServicesConfiguration& c) override { configuration = c; }
  void Initialize() override {}
  void Activate() override {}
  void Authenticate(std::function<void(bool, const std::string&)> done) override;
  bool IsAuthenticated() const override { return signedIn; }
  std::string UserName() const override { return signedIn ? config.userName : ""; }
  std::string UserId() const override { return signedIn ? config.userId : ""; }
  std::string GetServerAuthCode() override;
  // Clears only the flag: saves, achievements, scores and screens stay, and a later sign-in finds
  // them again.
  void SignOut() override { signedIn = false; }

  // The saved-game calls ask this inside their delivered lambda, so the state at delivery counts,
  // not the state at the call.
  bool HasSavedGameClient() const override { return signedIn && configuration.savedGames; }
  void OpenSavedGame(const std::string& name, ConflictResolution resolution,
                     std::function<void(SavedGameStatus, const SavedGameHandle&)> done) override;
  void ReadSavedGame(const SavedGameHandle& game,
                     std::function<void(SavedGameStatus, const std::string&)> done) override;
  void CommitSavedGame(const SavedGameHandle& game, const std::string& bytes, double playedSeconds,
                       std::function<void(SavedGameStatus, const SavedGameHandle&)> done) override;
  void ShowSelectSavedGameUI(const std::string& title, int maxShown, bool allowCreate, bool allowDelete,
                             std::function<void(SavedGameStatus, const SavedGameHandle&)> done) override;

  void ReportProgress(const std::string& achievementId, double progress, Status done) override;
  void IncrementAchievement(const std::string& achievementId, int steps, Status done) override;
  void ShowAchievementsUI() override { screens.push_back("achievements"); }
  void ReportScore(int64_t score, const std::string& leaderboardId, Status done) override;
  void ShowLeaderboardUI(const std::string& leaderboardId) override { screens.push_back("leaderboard:" + leaderboardId); }

  // --- for the host and tests ---
  OperationScript& Script(const std::string& operation) { return script.Script(operation); }
  ServiceScript& Scripts() { return script; }
  void SetSignInSucceeds(bool ok) { config.signInSucceeds = ok; }
  // This and the accessors below return references to live members: they show later changes and
  // must not outlive the object.
  const std::map<std::string, double>& Achievements() const { return achievements; }
  const std::vector<ReportedScore>& Scores() const { return scores; }
  const std::vector<std::string>& ScreensShown() const { return screens; }
  const GameServicesConfiguration& Configuration() const { return configuration; }

 private:
  std::string SavePath(const std::string& name) const;
  bool ValidSaveName(const std::string& name) const;
  void Answer(const char* op, std::function<void(bool)> done, std::function<bool()> work);

  LocalGameServicesConfig config;
  GameServicesConfiguration configuration;
  bool signedIn = false;
  // Maps a save name to its bytes and the handle of its last commit. The name is enough as a key
  // because config.userId does not change after construction.
  std::map<std::string, std::pair<std::string, SavedGameHandle>> memorySaves;
  std::map<std::string, double> achievements;  // id -> progress 0..100
  std::vector<ReportedScore> scores;
  std::vector<std::string> screens;
  ServiceScript script;
  // As the last member it is destroyed first, so the weak copies held by callbacks expire before
  // the state they would use is gone.
  AliveToken alive;
};
