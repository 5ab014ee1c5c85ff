#pragma once
// The host's configuration of every online stand-in, read from one JSON file
// (in the data directory, or given by path), and the installation of the
// local stand-ins it describes. The game never reads it: the app and the
// tests call HostServices, the game calls each service's Get().
//
// {
//   "version": 1,
//   "backend":       {"titleId": "", "state": "up"|"unreachable"|"unavailable", "titleData": {"k": "v"},
//                     "publicUserDataKeys": ["mp"], "maxFileBytes": 1048576,
//                     "statisticResetSeconds": {"Bronze": 604800}},
//   "gameServices":  {"userId": "...", "userName": "...", "signIn": true, "failMessage": "..."},
//   "store":         {"priceListFile": "prices.json", "failInitialize": false},
//   "ads":           {"fill": true, "rewardedOutcome": "earned"|"closedEarly", "memoryMB": 3000, "link": "wifi"},
//   "remoteSettings":{"file": "remote.json", "values": {"k": "v"}},
//   "remoteTuning":  {"answers": {"ads": "normal"}},
//   "worldClock":    {"address": "http://127.0.0.1:8080/now", "timeoutSeconds": 5, "maxSkewSeconds": 0},
//   "taskBoard":     {"outbox": "...", "address": "", "reportTypes": ["Bug"], "lists": {"Bug": "Bugs"}},
//   "reachability":  {"verdict": "follow"|"NetVerified"|"Offline"|"Error"|"Mismatch"|"PendingVerification",
//                     "pendingFrames": 1, "link": "wifi"|"carrier"|"none"},
//   "analytics":     {"file": "analytics.jsonl", "maxBytes": 4194304, "enabled": true},
//   "rooms":         {"host": "127.0.0.1", "port": 7777, "connectTimeoutSeconds": 5}
//                    (no host: the game starts its own relay on 127.0.0.1 when a race first needs one)
// }
// Relative file names are taken from the configuration file's folder. A
// missing file gives the defaults; a malformed one, or a field of the wrong
// type, is logged and the defaults stand for what could not be read.

#include "platform/ads/LocalAds.h"
#include "platform/analytics/LocalAnalytics.h"
#include "platform/backend/LocalBackend.h"
#include "platform/game_services/LocalGameServices.h"
#include "platform/reachability/LocalReachability.h"
#include "platform/rooms/RoomsClient.h"
#include "platform/remote_settings/LocalRemoteSettings.h"
#include "platform/store/LocalStore.h"
#include "platform/task_board/LocalTaskBoard.h"
#include "platform/world_clock/LocalWorldClock.h"

#include <string>
#include <vector>

struct HostConfig {
  LocalBackendConfig backend;
  LocalGameServicesConfig gameServices;
  LocalStoreConfig store;
  LocalAdsConfig ads;
  LocalRemoteSettingsConfig remoteSettings;
  LocalRemoteTuningConfig remoteTuning;
  LocalWorldClockConfig worldClock;
  LocalTaskBoardConfig taskBoard;
  LocalReachabilityConfig reachability;
  LocalAnalyticsConfig analytics;
  RoomsClientConfig rooms;
  std::string platform;  // the device's platform name ("IPhonePlayer"); "" keeps the default
  std::vector<std::string> problems;  // what could not be read, for the log and tests

  // The file's name inside the data directory.
  static constexpr const char* kFileName = "host_config.json";
  // Defaults with every data directory set to `dataDirectory`.
  static HostConfig Defaults(const std::string& dataDirectory);
  // Reads `path`; `dataDirectory` is where the stand-ins keep their data.
  static HostConfig Load(const std::string& path, const std::string& dataDirectory);
  // Reads JSON text; relative file names are taken from `baseDirectory`.
  static HostConfig Parse(const std::string& text, const std::string& dataDirectory, const std::string& baseDirectory);
};

// The stand-ins installed from one configuration; held for tests to script.
class HostServices {
 public:
  std::shared_ptr<LocalBackend> backend;
  std::shared_ptr<LocalGameServices> gameServices;
  std::shared_ptr<LocalStore> store;
  std::shared_ptr<LocalAds> ads;
  std::shared_ptr<LocalRemoteSettings> remoteSettings;
  std::shared_ptr<LocalRemoteTuning> remoteTuning;
  std::shared_ptr<LocalWorldClock> worldClock;
  std::shared_ptr<LocalTaskBoard> taskBoard;
  std::shared_ptr<LocalReachability> reachability;
  std::shared_ptr<LocalAnalytics> analytics;
  std::shared_ptr<RoomsClient> rooms;

  // Makes every stand-in from `config` and installs it as the service's Get().
  static HostServices InstallAll(const HostConfig& config);
  // Reads "<dataDirectory>/host_config.json" (or `configPath` when given) and installs.
  static HostServices InstallFromDataDirectory(const std::string& dataDirectory, const std::string& configPath = "");
  // Uninstalls every service (engine shutdown, test teardown).
  static void UninstallAll();
};
