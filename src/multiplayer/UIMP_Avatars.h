#pragma once
// The avatar window of the multiplayer menu with its rename form. Avatars come
// from crates and rewards; an owned one is put on with a tap. The first rename
// is free, later ones cost single-player money. A rename is asked of the
// backend first: only a name it accepts is stored and paid for, and a refusal
// (the name taken, or offline) changes nothing and says why.

#include "platform/engine.h"

#include <string>
#include <vector>

class AvatarInfo;
class Image;
class InputField;
class Text;
class UIMP_AvatarsItem;

class UIMP_Avatars : public Component {
 public:
  static inline Ref<UIMP_Avatars> instance;

  UIMP_Avatars();
  ~UIMP_Avatars() override;
  void Describe(FieldVisitor& f) override;
  void OnEnable() override;

  // --- designer fields ---
  int priceChangeUsername = 500;  // single-player money per paid rename
  Ref<Text> txt_Username, txt_Change_Username, txt_Price, txt_Error;
  Ref<Image> img_Avatar;
  Ref<InputField> input_Username;
  Ref<GameObject> go_WindowChange, go_BtnFree, go_BtnGold;
  Ref<Transform> avatars_Parent;
  std::string itemTemplate;

  std::vector<Ref<UIMP_AvatarsItem>> list_Avatars;
  bool isRenaming = false;  // a rename waits for the backend's answer

  void ResetWindow();
  void ChangeAvatar(const AvatarInfo& avatar);
  void Click_ChangeUsername_Free();
  void Click_ChangeUsername();

 private:
  // Sends the accepted name; the answer stores it (and charges `price` when above 0).
  void RequestRename(const std::string& name, int price);
  void ShowError(const std::string& key);
};
