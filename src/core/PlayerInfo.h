#pragma once
// The player's multiplayer profile as one process-wide record: name, money and
// gold, the chosen multiplayer car, owned crates and collectibles, and the flags
// other screens consult. It also holds SetCurrency, the one operation through
// which every subsystem changes a currency, the multiplayer car records
// (CarInfo, stored under each car's display name) and the crate and collectible
// lists with their stored texts. The whole profile travels to the backend as
// one MultiplayerProfileString ("mp").
//
// Static only: never instantiated. Reset() puts it back to its first-use state
// (the engine's shutdown and the tests call it).

#include "core/AnimationInfo.h"
#include "core/AvatarInfo.h"
#include "core/CarData.h"
#include "core/CarInfo.h"
#include "core/Currency.h"
#include "core/DriverInfo.h"
#include "core/EmojiInfo.h"
#include "rewards/CrateInfo.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CrateData;
class MultiplayerProfileString;

class PlayerInfo {
 public:
  PlayerInfo() = delete;

  // --- the profile ---
  static std::string username;  // never holds "/"
  static int gold;
  static int money;
  static int currentCar_MP;  // index in AllData::Cars
  static std::shared_ptr<CarData> newCar;  // just completed by a blueprint, shown by the hub's popup
  static std::vector<std::shared_ptr<CrateInfo>> crates;
  static std::vector<std::shared_ptr<DriverInfo>> drivers;
  static std::vector<std::shared_ptr<AnimationInfo>> animations;
  static std::vector<std::shared_ptr<AvatarInfo>> avatars;
  static std::vector<std::shared_ptr<EmojiInfo>> emojis;
  static bool isCanChangeUsernameFree;
  static bool isAvailableMP;
  static bool isNeedOpenMPInGarage;
  static bool isCloudLoaded;
  static bool isLoaded;
  // The bot opponents' nicknames (data/catalogue/nicknames.json), filled at first use.
  static const std::vector<std::string>& namePlayers();

  // Back to the first-use state: empty lists, no new car, flags cleared.
  static void Reset();

  // --- currencies ---
  // Adds (isAdd) or spends num of one currency, clamps, writes the store and
  // refreshes the hub's texts. Sends no analytics and pushes no save.
  static void SetCurrency(Currency currency, bool isAdd, int num);

  // --- name ---
  // The name rules, the same on the device and the backend: a typed name that
  // is empty or one blank, or of two letters or fewer, is refused (logged); the
  // kept name drops blanks, "/", ",", ".", "&" and control characters and must
  // keep 2 to 25 letters (UTF-8 code points). "" for a refused name.
  static std::string CheckUsername(const std::string& typed);
  static std::string CleanUsername(const std::string& name);
  static size_t LetterCount(const std::string& text);
  static constexpr size_t kUsernameMaxLetters = 25;
  // Renames at once on the device and asks the backend to follow.
  static void ChangeUsername(const std::string& newName);
  // Keeps a name the backend accepted: "username", the free rename used up, the save pushed.
  static void StoreUsername(const std::string& acceptedName);
  static std::string GetRandomUsername();
  // The name used when neither the store nor the device gives one.
  static constexpr const char* fallbackUsername = "Player";

  // --- fuel and the A/B test reads ---
  static void LoadFuel();  // "fuelTimestamp" into the fuel ticket service
  static int accountAgeInHour();
  static int pays();
  static int expSingle();
  static std::string GetTimerAsString(int sec);  // MM:SS

  // --- the profile text ---
  // "" when the name is empty (the profile is then reloaded from the store).
  static std::string GetAllInfoAsString();
  // Merges a backend text into the profile and the store; "" loads from the store.
  static void Load(const std::string& text);
  // Sets the league opponent's avatar from another player's text; touches nothing else.
  static void LoadAvatarsOtherPlayer(const std::string& text);

  // The two halves of Load: a text merged with the store, or the store alone.
  static void LoadMerge(const MultiplayerProfileString& text);
  static void LoadLocal();

  // --- multiplayer car records ---
  static std::shared_ptr<CarInfo> GetCarProgress(const std::string& carName, bool isNeedAddIfNot);
  static void SetCarProgress(const CarInfo& carInfo);
  static std::string GetCarsAsString();
  static void LoadAndSaveCars(const std::string& text);
  static std::vector<std::shared_ptr<CarData>> GetAllAvailableCarData();
  // None when the player owns no car.
  static std::shared_ptr<CarInfo> GetRandomAvailableCarInfo();

  // --- crates ---
  static void LoadCrates(const std::string& text);
  static void SaveCrates();
  static std::string GetCratesAsString();
  static std::string DefaultCratesText();
  static std::shared_ptr<CrateInfo> GetCreate(const std::string& crateName);
  static void AddCrate(const CrateData& crateData);
  static void RemoveCreate(const CrateInfo& crateInfo);
  static bool CheckAvailableCrates();

  // --- drivers ---
  static void LoadDrivers(const std::string& text);
  static void SaveDrivers();
  static std::string GetDriversAsString();
  static void AddDriver(const std::shared_ptr<DriverData>& driverData, bool isCanSelect);
  static void SelectDriver(const DriverInfo& driverInfo);
  static std::shared_ptr<DriverInfo> GetDriver(const std::string& driverName);
  static std::shared_ptr<DriverInfo> GetDriverCurrent();

  // --- animations ---
  static void LoadAnimations(const std::string& text);
  static void SaveAnimations();
  static std::string GetAnimationsAsString();
  static void AddAnimation(const std::shared_ptr<AnimationData>& animationData, bool isCanSelect);
  static void SelectAnimation(const AnimationInfo& animationInfo);
  static std::shared_ptr<AnimationInfo> GetAnimation(const std::string& animationName);
  static std::shared_ptr<AnimationInfo> GetAnimationCurrent();

  // --- avatars ---
  static void LoadAvatars(const std::string& text);
  static void SaveAvatars();
  static std::string GetAvatarsAsString();
  static void AddAvatar(const std::shared_ptr<AvatarData>& avatarData, bool isCanSelect);
  static void SelectAvatar(const AvatarInfo& avatarInfo);
  static std::shared_ptr<AvatarInfo> GetAvatar(const std::string& avatarName);
  // Loads the list first when it is empty; the first avatar when none is selected.
  static std::shared_ptr<AvatarInfo> GetAvatarCurrent();

  // --- emojis ---
  static void LoadEmojis(const std::string& text);
  static void SaveEmojis();
  static std::string GetEmojisAsString();
  static void AddEmoji(const std::shared_ptr<EmojiData>& emojiData, bool isCanSelect);
  static void SelectEmoji(const EmojiInfo& emojiInfo);
  static std::shared_ptr<EmojiInfo> GetEmoji(const std::string& emojiName);
  static std::shared_ptr<EmojiInfo> GetEmojiCurrent();
};
