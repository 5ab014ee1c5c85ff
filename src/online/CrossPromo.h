#pragma once
// A promotion picture whose address follows the remote setting "url_img". The
// picture is never loaded: the component only keeps the address, and takes it
// only when it is "" or an https address (http only on this machine) of at
// most 2048 characters; anything else is logged and kept as "".

#include "platform/engine.h"
#include "platform/ui.h"

#include <string>

class CrossPromo : public Component {
 public:
  ~CrossPromo() override;
  void Describe(FieldVisitor& f) override;
  // Follows the remote settings' updates, for as long as the component lives.
  void Start() override;

  Ref<Image> img;
  std::string url;  // the picture's address; "" for none
  float Timeout = 0.125f;

  // An update of the remote settings arrived.
  void OnRemoteSettings();
  // Would prepare the picture's load; nothing starts it.
  void HandleRemoteSettings(bool fromServer, bool changed, bool serverResponse);
  // "" or an address the game may load a picture from.
  static bool IsTakenAddress(const std::string& address);
  static constexpr size_t kMaxAddressLength = 2048;

 private:
  int updateHandler = -1;
};
