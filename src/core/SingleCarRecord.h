#pragma once
// One single-player car inside the "single" save text: 14 fields joined by ","
// (template name, owned, equipped disk and tyre, the two wheel unlock lists,
// the four upgrade levels, paint, size, suspension, free size change). Older
// saves wrote shorter records, so a reader asks Has() before taking a field.
// This class only splits and joins the text; what a field does to the store is
// decided by DataForCloudSaveController.

#include "platform/math.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class SingleCarRecord {
 public:
  enum Field : int {
    TemplateName = 0,
    Open = 1,
    Disk = 2,
    Tire = 3,
    DiskList = 4,
    TireList = 5,
    FuelLevel = 6,
    WinchLevel = 7,
    SpeedLevel = 8,
    PowerLevel = 9,
    PaintColor = 10,
    Size = 11,
    Suspension = 12,
    FreeSize = 13,
  };
  static constexpr size_t fieldCount = 14;
  // Below this a record says too little to identify the car's wheels.
  static constexpr size_t minimumFields = 6;
  // From this many fields on the levels, paint, size and suspension are present.
  static constexpr size_t upgradeFields = 13;

  // One entry of a wheel unlock list: "index&True".
  struct WheelUnlock {
    int index = 0;
    bool open = false;
  };

  SingleCarRecord() : fields(fieldCount) {}
  // Never fails; an empty text is one empty field.
  static SingleCarRecord Parse(std::string_view text);

  size_t Count() const { return fields.size(); }
  bool Has(Field f) const { return static_cast<size_t>(f) < fields.size(); }
  const std::string& Text(Field f) const;  // "" when absent
  void Set(Field f, std::string value);
  std::string ToString() const;

  // --- wheel unlock lists ---
  // One entry per wheel, index i at position i, joined by ".".
  static std::string WriteUnlockList(const std::vector<bool>& open);
  // The entries that read as an index and a boolean; malformed ones are left out.
  static std::vector<WheelUnlock> ParseUnlockList(std::string_view text);

  // --- paint ---
  // Six upper-case hexadecimal digits RRGGBB, each channel rounded to 0..255.
  static std::string ColorToHex(Color c);
  // An HTML colour "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA"; nothing otherwise.
  static std::optional<Color> ParseHtmlColor(std::string_view text);

 private:
  std::vector<std::string> fields;
};
