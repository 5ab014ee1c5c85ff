#include "multiplayer/UIMP_Avatars.h"

#include "core/PlayerInfo.h"
#include "core/TextTokens.h"
#include "core/stores/ProgressStore.h"
#include "platform/log.h"

#include <algorithm>

namespace {

// Letters as the player counts them: UTF-8 continuation bytes are not letters.
size_t LetterCount(const std::string& text) {
  return static_cast<size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

bool UIMP_Avatars::IsNameAccepted(const std::string& newName) {
  if (newName.empty() || newName == " ") {
    Log::Warning("UIMP_Avatars: empty name");
    return false;
  }
  if (LetterCount(newName) <= 2 || LetterCount(TextTokens::RemoveChars(newName, " /")) < 2) {
    Log::Warning("UIMP_Avatars: name too short");
    return false;
  }
  return true;
}

bool UIMP_Avatars::Click_ChangeUsername_Free(const std::string& newName) {
  if (!PlayerInfo::isCanChangeUsernameFree) {
    Log::Warning("UIMP_Avatars: the free rename is used up");
    return false;
  }
  if (!IsNameAccepted(newName)) return false;
  PlayerInfo::ChangeUsername(newName);
  return true;
}

bool UIMP_Avatars::Click_ChangeUsername(const std::string& newName) {
  if (!IsNameAccepted(newName)) return false;
  const int money = ProgressStore::GetInt("money", 0);
  if (money < priceChangeName) {
    Log::Info("UIMP_Avatars: a rename costs {}, the player holds {}", priceChangeName, money);
    return false;
  }
  PlayerInfo::SetCurrency(Currency::MoneySingle, false, priceChangeName);
  PlayerInfo::ChangeUsername(newName);
  return true;
}

void UIMP_Avatars::Describe(FieldVisitor& f) { f("priceChangeName", priceChangeName); }

DUSTLINE_COMPONENT(UIMP_Avatars)
