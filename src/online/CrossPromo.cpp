/*
 * Keeps url in step with a remote setting: Start subscribes, each update runs OnRemoteSettings,
 * and the destructor unsubscribes with the handler number Start kept.
 */
#include "online/CrossPromo.h"

#include "platform/log.h"
#include "platform/remote_settings.h"
#include "platform/service_script/HttpAddress.h"

DUSTLINE_COMPONENT(CrossPromo)

CrossPromo::~CrossPromo() {
  // A negative handler means Start never ran, so there is nothing to remove.
  if (updateHandler >= 0 && RemoteSettings::IsInstalled()) RemoteSettings::Get().RemoveUpdatedHandler(updateHandler);
}

void CrossPromo::Describe(FieldVisitor& f) {
  f("img", img);
  f("url", url);
  f("Timeout", Timeout);
}

void CrossPromo::Start() {
  updateHandler = RemoteSettings::Get().AddUpdatedHandler([self = Ref<CrossPromo>(this)](const RemoteSettingsUpdate&) {
    // The captured Ref is tested first, so an update after the component is gone does nothing.
    if (self) self->OnRemoteSettings();
  });
}

bool CrossPromo::IsTakenAddress(const std::string& address) {
  if (address.empty()) return true;
  // The length is checked before parsing, so an oversized setting is refused without being parsed.
  if (address.size() > kMaxAddressLength) return false;
  const auto parsed = HttpAddress::ParseWeb(address);
  return parsed && (parsed->secure || parsed->IsLoopback());
}

void CrossPromo::OnRemoteSettings() {
  const std::string address = RemoteSettings::Get().GetString("url_img", "");
  if (!IsTakenAddress(address)) {
    Log::Warning("CrossPromo: \"url_img\" is not an https address of at most {} characters; none", kMaxAddressLength);
    url = "";
    return;
  }
  url = address;
}

void CrossPromo::HandleRemoteSettings(bool, bool, bool) {
  // The picture's load would be prepared here; the game never starts it.
  if (!url.empty()) Log::Debug("CrossPromo: a picture at {} could be loaded", url);
}
