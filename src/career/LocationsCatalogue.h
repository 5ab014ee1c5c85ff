#pragma once
// Reads the career catalogue (areas in career order, each with its locations in
// play order) from the designer's JSON records in data/catalogue. Bad records
// are logged with the file and the record and left out; the loader never throws.

#include "career/AreaData.h"

#include <memory>
#include <string>
#include <vector>

class LocationsCatalogue {
 public:
  using Areas = std::vector<std::shared_ptr<const AreaData>>;

  // Reads "<dir>/areas.json" and "<dir>/locations.json".
  static Areas LoadFromDirectory(const std::string& catalogueDir);
  // The shipped catalogue (data/catalogue under the content root).
  static Areas LoadDefault();
  // From the two JSON texts; `origin` names them in error lines.
  static Areas LoadFromTexts(const std::string& areasJson, const std::string& locationsJson,
                             const std::string& origin, std::vector<std::string>* errors = nullptr);

  // Content root used by LoadDefault; tests and tools may point it elsewhere.
  static void SetContentRoot(const std::string& dir);
  static std::string ContentRoot();
};
