#pragma once
// The common face of designer-made definitions (multiplayer cars, collectibles,
// currencies, areas, locations): a display name and an icon. Definitions come
// from the catalogue and never change while the game runs, so the setters are
// there for callers written against the interface and do nothing.

#include <string>

class IData {
 public:
  virtual ~IData() = default;

  // --- what every definition shows ---
  virtual std::string GetDisplayName() const = 0;
  virtual std::string GetIcon() const = 0;  // sprite name

  // --- kept for the interface; catalogue definitions ignore them ---
  virtual void SetDisplayName(const std::string&) {}
  virtual void SetIcon(const std::string&) {}
};
