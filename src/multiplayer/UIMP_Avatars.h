#pragma once
// The avatar window of the multiplayer menu with its rename form: the first
// rename is free, later ones cost single-player money.

#include "platform/engine.h"

#include <string>

class UIMP_Avatars : public Component {
 public:
  // --- designer fields ---
  int priceChangeName = 0;  // single-player money per paid rename

  // Whether `newName` passes the rename checks (not empty, more than two letters,
  // at least two left without blanks and "/"). A refused name is logged.
  static bool IsNameAccepted(const std::string& newName);

  // The free rename, only while PlayerInfo::isCanChangeUsernameFree is set.
  bool Click_ChangeUsername_Free(const std::string& newName);
  // The paid rename: charges priceChangeName in single-player money, then renames.
  // A refused name or too little money charges nothing.
  bool Click_ChangeUsername(const std::string& newName);

  void Describe(FieldVisitor& f) override;
};
