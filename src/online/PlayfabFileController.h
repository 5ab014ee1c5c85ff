#pragma once
// The league's recorded runs as the backend player file "replays": the own
// file (to extend and rewrite it) and another player's (the rival ghost),
// with that player's avatar from their "mp" user data. Persistent: the first
// copy registers and survives scene loads; a later one destroys its object.
//
// Another player controls their file: a download takes at most 2 MiB from the
// backend's own file host, inflates to at most 16 MiB and must be a JSON
// object of objects nested at most 8 deep; anything else counts as no file.

#include "platform/backend.h"
#include "platform/engine.h"

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>

class PlayfabFileController : public Component {
 public:
  static inline Ref<PlayfabFileController> instance;

  PlayfabFileController();
  ~PlayfabFileController() override;
  void Awake() override;
  // Offers the upload to the league.
  void Start() override;
  void Describe(FieldVisitor& f) override;
  PlayfabFileController(const PlayfabFileController&) = delete;
  PlayfabFileController& operator=(const PlayfabFileController&) = delete;

  // --- settings ---
  // Delete the own file before uploading the pending text (only with one pending).
  bool isDeletePrevFile = false;
  std::string ActiveUploadFileName = "replays";

  // --- state ---
  std::string currPlayfabID;
  std::string currEntityID, currEntityType;
  bool isNeedUpload = false;
  std::map<std::string, std::string> _entityFileJson;  // downloaded texts of the last listing
  bool isLoadPlayer = false;
  std::string strForWrite;  // the pending upload text
  bool destroyed = false;

  // --- loading ---
  // That player's avatar and "replays" file; "" only logs.
  void LoadPlayer(const std::string& playfabId);
  // Lists and downloads the files of an entity.
  void LoadFiles(const std::string& entityId, const std::string& entityType);
  // The rival's combined info arrived; no "mp" or an empty one gives a random avatar.
  static void getPlayerCombinedInfoResult(const CombinedInfo& info);
  // The rival's user data arrived.
  static void getUserDataResult(const UserDataMap& data);
  // A downloaded text as a replay document: none when it is not Base64, not
  // zlib, too large, nested too deep or not an object of objects.
  static std::optional<nlohmann::ordered_json> ReadReplayText(const std::string& text);

  // --- uploading ---
  // Uploads `text` as the own "replays" file; "" re-sends the pending text.
  void UploadFile(const std::string& text);
  // A debug description of a document's "level_0" entry.
  static void accessData(const nlohmann::ordered_json& document);
  void LoadFile(const std::map<std::string, std::string>&) {}

  static constexpr size_t kMaxDownloadBytes = size_t(2) << 20;
  static constexpr size_t kMaxDocumentBytes = size_t(16) << 20;
  static constexpr int kMaxDepth = 8;
  static constexpr int kMaxPendingRetries = 3;

 private:
  bool IsOwnEntity(const std::string& entityId) const;
  // The side of `entityId` has no usable file.
  void NoFile(bool own);
  // Whose file is being read: the own id, or the loaded player's.
  std::string LoadedPlayerId(bool own) const;
  void OnFilesListed(const FileListResult& result);
  void Download(const PlayerFile& file, bool own);
  void InitiateUpload();
  int pendingRetries = 0;  // 1350 refusals of the current upload
};
