/*
 * Runs the daily rotation: which mode is current, how far each has progressed, how many tickets
 * are left and when the day ends. Update waits for the game clock and then calls LoadData once,
 * which merges the stored text with the catalogue, changes the day if the time stamp has run out,
 * and writes the result back. The other methods work on the entry that Today finds through
 * dailyModeCurr, so they have nothing to act on before that load.
 */
#include "career/DailyModeController.h"

#include "career/DailyModeCatalogue.h"
#include "core/stores/ProgressStore.h"
#include "platform/engine.h"
#include "rewards/GameClock.h"
#include "rewards/TimerText.h"

#include <algorithm>
#include <cctype>

DUSTLINE_COMPONENT(DailyModeController)

namespace {

// A stored count: a decimal integer, else 0.
int ReadCount(const std::string& text) {
  // Nine characters at most keep stoi within int: 999999999 still fits. Longer or damaged text
  // reads as 0 instead of throwing.
  if (text.empty() || text.size() > 9) return 0;
  size_t start = text[0] == '-' ? 1 : 0;
  if (start == text.size()) return 0;
  for (size_t i = start; i < text.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return 0;
  return std::stoi(text);
}

// Case is ignored, so "True" and "true" both count as set.
bool ReadFlag(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text == "true";
}

// Empty parts are kept: "a,,b" gives three parts and "" gives one empty part. LoadModes relies on
// this when it counts fields.
std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  size_t from = 0;
  while (true) {
    const size_t at = text.find(sep, from);
    parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) break;
    from = at + 1;
  }
  return parts;
}

}  // namespace

DailyModeController::DailyModeController() {
  RegisterMethod("SetupMode", [this] { SetupMode(); });
  RegisterMethod("ViewWelcome", [this] { ViewWelcome(); });
}

DailyModeController::~DailyModeController() {
  if (instance.Get() == this) instance.Reset();
}

void DailyModeController::Awake() {
  Singleton::KeepNewest(instance, this);
  // A list that is already filled is kept; the catalogue serves only as the default.
  if (dailyModes.empty()) dailyModes = DailyModeCatalogue::Default();
}

void DailyModeController::Start() {
  SceneManager::sceneLoaded.Add(this, "OnSceneLoaded",
                                [this](Scene scene, LoadSceneMode) { OnSceneLoaded(scene.name); });
}

// Takes the same owner and name as the Add in Start, so the scene event does not call into a
// destroyed component.
void DailyModeController::OnDestroy() { SceneManager::sceneLoaded.Remove(this, "OnSceneLoaded"); }

// Loading before the clock is ready could compare the time stamp with the wrong time and change
// the day by mistake. LoadData sets isInitialized, which ends the waiting.
void DailyModeController::Update() {
  if (isInitialized) return;
  const GameClock* clock = GameClock::instance;
  if (clock != nullptr && clock->isInitialized) LoadData();
}

int64_t DailyModeController::Now() {
  if (GameClock* clock = GameClock::instance) return clock->NowUnix();
  // The warning is given once, as Now is called again for each timer text.
  if (!loggedNoClock) {
    loggedNoClock = true;
    Log::Warning("DailyModeController: no game clock; the daily modes run on device time");
  }
  return static_cast<int64_t>(DeviceLocalUnixTime());
}

// --- records ---

void DailyModeController::LoadModes(const std::string& text) {
  // Clearing the list ends the life of pointers handed out by Today or GetDailyModeInfo, and the
  // old index means nothing for the new list.
  dailyModesInfo.clear();
  dailyModeCurr = -1;
  for (const std::string& item : Split(text, ' ')) {
    const std::vector<std::string> fields = Split(item, ',');
    // An item without exactly three fields is dropped; LoadData then adds a new entry for that
    // mode if it has none.
    if (fields.size() != 3) continue;
    DailyModeInfo info;
    info.dailyModeData = GetDailyModeData(fields[0]);
    info.progress = ReadCount(fields[1]);
    // The maximum may have been lowered since the text was stored: with a progressMax of 12, a
    // stored 40 becomes 12 and -3 becomes 0.
    if (info.dailyModeData) info.progress = std::clamp(info.progress, 0, info.dailyModeData->progressMax);
    else info.progress = std::max(info.progress, 0);
    info.isReceived = ReadFlag(fields[2]);
    dailyModesInfo.push_back(std::move(info));
  }
}

DailyModeInfo* DailyModeController::GetDailyModeInfo(const std::string& id) {
  for (DailyModeInfo& info : dailyModesInfo)
    if (info.dailyModeData && info.dailyModeData->Id == id) return &info;
  return nullptr;
}

std::shared_ptr<const DailyModeData> DailyModeController::GetDailyModeData(const std::string& id) const {
  for (const auto& mode : dailyModes)
    if (mode && mode->Id == id) return mode;
  return nullptr;
}

// An unknown Id also gives 0, the position of the first mode.
int DailyModeController::GetDailyModeID(const std::string& id) const {
  for (size_t i = 0; i < dailyModes.size(); ++i)
    if (dailyModes[i] && dailyModes[i]->Id == id) return static_cast<int>(i);
  return 0;
}

// Gives null for an index out of range or an entry without a definition, so callers may use
// dailyModeData once the pointer is set.
DailyModeInfo* DailyModeController::Today() {
  if (dailyModeCurr < 0 || dailyModeCurr >= static_cast<int>(dailyModesInfo.size())) return nullptr;
  DailyModeInfo& info = dailyModesInfo[static_cast<size_t>(dailyModeCurr)];
  return info.dailyModeData ? &info : nullptr;
}

const DailyModeData* DailyModeController::TodayData() {
  DailyModeInfo* today = Today();
  return today != nullptr ? today->dailyModeData.get() : nullptr;
}

std::string DailyModeController::GetProgressAsString() const {
  std::string text;
  for (size_t i = 0; i < dailyModesInfo.size(); ++i) {
    if (i > 0) text += ' ';
    text += dailyModesInfo[i].GetInfoAsString();
  }
  return text;
}

DailyModeInfo* DailyModeController::GetNextDailyModeInfo() {
  if (Today() == nullptr) LoadData();
  const DailyModeData* today = TodayData();
  if (today == nullptr || dailyModes.empty()) return nullptr;
  // Rotation follows the catalogue order, not the order of the stored entries, and wraps around:
  // with eight modes, position 7 is followed by 0.
  const int next = (GetDailyModeID(today->Id) + 1) % static_cast<int>(dailyModes.size());
  return GetDailyModeInfo(dailyModes[static_cast<size_t>(next)]->Id);
}

// --- load and the day change ---

void DailyModeController::LoadData() {
  // Set first, so a load that fails below is not repeated by Update in each frame.
  isInitialized = true;
  if (dailyModes.empty()) {
    Log::Error("Что-то не то с режимом, проверь все ли режимы на месте");
    return;
  }
  const DailyModeData& first = *dailyModes.front();
  tickets = ProgressStore::GetInt(kTickets, first.ticketsAdd);
  bool firstStart = false;
  // A first start writes one item per mode, such as "dm_cargo,0,false", joined by blanks. The
  // format holds because the catalogue refuses an Id with a blank or comma.
  if (!ProgressStore::HasKey(kProgress)) {
    std::string text;
    for (size_t i = 0; i < dailyModes.size(); ++i) text += (i > 0 ? " " : "") + dailyModes[i]->Id + ",0,false";
    ProgressStore::SetString(kProgress, text);
    firstStart = true;
  }
  LoadModes(ProgressStore::GetString(kProgress, ""));
  // A mode new to the catalogue gets a fresh entry at the end, so positions here can differ from
  // those in dailyModes; that is why indexOf goes by Id.
  for (const auto& mode : dailyModes) {
    if (IsHasProgress(mode->Id)) continue;
    DailyModeInfo info;
    info.dailyModeData = mode;
    dailyModesInfo.push_back(std::move(info));
  }
  auto indexOf = [this](const std::string& id) {
    for (size_t i = 0; i < dailyModesInfo.size(); ++i)
      if (dailyModesInfo[i].dailyModeData && dailyModesInfo[i].dailyModeData->Id == id) return static_cast<int>(i);
    return -1;
  };
  dailyModeCurr = indexOf(ProgressStore::GetString(kCurrent, first.Id));
  // The stored mode may have left the catalogue; the rotation then restarts at the first one.
  if (dailyModeCurr < 0) {
    ProgressStore::SetString(kCurrent, first.Id);
    dailyModeCurr = indexOf(first.Id);
  }
  // The clock has to be set up before Now is read for the day check.
  if (GameClock* clock = GameClock::instance; clock != nullptr && !clock->isInitialized) clock->InitLocal();
  if (DailyModeInfo* today = Today()) today->CheckRewards();

  const int64_t now = Now();
  // Without a stored stamp the difference is 0, so a first start also takes the branch below and
  // gets its first stamp.
  const int64_t stamp = ProgressStore::GetLong(kTimeStamp, now);
  dailyModeTimeStamp = stamp;
  const int64_t d = stamp - now;
  Log::Debug("DailyModeController: d {} stamp {} now {}", d, stamp, now);
  // Up to about 27.8 hours ahead is accepted; further means the clock went back.
  if (d <= 0 || d > 100000 || stamp <= 0) {
    // The new day counts from now, not from the old stamp, so after five days away the rotation
    // moves on by one mode, not by five.
    dailyModeTimeStamp = now + 86400;
    ProgressStore::SetLong(kTimeStamp, dailyModeTimeStamp);
    if (DailyModeInfo* left = Today()) {
      // The mode being left is cleared, so it begins from zero when the rotation comes back to it.
      left->progress = 0;
      left->isReceived = false;
      tickets = left->dailyModeData->ticketsAdd;
      Log::Debug("DailyModeController: the day changes, leaving {}", left->dailyModeData->Id);
      // A first start stays on the first mode; otherwise a new player would begin with the second.
      if (!firstStart) {
        // The pointer refers to an element of dailyModesInfo, so subtracting the start of the
        // vector gives its index.
        if (DailyModeInfo* next = GetNextDailyModeInfo())
          dailyModeCurr = static_cast<int>(next - dailyModesInfo.data());
      }
    }
  }
  const DailyModeData* today = TodayData();
  if (today == nullptr) {
    Log::Error("Что-то не то с режимом, проверь все ли режимы на месте");
    return;
  }
  Log::Debug("DailyModeController: today is {}", today->Id);
  ProgressStore::SetInt(kTickets, tickets);
  ProgressStore::SetString(kCurrent, today->Id);
  ProgressStore::SetString(kProgress, GetProgressAsString());
  ProgressStore::Save();
}

void DailyModeController::AddProgress(int numAdd) {
  DailyModeInfo* today = Today();
  if (today == nullptr) return;
  // Held between 0 and the maximum: 10 of 12 plus 5 gives 12, and a negative numAdd cannot go
  // below 0.
  today->progress = std::min(today->progress + numAdd, today->dailyModeData->progressMax);
  today->progress = std::max(today->progress, 0);
  ProgressStore::SetString(kProgress, GetProgressAsString());
  ProgressStore::Save();
}

void DailyModeController::GetRewards() {
  DailyModeInfo* today = Today();
  // Taken once: a second tap (or a stale window) must not pay again.
  if (today == nullptr || today->isReceived || today->progress < today->dailyModeData->progressMax) return;
  today->GetRewards();
  // Written after the rewards are given, so the stored text reflects the entry as the payout left
  // it.
  ProgressStore::SetString(kProgress, GetProgressAsString());
  ProgressStore::Save();
}

// Puts the count in the store without calling Save, unlike AddProgress and GetRewards.
void DailyModeController::StoreTickets() { ProgressStore::SetInt(kTickets, tickets); }

std::string DailyModeController::FormatTimer(int64_t seconds) {
  if (seconds <= 0) return "00:00:00:00";
  return TimerText::DaysHoursMinutesSeconds(seconds);
}

// Reads the stamp from the store each time. With none stored, or one that has passed, the text is
// "00:00:00:00"; the day itself changes only in LoadData.
std::string DailyModeController::GetTimerAsString() {
  const int64_t now = Now();
  dailyModeTimeStamp = ProgressStore::GetLong(kTimeStamp, now);
  const int64_t remaining = dailyModeTimeStamp - now;
  Log::Debug("DailyModeController: timer now {} stamp {} remaining {}", now, dailyModeTimeStamp, remaining);
  return FormatTimer(remaining);
}
