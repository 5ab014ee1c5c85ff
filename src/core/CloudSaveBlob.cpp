#include "core/CloudSaveBlob.h"

#include "core/TextTokens.h"

#include <vector>

std::optional<CloudSaveBlob> CloudSaveBlob::Parse(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::vector<std::string> parts = TextTokens::Split(text, '*');
  if (parts.size() < 3) return std::nullopt;
  CloudSaveBlob blob;
  blob.single = parts.front();
  // The version is the last part. The multiplayer text may carry a "*" of its own
  // (a player name), so everything between the first and the last part is it.
  const std::string& version = parts.back();
  std::vector<std::string> middle(parts.begin() + 1, parts.end() - 1);
  blob.mp = TextTokens::Join(middle, "*");
  if (!version.empty()) {
    const auto parsed = TextTokens::ParseInt(version);
    blob.versionReadable = parsed.has_value();
    blob.version = parsed.value_or(0);
  }
  return blob;
}

std::string CloudSaveBlob::ToString() const { return single + "*" + mp + "*" + std::to_string(version); }
