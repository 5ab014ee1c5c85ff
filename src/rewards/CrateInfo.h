#pragma once
// The player's record of one crate kind: how many are in stock, when an emptied
// stock recovers, and (for the Small kind) the free openings left today and
// when they refill. One item of the stored crate list ("Crates").

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CrateData;
class CrateData_Item;

class CrateInfo {
 public:
  std::string crateName;
  int64_t timeStamp = 0;       // recovery end, Unix seconds; 0 = none running
  int num = 0;                 // crates in stock
  int64_t timeStamp_Free = 0;  // next daily refill of the free openings
  int num_Free = 0;            // free openings left
  std::shared_ptr<CrateData> crateData;
  int reward_Gold = 0;         // gold of the last roll
  int reward_Money = 0;        // money of the last roll
  std::vector<std::shared_ptr<CrateData_Item>> rewardList;     // content of the last roll
  std::vector<std::shared_ptr<CrateData_Item>> rewardListGet;  // revealed in the current opening
  int64_t allSec = 0;       // seconds to timeStamp, as last computed
  int64_t allSec_Free = 0;  // seconds to timeStamp_Free, as last computed

  // Takes the name from the definition, then refreshes the free openings. The
  // refresh at construction stays in memory: the caller building a list stores
  // the whole list once (see refreshedAtCreation).
  CrateInfo(std::shared_ptr<CrateData> crateData, int64_t timeStamp, int num, int64_t timeStamp_Free,
            int num_Free);

  // --- text form: crateName,timeStamp,num,timeStamp_Free,num_Free ---
  std::string GetInfoAsString() const;

  // --- availability and timers ---
  bool IsAvailable();       // recovery passed or stock left
  bool IsAvailable_Free();  // daily refill time reached
  // Daily refill of a Small kind's free openings; stores the crate list when it ran.
  bool CheckFreeCrates();
  std::string GetTimerAsString();  // DD:HH:MM:SS to timeStamp
  int64_t GetTimeInSec() const;

  // --- content ---
  // Rolls the gold and money amounts and the definition's rewardNum items into rewardList.
  void GenerateContent();

  // --- stock ---
  // A free add to a Small kind spends a free opening first and adds nothing when none is left.
  void AddCrate(bool isFree, int numAdd, bool isAD);
  // One fewer; an emptied stock starts the recovery timer.
  void RemoveCrate();

  bool refreshedAtCreation = false;  // the constructor's refresh changed the record

 private:
  bool RefreshFree();
  bool IsSmall() const;
};
