#pragma once
// The backend account controller: the player's backend identity and login state,
// and the save push every change of saved progress ends with. Once the backend
// and the local save are in step a push raises the local save version and sends
// the save texts as backend user data; while a login is still needed it only
// raises the version, so the next login finds the local save newer and sends it.

#include "platform/engine.h"
#include <functional>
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
    std::function<std::string()> buildLocationsOld;         // while the old-levels service exists
    std::function<void(const std::string&)> applyLocationsOld;
    std::function<void()> loadLocationsOld;                 // the old levels from the store
  };
  SaveTexts saveTexts;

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

  // --- name ---
  // Strips "/", ",", ".", blanks and "&"; below 2 characters nothing happens.
  void ChangeUserName(const std::string& newName);
  static std::string CleanDisplayName(const std::string& name);

 private:
  void updateDataResult();
  std::string BuildSingle() const;
  void ApplySingle(const std::string& text);
};
