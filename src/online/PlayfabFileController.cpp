/*
 * Moves recorded league runs between the game and the backend's file storage. Reading is a chain
 * of callbacks: LoadPlayer asks for the player's data, LoadFiles lists their files, OnFilesListed
 * picks the one with the active name, Download fetches and checks it, and PlayerFileLinks receives
 * the document or an empty optional. Sending goes from UploadFile to InitiateUpload, which
 * requests a slot, puts the text there and finalizes it. Both roads share strForWrite and
 * isNeedUpload, so a listing of the own files can turn into an upload. Callbacks that need the
 * controller take it from the static instance and stop when it is gone.
 */
#include "online/PlayfabFileController.h"

#include "core/AllData.h"
#include "core/PlayerInfo.h"
#include "multiplayer/LeagueController.h"
#include "multiplayer/LeagueReplayDocument.h"
#include "online/PlayerFileLinks.h"
#include "online/PlayfabController.h"
#include "platform/codec.h"
#include "platform/log.h"
#include "platform/service_script/HttpAddress.h"

namespace {

// Has the signature of a backend error callback, so requests with nothing to undo on failure pass
// it directly.
void LogError(const ServiceError& error) {
  Log::Error("error.Error {}", BackendErrorName(error.code));
  Log::Error("error.ErrorMessage {}", error.message);
  Log::Error("error.ErrorDetails {}", error.details);
}

// Refuses a document nested deeper than the limit before any DOM is built, so a
// file of ten thousand brackets costs nothing.
class DepthGuard : public nlohmann::json_sax<nlohmann::json> {
 public:
  explicit DepthGuard(int maxDepth) : maxDepth(maxDepth) {}
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  // Returning false stops the parse. With a limit of 8, the ninth open bracket makes depth 9 and
  // ends it there; objects and arrays count alike.
  bool start_object(std::size_t) override { return ++depth <= maxDepth; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return --depth >= 0; }
  bool start_array(std::size_t) override { return ++depth <= maxDepth; }
  bool end_array() override { return --depth >= 0; }
  // Answering false makes sax_parse report broken JSON as a plain false instead of an exception.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  int maxDepth;
  // Brackets open at the current point of the parse.
  int depth = 0;
};

}  // namespace

PlayfabFileController::PlayfabFileController() {
  if (instance == nullptr) {
    instance = this;
  } else {
    destroyed = true;
  }
}

PlayfabFileController::~PlayfabFileController() {
  // A later copy also runs this when it is destroyed, and must not unregister the first one.
  if (instance.Get() == this) instance = nullptr;
}

void PlayfabFileController::Awake() {
  if (destroyed) {
    Object::Destroy(gameObject);
    return;
  }
  Object::DontDestroyOnLoad(gameObject);
}

void PlayfabFileController::Start() {
  if (destroyed) return;
  if (LeagueController* league = LeagueController::instance) {
    // The league keeps this function, so it looks up the instance at each call and does nothing
    // once the controller is gone.
    league->uploadReplays = [](const std::string& text) {
      if (instance) instance->UploadFile(text);
    };
  }
}

void PlayfabFileController::Describe(FieldVisitor& f) {
  f("isDeletePrevFile", isDeletePrevFile);
  f("ActiveUploadFileName", ActiveUploadFileName);
}

DUSTLINE_COMPONENT(PlayfabFileController)

// --- the rival's avatar ---

void PlayfabFileController::getPlayerCombinedInfoResult(const CombinedInfo& info) {
  const auto mp = info.userData.find("mp");
  if (mp != info.userData.end() && !mp->second.value.empty()) {
    PlayerInfo::LoadAvatarsOtherPlayer(mp->second.value);
    return;
  }
  Log::Info("PlayfabFileController: the rival has no mp data, a random avatar");
  // The random choice needs both controllers; without either one the avatar stays as it was.
  if (LeagueController::instance && AllData::Instance) {
    LeagueController::instance->playerAvatar = AllData::Instance->GetAvatarRandom();
  }
}

void PlayfabFileController::getUserDataResult(const UserDataMap& data) {
  const auto mp = data.find("mp");
  // A missing key leaves the avatar that the combined info has already set.
  if (mp == data.end()) {
    Log::Info("PlayfabFileController: the rival's user data hold no mp");
    return;
  }
  PlayerInfo::LoadAvatarsOtherPlayer(mp->second.value);
}

// --- loading ---

bool PlayfabFileController::IsOwnEntity(const std::string& entityId) const {
  // Before a login the account's entity id is empty too, so without the empty check an empty id
  // would count as the own one.
  return PlayfabController::instance != nullptr && !entityId.empty() &&
         entityId == PlayfabController::instance->entityId;
}

std::string PlayfabFileController::LoadedPlayerId(bool own) const {
  if (own && PlayfabController::instance != nullptr) return PlayfabController::instance->playFabId;
  return currPlayfabID;
}

// A missing file takes the same way as a loaded one, as an empty optional, so the receiver gets an
// answer in both cases.
void PlayfabFileController::NoFile(bool own) { PlayerFileLinks::ReplayFileArrived(LoadedPlayerId(own), std::nullopt); }

void PlayfabFileController::LoadPlayer(const std::string& playfabId) {
  Log::Debug("LoadPlayer... {}", playfabId);
  isLoadPlayer = true;
  if (playfabId.empty()) {
    Log::Error("playfabID is empty!");
    return;
  }
  currPlayfabID = playfabId;
  // Decided when the request is made and captured by the error callback, because a failed request
  // brings no entity to compare.
  const bool own = PlayfabController::instance != nullptr && playfabId == PlayfabController::instance->playFabId;
  CombinedInfoRequest request;
  request.accountInfo = request.userData = request.titleData = request.virtualCurrency = true;
  request.inventory = request.readOnlyData = request.statistics = request.profile = true;
  Backend::Get().GetPlayerCombinedInfo(
      playfabId, request,
      [playfabId](const CombinedInfo& info) {
        Log::Debug("LoadPlayer...OK! {}", playfabId);
        // The answer can come after the component was destroyed, so the instance is checked before
        // it is used.
        if (instance == nullptr) return;
        instance->currEntityID = info.account.entity.id;
        instance->currEntityType = info.account.entity.type;
        getPlayerCombinedInfoResult(info);
        instance->LoadFiles(instance->currEntityID, instance->currEntityType);
        // Asks for "mp" once more by itself; if the key is there, the avatar is loaded again from
        // this answer.
        Backend::Get().GetUserData(playfabId, {"mp"}, getUserDataResult, LogError);
      },
      [own](const ServiceError& error) {
        LogError(error);
        // The league must not wait for a side whose player could not be read.
        if (instance) instance->NoFile(own);
      });
}

void PlayfabFileController::LoadFiles(const std::string& entityId, const std::string& entityType) {
  Log::Debug("Load files...");
  currEntityID = entityId;
  currEntityType = entityType;
  const bool own = IsOwnEntity(entityId);
  Backend::Get().ListFiles(
      {entityId, entityType},
      [](const FileListResult& result) {
        if (instance) instance->OnFilesListed(result);
      },
      [own](const ServiceError& error) {
        LogError(error);
        if (instance) instance->NoFile(own);
      });
}

void PlayfabFileController::OnFilesListed(const FileListResult& result) {
  // Ownership follows the entity named in the answer, not the one last asked for, since
  // currEntityID may have changed in between.
  const bool own = IsOwnEntity(result.entity.id);
  if (result.files.empty()) {
    // Only LoadPlayer sets this flag, so a LoadFiles call made before any LoadPlayer ends quietly
    // on an empty listing.
    if (isLoadPlayer) NoFile(own);
    return;
  }
  if (own && isDeletePrevFile) {
    Log::Debug("DeletePrevFile {}", !result.files.empty());
    // Deleting is only safe with a text to put in its place.
    if (!strForWrite.empty()) {
      Backend::Get().DeleteFiles(
          result.entity, {ActiveUploadFileName},
          [] {
            Log::Debug("Delete prev file ok!");
            if (instance) instance->UploadFile("");
          },
          LogError);
      return;
    }
  }
  // A run waiting for its own upload re-sends it instead of reading the old file;
  // a rival's listing is always read.
  if (own && isNeedUpload && PlayerFileLinks::InLevelScene()) {
    // Cleared first, because an empty text does not set it again: the next own listing then reads
    // the file instead of sending once more. The text itself stays in strForWrite.
    isNeedUpload = false;
    UploadFile("");
    return;
  }
  // Drops the texts of the previous listing, which may belong to another player.
  _entityFileJson.clear();
  bool any = false;
  for (const PlayerFile& file : result.files) {
    if (file.name != ActiveUploadFileName) continue;
    // An empty entry marks a download under way; the arriving bytes replace it.
    _entityFileJson[file.name] = "";
    Download(file, own);
    any = true;
  }
  // Files under other names do not count. When a file matched, Download gives the answer instead.
  if (!any) NoFile(own);
}

void PlayfabFileController::Download(const PlayerFile& file, bool own) {
  const auto address = HttpAddress::Parse(file.downloadUrl);
  // The host is compared before any request goes out, and a refusal still reports a missing file
  // so that the receiver is answered.
  if (!address || address->host != Backend::Get().FileHost()) {
    Log::Error("PlayfabFileController: the address of {} is not on the backend's file host; not fetched", file.name);
    NoFile(own);
    return;
  }
  // The player id is worked out now and captured, so a LoadPlayer for someone else during the
  // download does not file this text under the wrong player.
  PlainHttp::Get(
      file.downloadUrl, kMaxDownloadBytes,
      [name = file.name, own, playerId = LoadedPlayerId(own)](const std::string& bytes) {
        if (instance == nullptr) return;
        // Keeps the raw text even if the checks below refuse it.
        instance->_entityFileJson[name] = bytes;
        // The league's reader checks every level; the outer caps come first.
        std::optional<nlohmann::ordered_json> document =
            ReadReplayText(bytes) ? LeagueReplayDocument::Decode(bytes) : std::nullopt;
        if (!document) {
          Log::Error("PlayfabFileController: the file {} is not a replay document; taken as none", name);
          PlayerFileLinks::ReplayFileArrived(playerId, std::nullopt);
          return;
        }
        PlayerFileLinks::ReplayFileArrived(playerId, document);
      },
      [own](const ServiceError& error) {
        Log::Error("PlayfabFileController: download failed: {}", error.message);
        if (instance) instance->NoFile(own);
      });
}

// The checks run from cheap to costly: text size, inflated size, nesting, then the full parse and
// the shape. An empty object passes, as it holds no level to refuse.
std::optional<nlohmann::ordered_json> PlayfabFileController::ReadReplayText(const std::string& text) {
  if (text.size() > kMaxDownloadBytes) return std::nullopt;
  std::optional<std::string> json = Codec::DecompressFromBase64(text, kMaxDocumentBytes);
  if (!json) return std::nullopt;
  // The text is parsed twice: this pass builds nothing and only measures the nesting, so the
  // recursive structure below is built from text already known to be shallow.
  DepthGuard guard(kMaxDepth);
  if (!nlohmann::json::sax_parse(*json, &guard)) return std::nullopt;
  // With exceptions turned off, a failed parse yields a discarded value, which the next line
  // tests.
  nlohmann::ordered_json document = nlohmann::ordered_json::parse(*json, nullptr, false);
  if (document.is_discarded() || !document.is_object()) return std::nullopt;
  for (const auto& [key, level] : document.items()) {
    if (!level.is_object()) return std::nullopt;
  }
  return document;
}

void PlayfabFileController::accessData(const nlohmann::ordered_json& document) {
  if (!document.is_object() || !document.contains("level_0")) {
    Log::Debug("accessData: no level_0");
    return;
  }
  // The const operator[] needs an existing key, which the contains check above ensures.
  const auto& level = document["level_0"];
  Log::Debug("accessData: level_0 holds {} entries, pos_0 {}", level.size(),
             level.is_object() && level.contains("pos_0") ? level["pos_0"].dump() : "none");
}

// --- uploading ---

void PlayfabFileController::UploadFile(const std::string& text) {
  Log::Debug("UploadFile...");
  // A new text replaces the pending one and gets a fresh count of retries. An empty one keeps both
  // the text and the count.
  if (!text.empty()) {
    strForWrite = text;
    isNeedUpload = true;
    pendingRetries = 0;
  }
  if (strForWrite.empty()) {
    Log::Debug("UploadFile: nothing to send");
    return;
  }
  InitiateUpload();
}

// Also the entry point for retries. Each step starts in the success callback of the one before, so
// the order is slot, put, finalize.
void PlayfabFileController::InitiateUpload() {
  const PlayfabController* account = PlayfabController::instance;
  if (account == nullptr || account->entityId.empty()) {
    Log::Warning("UploadFile: not signed in; the text waits for the next upload");
    return;
  }
  // Entity and name are copied into the callbacks, so all the steps address the same file even if
  // the account or the setting changes meanwhile.
  const EntityKey own{account->entityId, account->entityType};
  const std::string name = ActiveUploadFileName;
  Backend::Get().InitiateFileUploads(
      own, {name},
      [own, name](const std::vector<FileUploadSlot>& slots) {
        if (instance == nullptr || slots.empty()) return;
        // The text is read when the slot arrives, so one handed over after the request is what
        // gets sent.
        PlainHttp::Put(
            slots.front().uploadUrl, instance->strForWrite,
            [own, name] {
              Backend::Get().FinalizeFileUploads(
                  own, {name},
                  [](const FileListResult&) {
                    Log::Debug("UploadFile...OK!");
                    if (instance == nullptr) return;
                    // Only a finalized upload clears the flag. After a failed put or finalize it
                    // stays set, and the next own listing in a level scene sends the text again.
                    instance->isNeedUpload = false;
                    instance->pendingRetries = 0;
                    if (PlayerFileLinks::InLevelScene()) PlayerFileLinks::ReplaySaved();
                  },
                  LogError);
            },
            [](const ServiceError& error) { Log::Error("UploadFile: sending failed: {}", error.message); });
      },
      [own, name](const ServiceError& error) {
        Log::Debug("OnInitFailed");
        if (instance == nullptr) return;
        // Only an upload still open on the same file is worth a retry; other errors end this
        // attempt and leave the text pending.
        if (error.code != static_cast<int>(BackendErrorCode::EntityFileOperationPending)) {
          LogError(error);
          return;
        }
        // With a limit of 3, refusals one to three each abort and try again; the fourth makes the
        // count 4 and gives up. The reset lets the next upload start from zero.
        if (++instance->pendingRetries > kMaxPendingRetries) {
          Log::Error("UploadFile: the file stays busy after {} tries; the text waits for the next upload",
                     kMaxPendingRetries);
          instance->pendingRetries = 0;
          return;
        }
        // The open upload blocks the file, so it has to be aborted before a new slot can be
        // requested.
        Backend::Get().AbortFileUploads(
            own, {name},
            [] {
              if (instance) instance->InitiateUpload();
            },
            [](const ServiceError& abortError) {
              // Nothing left open to abort: the file is free for the next try.
              if (abortError.code == static_cast<int>(BackendErrorCode::NoPendingUpload)) {
                if (instance) instance->InitiateUpload();
                return;
              }
              LogError(abortError);
            });
      });
}
