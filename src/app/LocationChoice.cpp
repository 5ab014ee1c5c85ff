/*
 * Searches the whole career catalogue for an id and, when it is missing, builds the error from the
 * id that takes the fewest edits to reach.
 */
#include "app/LocationChoice.h"

#include "career/LocationsCatalogue.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <vector>

namespace {

// Edits (insert, delete, change) between two ids, ignoring case.
size_t Distance(const std::string& a, const std::string& b) {
  // One row of the edit table is enough: row[j] holds the cost of turning the part of a read so
  // far into the first j characters of b.
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    // Saves the upper-left value before it is overwritten, as a change of letter builds on it.
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                        std::tolower(static_cast<unsigned char>(b[j - 1]));
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::optional<std::string> LocationChoice::Check(const std::string& id) {
  const LocationsCatalogue::Areas areas = LocationsCatalogue::LoadDefault();
  const AreaData* nearestArea = nullptr;
  std::string nearest;
  size_t best = SIZE_MAX;
  for (const auto& area : areas) {
    for (const auto& location : area->locations) {
      // The match is exact, though distance ignores case: "location_1_1" is refused but gets
      // "Location_1_1" suggested at distance 0.
      if (location->Id == id) return std::nullopt;
      const size_t d = Distance(id, location->Id);
      if (d < best) {
        best = d;
        nearest = location->Id;
        nearestArea = area.get();
      }
    }
  }
  if (!nearestArea) return fmt::format("no location \"{}\": the career catalogue has no locations", id);
  std::vector<std::string> ids;
  for (const auto& location : nearestArea->locations) ids.push_back(location->Id);
  return fmt::format("no location \"{}\"; did you mean {}? ({}: {})", id, nearest, nearestArea->Id,
                     fmt::join(ids, ", "));
}
