#pragma once
// The registry of designer-made definitions other than single-player cars:
// multiplayer cars, blueprints, upgrades, flags, colours, crates, drivers,
// animations, avatars, emojis and the run's medals. Everything else finds a
// definition here by name, by index or at random, and asks it the medal
// questions of the current run. One persistent instance serves the whole game.
//
// The arrays are filled from data/catalogue (one JSON file per kind, see
// CatalogueReader) when the registry wakes, and never change afterwards; their
// order is the catalogue order and an index is a position in it. The first
// registry registers and survives scene loads; a later copy removes its object.

#include "core/AnimationData.h"
#include "core/AvatarData.h"
#include "core/CarData.h"
#include "core/ColorData.h"
#include "core/CraftData.h"
#include "core/DriverData.h"
#include "core/EmojiData.h"
#include "core/FlagData.h"
#include "core/MedalData.h"
#include "core/UpgradeData.h"
#include "platform/engine.h"
#include "rewards/CrateData.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class AllData : public Component {
 public:
  static inline Ref<AllData> Instance;

  // --- designer fields ---
  // Where the catalogue files are; "" is the game's data/catalogue.
  std::string catalogueDirectory;
  void Describe(FieldVisitor& f) override;
  // Registers (or removes a later copy) and loads the catalogue.
  void Awake() override;

  // --- the catalogue, in designer order ---
  std::vector<std::shared_ptr<CarData>> Cars;
  std::vector<std::shared_ptr<CraftData>> Crafts;
  std::vector<std::shared_ptr<UpgradeData>> Upgrades;
  std::vector<std::shared_ptr<FlagData>> Flags;
  std::vector<std::shared_ptr<ColorData>> Colors;
  std::vector<std::shared_ptr<CrateData>> Crates;
  std::vector<std::shared_ptr<DriverData>> Drivers;
  std::vector<std::shared_ptr<AnimationData>> Animations;
  std::vector<std::shared_ptr<AvatarData>> Avatars;
  std::vector<std::shared_ptr<EmojiData>> Emojis;
  std::vector<std::shared_ptr<MedalData>> Medals;
  // The three multiplayer upgrades, looked up once by name at start.
  std::shared_ptr<UpgradeData> upgradeEngine;
  std::shared_ptr<UpgradeData> upgradeSpeed;
  std::shared_ptr<UpgradeData> upgradeNitro;

  // --- loading ---
  // Reads every catalogue file of `directory`; bad records are logged and left
  // out. False when a file is missing or unreadable (the rest still loads).
  bool LoadCatalogue(const std::string& directory);
  // data/catalogue under the content loader's data directory.
  static std::string DefaultCatalogueDirectory();
  // Looks up "Engine", "Speed" and "Nitro" into the cached upgrade fields.
  void CacheUpgrades();

  // --- multiplayer cars and blueprints ---
  // Logs "Нет такой машины: " + name and returns null when absent.
  std::shared_ptr<CarData> GetCar(const std::string& displayName) const;
  std::shared_ptr<CarData> GetCar(int index) const;  // null outside the list
  std::shared_ptr<CarData> GetCarRandom() const;
  int GetCarID(const std::string& displayName) const;  // 0 when absent
  std::shared_ptr<CraftData> GetCraft(const std::string& craftName) const;
  std::shared_ptr<CraftData> GetCraft(int index) const;
  std::shared_ptr<CraftData> GetCraftRandom() const;
  // Grants one random blueprint to the player's record of its car and marks the
  // car as new when the count has just reached its requirement.
  std::shared_ptr<CraftData> AddCraftRandom();

  // --- upgrades and collectible definitions (null when absent) ---
  std::shared_ptr<UpgradeData> GetUpgrade(const std::string& upgradeName) const;
  std::shared_ptr<FlagData> GetFlag(const std::string& displayName) const;
  std::shared_ptr<ColorData> GetColor(const std::string& displayName) const;
  std::shared_ptr<DriverData> GetDriver(const std::string& displayName) const;
  std::shared_ptr<AnimationData> GetAnimation(const std::string& displayName) const;
  std::shared_ptr<AvatarData> GetAvatar(const std::string& displayName) const;
  std::shared_ptr<EmojiData> GetEmoji(const std::string& displayName) const;
  std::shared_ptr<CrateData> GetCrate(const std::string& crateName) const;

  // --- uniform random picks (null when the list is empty) ---
  std::shared_ptr<FlagData> GetFlagRandom() const;
  std::shared_ptr<ColorData> GetColorRandom() const;
  std::shared_ptr<CrateData> GetCrateRandom() const;
  std::shared_ptr<DriverData> GetDriverRandom() const;
  std::shared_ptr<AnimationData> GetAnimationRandom() const;
  std::shared_ptr<AvatarData> GetAvatarRandom() const;
  std::shared_ptr<EmojiData> GetEmojiRandom() const;

  // --- medals of the current run ---
  std::shared_ptr<MedalData> GetMedal(TrickType trick) const;  // first of that trick
  bool IsHasMedalFinished() const;                           // some medal reached
  std::pair<int, int> GetMedalRewardAll() const;             // {experience, money} of the reached ones
  float GetMedalBestProgress() const;                        // largest progress / valMax, at least 0

  // Where the medal questions read the run's trick totals: the car's trick
  // detector installs itself while it lives; no source means no detector.
  using TrickProgressSource = std::function<float(TrickType)>;
  static void SetTrickProgressSource(TrickProgressSource source);

  // Uniform index in [0, count); 0 when count is 0. Shared by every random pick of
  // the profile so a seeded source makes them repeatable.
  static int RandomIndex(int count);
};
