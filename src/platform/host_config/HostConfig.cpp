/*
 * Turns a JSON text into a HostConfig and builds and installs the local services from it. Load
 * reads the file and passes its text to Parse, which starts from Defaults and lays each section
 * over them, so a field that is absent or unusable leaves the default in place. Problems gather in
 * one list as the sections are read and are logged at the end. InstallAll then makes each service
 * from its part of the result, and UninstallAll takes them down again.
 */
#include "platform/host_config.h"
#include "platform/device.h"

#include "platform/device.h"
#include "platform/local_file.h"
#include "platform/log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <limits>

namespace {
using nlohmann::json;

// Typed reads of one section; a field of the wrong type is noted and skipped.
class Section {
 public:
  // An absent section, or one that is not an object, leaves node null. The readers then find no
  // fields and change nothing, so callers need no check of their own. node points into root, so
  // root must outlive the Section.
  Section(const json& root, const char* name, std::vector<std::string>& problems) : name(name), problems(problems) {
    if (!root.contains(name)) return;
    if (root[name].is_object()) node = &root[name];
    else Note("", "is not an object");
  }
  // Like the other readers, it leaves out untouched when the field is missing or has the wrong
  // type, so whatever out held before the call acts as the default.
  void Text(const char* key, std::string& out) {
    if (auto* v = Field(key)) {
      if (v->is_string()) out = v->get<std::string>();
      else Note(key, "is not a text");
    }
  }
  void Flag(const char* key, bool& out) {
    if (auto* v = Field(key)) {
      if (v->is_boolean()) out = v->get<bool>();
      else Note(key, "is not true or false");
    }
  }
  // Both limits are inclusive. The range is checked on the double before the cast, because
  // converting a value that does not fit T is undefined. A fraction is cut off for whole-number
  // types: 2.9 read into an int gives 2.
  template <typename T>
  void Number(const char* key, T& out, T low, T high) {
    auto* v = Field(key);
    if (!v) return;
    if (!v->is_number()) return Note(key, "is not a number");
    double d = v->get<double>();
    if (!(d >= double(low) && d <= double(high))) return Note(key, "is out of range");
    out = T(d);
  }
  // Merges into the map: keys from the file replace or join those already there, and an entry that
  // is not text is noted while the rest are still taken.
  void TextMap(const char* key, std::map<std::string, std::string>& out) {
    auto* v = Field(key);
    if (!v) return;
    if (!v->is_object()) return Note(key, "is not an object");
    for (auto it = v->begin(); it != v->end(); ++it) {
      if (it->is_string()) out[it.key()] = it->get<std::string>();
      else Note(key, "holds a value that is not a text");
    }
  }
  // All or nothing, unlike TextMap: the list is built aside, so one wrong element leaves the old
  // list whole, and a good list replaces it instead of adding to it.
  void TextList(const char* key, std::vector<std::string>& out) {
    auto* v = Field(key);
    if (!v) return;
    if (!v->is_array()) return Note(key, "is not a list");
    std::vector<std::string> list;
    for (const auto& e : *v) {
      if (!e.is_string()) return Note(key, "holds a value that is not a text");
      list.push_back(e.get<std::string>());
    }
    out = list;
  }
  // The contains test must come first, because operator[] on a const json object is undefined for
  // a missing key.
  const json* Field(const char* key) {
    if (!node || !node->contains(key)) return nullptr;
    return &(*node)[key];
  }
  // Joins section, key and reason: "ads", "link" and "is not wifi, carrier or none" become
  // "ads.link is not wifi, carrier or none". An empty key names the section alone.
  void Note(const std::string& key, const char* what) {
    problems.push_back(std::string(name) + (key.empty() ? "" : "." + key) + " " + what);
  }

 private:
  const char* name;
  std::vector<std::string>& problems;
  const json* node = nullptr;
};

// With base "conf", "prices.json" becomes "conf/prices.json". An empty name stays empty, so an
// unset file does not turn into the folder itself.
std::string Resolve(const std::string& file, const std::string& base) {
  if (file.empty() || base.empty() || std::filesystem::path(file).is_absolute()) return file;
  return (std::filesystem::path(base) / file).string();
}

// The league statistics and their ranges, from the game's league table (name, rating [min, max]).
std::optional<LeagueRule> LeagueRuleFromTable() {
  std::ifstream in(std::string(DUSTLINE_DATA_DIR) + "/catalogue/leagues.json");
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  // The false turns exceptions off: malformed text gives a discarded value, which the is_array
  // test below rejects.
  json table = json::parse(text.str(), nullptr, false);
  if (!table.is_array() || table.empty()) return std::nullopt;
  LeagueRule rule;
  for (const json& row : table) {
    // One malformed row discards the whole table, so the rules never cover just some of the
    // leagues. The order of the tests matters, as each lookup relies on the one before it.
    if (!row.is_object() || !row.contains("name") || !row["name"].is_string() || !row.contains("rating") ||
        !row["rating"].is_array() || row["rating"].size() != 2 || !row["rating"][0].is_number_integer() ||
        !row["rating"][1].is_number_integer())
      return std::nullopt;
    // Both lists grow together, so a statistic and its range share the same index.
    rule.statistics.push_back(row["name"].get<std::string>());
    rule.ranges.emplace_back(row["rating"][0].get<int64_t>(), row["rating"][1].get<int64_t>());
  }
  return rule;
}

// Names are matched exactly, including case. An empty result lets the caller note the unknown name
// under its own section.
std::optional<NetworkLink> LinkNamed(const std::string& s) {
  if (s == "wifi" || s == "localArea") return NetworkLink::LocalArea;
  if (s == "carrier") return NetworkLink::Carrier;
  if (s == "none") return NetworkLink::NotReachable;
  return std::nullopt;
}
// The store's product setup as the game ships it, in US dollars, so the main
// job shows real prices; a price list file replaces entries of its own.
std::map<std::string, StorePriceEntry> DefaultPrices() {
  // The price is kept as bare text because it feeds both the displayed string and the parsed
  // amount.
  struct Row {
    const char* storeId;
    const char* price;
    const char* title;
    const char* description;
  };
  static const Row rows[] = {
      {"qz_opened_car", "4.99", "All cars", "Opens every car of the garage"},
      {"qz_disableads", "2.99", "No ads", "Removes the adverts between runs"},
      {"qz_unlock_maps", "2.99", "All levels", "Opens every level"},
      {"qz_begin", "1.99", "Starter pack", "Starter cars, experience and gold"},
      {"qz_begint2", "4.99", "Starter pack II", "A rare car, experience and gold"},
      {"qz_bigoffer", "9.99", "Big offer", "Three heavy cars and the sixth area"},
      {"qz_online", "4.99", "Online pack", "Gold, money and blueprints for online races"},
      {"qz_americancars", "4.99", "American cars", "Three American cars"},
      {"qz_suvs", "3.99", "SUV pack", "Every SUV of the garage"},
      {"qz_trucks", "3.99", "Truck pack", "Every truck of the garage"},
      {"qz_tractors", "3.99", "Tractor pack", "Every tractor of the garage"},
      {"qz_wars", "3.99", "Military pack", "Every military car of the garage"},
      {"qz_alloffercars", "9.99", "All offer cars", "Every car of the car offers"},
      {"qz_goldsmall", "0.99", "Handful of gold", "Gold for online races"},
      {"qz_goldnormal", "1.99", "Pile of gold", "Gold for online races"},
      {"qz_goldmedium", "4.99", "Bag of gold", "Gold for online races"},
      {"qz_goldbig", "9.99", "Chest of gold", "Gold for online races"},
      {"qz_goldepic", "19.99", "Vault of gold", "Gold for online races"},
      {"qz_goldnormal_singl", "2.99", "Stack of coins", "15000 coins"},
      {"qz_goldmedium_singl", "4.99", "Sack of coins", "50000 coins"},
      {"qz_goldbig_singl", "9.99", "Chest of coins", "200000 coins"},
      {"qz_goldepic_singl", "19.99", "Vault of coins", "500000 coins"},
      {"qz_heavyduty", "2.99", "HeavyDuty", "A heavy-duty truck"},
      {"offercar_monster_1", "2.99", "Monster truck", "A radio-controlled monster truck"},
      {"offercar_monster_2", "3.99", "Monster truck", "A radio-controlled monster truck"},
      {"offercar_monster_3", "4.99", "Monster truck", "A radio-controlled monster truck"},
      {"qz_luxaryhmr", "2.99", "LuxaryHMR", "A luxury off-roader"},
  };
  std::map<std::string, StorePriceEntry> out;
  for (const Row& r : rows) {
    StorePriceEntry e;
    e.title = r.title;
    e.description = r.description;
    e.priceText = std::string("$") + r.price;
    // Parsed from the same text that priceText shows, so the two cannot drift apart; a price that
    // does not parse becomes 0.
    e.priceMicros = ParsePriceMicros(r.price).value_or(0);
    e.currencyCode = "USD";
    out[r.storeId] = e;
  }
  return out;
}

}  // namespace

// Also the base that Parse overlays, so a default set here holds for a missing file as well as for
// a file that leaves the field out.
HostConfig HostConfig::Defaults(const std::string& dataDirectory) {
  HostConfig c;
  c.store.prices = DefaultPrices();
  c.backend.dataDirectory = dataDirectory;
  // When the table cannot be read, leagueRules stays empty and the season group below is not set
  // either.
  c.backend.leagueRules = LeagueRuleFromTable();
  // The league's four statistics share one weekly season.
  if (c.backend.leagueRules) c.backend.seasons = SeasonGroup{c.backend.leagueRules->statistics, 604800};
  c.gameServices.dataDirectory = dataDirectory;
  c.store.dataDirectory = dataDirectory;
  c.taskBoard.dataDirectory = dataDirectory;
  c.analytics.dataDirectory = dataDirectory;
  return c;
}

// Never throws on malformed text: it returns the defaults with a problem recorded. base is the
// folder that relative file names are resolved against, while dataDirectory only feeds the
// defaults.
HostConfig HostConfig::Parse(const std::string& text, const std::string& dataDirectory, const std::string& base) {
  HostConfig c = Defaults(dataDirectory);
  json root = json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    c.problems.push_back("the configuration is not a JSON object");
    Log::Warning("Host configuration: not a JSON object; the defaults stand");
    return c;
  }
  auto& p = c.problems;

  Section backend(root, "backend", p);
  backend.Text("titleId", c.backend.titleId);
  // Read into a local text first, so that an empty one means the field was not given and the
  // default state stays without a note.
  std::string state;
  backend.Text("state", state);
  if (state == "up") c.backend.state = BackendState::Up;
  else if (state == "unreachable") c.backend.state = BackendState::Unreachable;
  else if (state == "unavailable") c.backend.state = BackendState::Unavailable;
  else if (!state.empty()) backend.Note("state", "is not up, unreachable or unavailable");
  backend.TextMap("titleData", c.backend.titleData);
  // Copied to a vector for TextList and back again. Without the field the same keys return; with
  // it the given list replaces them.
  std::vector<std::string> publicKeys(c.backend.publicUserDataKeys.begin(), c.backend.publicUserDataKeys.end());
  backend.TextList("publicUserDataKeys", publicKeys);
  c.backend.publicUserDataKeys = {publicKeys.begin(), publicKeys.end()};
  backend.Number<size_t>("maxFileBytes", c.backend.maxFileBytes, 1, size_t(1) << 30);
  backend.Number<int>("passwordIterations", c.backend.passwordIterations, 1, 1'000'000);
  if (auto* r = backend.Field("statisticResetSeconds")) {
    if (!r->is_object()) backend.Note("statisticResetSeconds", "is not an object");
    else
      for (auto it = r->begin(); it != r->end(); ++it) {
        // Each entry is judged alone, so a bad one is noted and the others still count. The value
        // must be written as an integer: 604800 passes, 604800.0 does not, unlike in Number.
        if (it->is_number_integer() && it->get<int64_t>() > 0 && it->get<int64_t>() < (int64_t(1) << 40))
          c.backend.statisticResetSeconds[it.key()] = it->get<int64_t>();
        else backend.Note("statisticResetSeconds", "holds a value that is not a positive whole number");
      }
  }

  // An object only has an effect when the table gave rules to change. The value true is noted as a
  // problem, since it is neither false nor an object.
  if (auto* r = backend.Field("leagueRules")) {
    // false: any league value is stored; an object changes the run allowance.
    if (r->is_boolean() && !r->get<bool>()) {
      c.backend.leagueRules.reset();
    } else if (r->is_object() && c.backend.leagueRules) {
      for (const char* key : {"pointsPerRun", "secondsPerRun", "runs"}) {
        if (!r->contains(key)) continue;
        const json& v = (*r)[key];
        if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > 1'000'000) {
          backend.Note(std::string("leagueRules.") + key, "is not a whole number from 0 to 1000000");
          continue;
        }
        // Picks the field to write by key; "runs" is the one whose name differs, going to maxRuns.
        int64_t& out = std::string(key) == "pointsPerRun"    ? c.backend.leagueRules->pointsPerRun
                       : std::string(key) == "secondsPerRun" ? c.backend.leagueRules->secondsPerRun
                                                              : c.backend.leagueRules->maxRuns;
        out = v.get<int64_t>();
      }
    } else if (!r->is_object()) {
      backend.Note("leagueRules", "is not false or an object");
    }
  }

  if (auto* r = backend.Field("seasons")) {
    // false: no season schedule; an object names the statistics and the period.
    if (r->is_boolean() && !r->get<bool>()) {
      c.backend.seasons.reset();
    } else if (r->is_object()) {
      // Starts from the current group, so an object may give just one part: {"periodSeconds":
      // 86400} keeps the league statistics and makes their season one day long.
      SeasonGroup group = c.backend.seasons.value_or(SeasonGroup{});
      if (r->contains("statistics")) {
        const json& names = (*r)["statistics"];
        // all_of is true for an empty list, so [] is accepted and leaves the group with no
        // statistics.
        if (names.is_array() && std::all_of(names.begin(), names.end(), [](const json& n) { return n.is_string(); })) {
          group.statistics = names.get<std::vector<std::string>>();
        } else {
          backend.Note("seasons.statistics", "is not a list of names");
        }
      }
      if (r->contains("periodSeconds")) {
        const json& v = (*r)["periodSeconds"];
        if (v.is_number_integer() && v.get<int64_t>() > 0 && v.get<int64_t>() < (int64_t(1) << 40)) {
          group.periodSeconds = v.get<int64_t>();
        } else {
          backend.Note("seasons.periodSeconds", "is not a positive whole number");
        }
      }
      c.backend.seasons = group;
    } else {
      backend.Note("seasons", "is not false or an object");
    }
  }
  if (auto* r = backend.Field("seed")) {
    // Written back to JSON text because the backend setting takes a string; its contents are not
    // checked here.
    if (r->is_object()) c.backend.seed = r->dump();
    else backend.Note("seed", "is not an object");
  }

  Section games(root, "gameServices", p);
  games.Text("userId", c.gameServices.userId);
  games.Text("userName", c.gameServices.userName);
  games.Flag("signIn", c.gameServices.signInSucceeds);
  games.Text("failMessage", c.gameServices.failMessage);

  Section device(root, "device", p);
  device.Text("platform", c.platform);

  Section store(root, "store", p);
  store.Text("priceListFile", c.store.priceListFile);
  c.store.priceListFile = Resolve(c.store.priceListFile, base);
  store.Flag("failInitialize", c.store.failInitialize);

  Section ads(root, "ads", p);
  ads.Flag("fill", c.ads.fill);
  std::string outcome;
  ads.Text("rewardedOutcome", outcome);
  if (outcome == "earned") c.ads.rewardedOutcome = RewardedOutcome::Earned;
  else if (outcome == "closedEarly") c.ads.rewardedOutcome = RewardedOutcome::ClosedEarly;
  else if (!outcome.empty()) ads.Note("rewardedOutcome", "is not earned or closedEarly");
  // -1 marks a field that was not given. The range starts at 0, so the file cannot produce it, and
  // the default stays.
  int memory = -1;
  ads.Number<int>("memoryMB", memory, 0, 1 << 24);
  if (memory >= 0) c.ads.memoryMB = memory;
  std::string adsLink;
  ads.Text("link", adsLink);
  if (!adsLink.empty()) {
    // An unknown name leaves this link empty, while the reachability link further down keeps its
    // earlier value.
    c.ads.link = LinkNamed(adsLink);
    if (!c.ads.link) ads.Note("link", "is not wifi, carrier or none");
  }

  Section remote(root, "remoteSettings", p);
  remote.Text("file", c.remoteSettings.file);
  c.remoteSettings.file = Resolve(c.remoteSettings.file, base);
  remote.TextMap("values", c.remoteSettings.values);
  Section tuning(root, "remoteTuning", p);
  tuning.TextMap("answers", c.remoteTuning.answers);

  Section clock(root, "worldClock", p);
  clock.Text("address", c.worldClock.address);
  clock.Number<double>("timeoutSeconds", c.worldClock.timeoutSeconds, 0.1, 120);
  clock.Number<int64_t>("maxSkewSeconds", c.worldClock.maxSkewSeconds, 0, int64_t(1) << 40);

  Section board(root, "taskBoard", p);
  board.Text("outbox", c.taskBoard.outbox);
  c.taskBoard.outbox = Resolve(c.taskBoard.outbox, base);
  board.Text("address", c.taskBoard.address);
  board.TextList("reportTypes", c.taskBoard.reportTypes);
  board.TextMap("lists", c.taskBoard.lists);
  board.Text("defaultList", c.taskBoard.defaultList);

  Section reach(root, "reachability", p);
  std::string verdict;
  reach.Text("verdict", verdict);
  static const std::pair<const char*, ReachabilityStatus> verdicts[] = {
      {"Offline", ReachabilityStatus::Offline}, {"PendingVerification", ReachabilityStatus::PendingVerification},
      {"Error", ReachabilityStatus::Error}, {"Mismatch", ReachabilityStatus::Mismatch},
      {"NetVerified", ReachabilityStatus::NetVerified}};
  // "follow" and a missing verdict both leave the setting as the defaults have it; only a name
  // from the table fixes a status.
  if (!verdict.empty() && verdict != "follow") {
    bool known = false;
    for (const auto& [n, s] : verdicts)
      if (verdict == n) c.reachability.verdict = s, known = true;
    if (!known) reach.Note("verdict", "is not a reachability status or follow");
  }
  reach.Number<int>("pendingFrames", c.reachability.pendingFrames, 0, 100000);
  std::string link;
  reach.Text("link", link);
  if (!link.empty()) {
    if (auto l = LinkNamed(link)) c.reachability.link = *l;
    else reach.Note("link", "is not wifi, carrier or none");
  }

  Section analytics(root, "analytics", p);
  analytics.Text("file", c.analytics.file);
  c.analytics.file = Resolve(c.analytics.file, base);
  analytics.Number<size_t>("maxBytes", c.analytics.maxBytes, 1024, size_t(1) << 30);
  analytics.Flag("enabled", c.analytics.enabled);

  Section relay(root, "rooms", p);
  relay.Text("host", c.rooms.host);
  relay.Number<int>("port", c.rooms.port, 0, 65535);
  relay.Number<double>("connectTimeoutSeconds", c.rooms.connectTimeoutSeconds, 0.1, 120);
  // A host is of no use without a port, so it is cleared and the settings read as if no host had
  // been named.
  if (!c.rooms.host.empty() && c.rooms.port == 0) {
    relay.Note("port", "is missing for the named host");
    c.rooms.host.clear();
  }

  // Runs after the last section so that one loop logs them all. A text that is not an object has
  // returned earlier with its own warning.
  for (const auto& problem : c.problems) Log::Warning("Host configuration: {}; its default stands", problem);
  return c;
}

// A missing file is a normal start, logged as information with no problem recorded. A file that
// exists but cannot be read is a warning and also goes into problems, where tests can see it.
HostConfig HostConfig::Load(const std::string& path, const std::string& dataDirectory) {
  LocalFile::Result file = LocalFile::Read(path, LocalFile::kConfigBytes);
  if (file.error == LocalFile::Error::Missing) {
    Log::Info("Host configuration: no file at '{}'; the defaults stand", path);
    return Defaults(dataDirectory);
  }
  if (!file.Ok()) {
    Log::Warning("Host configuration: '{}' is {}; the defaults stand", path, file.Why());
    HostConfig c = Defaults(dataDirectory);
    c.problems.push_back("the configuration file is " + file.Why());
    return c;
  }
  // For a bare file name the parent path is empty, and Resolve then leaves relative names as they
  // are.
  return Parse(*file.bytes, dataDirectory, std::filesystem::path(path).parent_path().string());
}

// The returned struct holds the same objects that are installed, so scripting one through it
// changes what the game gets from that service.
HostServices HostServices::InstallAll(const HostConfig& config) {
  HostServices s;
  // The backend first: the reachability verdict follows it.
  LocalBackendConfig backendConfig = config.backend;
  // The stand-in keeps the host's time, which a play script's clock moves.
  if (!backendConfig.clock) backendConfig.clock = [] { return DeviceClock::UnixSeconds(); };
  // Built from a copy of the settings, because config is const and the clock may have to be filled
  // in.
  s.backend = std::make_shared<LocalBackend>(backendConfig);
  Backend::Install(s.backend);
  s.reachability = std::make_shared<LocalReachability>(config.reachability);
  Reachability::Install(s.reachability);
  s.gameServices = std::make_shared<LocalGameServices>(config.gameServices);
  GameServices::Install(s.gameServices);
  // Comes before the store and the ads are built; an empty name leaves the device's own platform
  // alone.
  if (!config.platform.empty()) Device::SetPlatform(config.platform);
  s.store = std::make_shared<LocalStore>(config.store);
  Store::Install(s.store);
  s.ads = std::make_shared<LocalAds>(config.ads);
  Ads::Install(s.ads);
  s.remoteSettings = std::make_shared<LocalRemoteSettings>(config.remoteSettings);
  RemoteSettings::Install(s.remoteSettings);
  s.remoteTuning = std::make_shared<LocalRemoteTuning>(config.remoteTuning);
  RemoteTuning::Install(s.remoteTuning);
  s.rooms = std::make_shared<RoomsClient>(config.rooms);
  Rooms::Install(s.rooms);
  s.worldClock = std::make_shared<LocalWorldClock>(config.worldClock);
  WorldClock::Install(s.worldClock);
  s.taskBoard = std::make_shared<LocalTaskBoard>(config.taskBoard);
  TaskBoard::Install(s.taskBoard);
  s.analytics = std::make_shared<LocalAnalytics>(config.analytics);
  Analytics::Install(s.analytics);
  return s;
}

// A given configPath replaces only the settings file: relative names then follow that file's
// folder, while the services still keep their data in dataDirectory.
HostServices HostServices::InstallFromDataDirectory(const std::string& dataDirectory, const std::string& configPath) {
  std::string path = configPath.empty() ? (std::filesystem::path(dataDirectory) / HostConfig::kFileName).string() : configPath;
  return InstallAll(HostConfig::Load(path, dataDirectory));
}

// Reachability goes just before the backend whose state it follows, mirroring InstallAll, which
// puts the backend in first.
void HostServices::UninstallAll() {
  Analytics::Uninstall();
  Rooms::Uninstall();
  TaskBoard::Uninstall();
  WorldClock::Uninstall();
  RemoteTuning::Uninstall();
  RemoteSettings::Uninstall();
  Ads::Uninstall();
  Store::Uninstall();
  GameServices::Uninstall();
  Reachability::Uninstall();
  Backend::Uninstall();
}
