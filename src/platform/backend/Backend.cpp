/*
 * Turns backend error codes into names, builds the ready-made ServiceError values, and holds the
 * one process-wide Backend. Each BackendErrors function goes through Make, which pairs a fixed
 * text with the numeric code that BackendErrorName maps back to a name. The current backend sits
 * in a single shared_ptr guarded by installMutex. Get fills that slot with a LocalBackend when it
 * is empty, so another backend must be installed before the first Get to be used from the start.
 */
#include "platform/backend.h"

#include "platform/backend/LocalBackend.h"

#include <mutex>

std::string_view BackendErrorName(int code) {
  switch (BackendErrorCode(code)) {
    case BackendErrorCode::Unknown: return "Unknown";
    case BackendErrorCode::ConnectionError: return "ConnectionError";
    case BackendErrorCode::InvalidParams: return "InvalidParams";
    case BackendErrorCode::AccountNotFound: return "AccountNotFound";
    case BackendErrorCode::NotLoggedIn: return "NotLoggedIn";
    case BackendErrorCode::InvalidUsernameOrPassword: return "InvalidUsernameOrPassword";
    case BackendErrorCode::UsernameNotAvailable: return "UsernameNotAvailable";
    case BackendErrorCode::NameNotAvailable: return "NameNotAvailable";
    case BackendErrorCode::InsufficientFunds: return "InsufficientFunds";
    case BackendErrorCode::InvalidTitleId: return "InvalidTitleId";
    case BackendErrorCode::NotAuthorized: return "NotAuthorized";
    case BackendErrorCode::InvalidAuthCode: return "InvalidAuthCode";
    case BackendErrorCode::FileNotFound: return "FileNotFound";
    case BackendErrorCode::FileTooLarge: return "FileTooLarge";
    case BackendErrorCode::NoPendingUpload: return "NoPendingUpload";
    case BackendErrorCode::ServiceUnavailable: return "ServiceUnavailable";
    case BackendErrorCode::EntityFileOperationPending: return "EntityFileOperationPending";
  }
  // Reached by numbers that match no case. The switch has no default label, so compilers that
  // check enum switches can warn when a new code lacks its name.
  return "Unknown";
}

namespace BackendErrors {
namespace {
// Details stay empty unless given; in this group only InvalidParams passes them.
ServiceError Make(const char* text, BackendErrorCode code, std::string details = "") {
  return ServiceError{text, int(code), std::move(details)};
}
}  // namespace
ServiceError UserNotFound() { return Make("User not found", BackendErrorCode::AccountNotFound); }
ServiceError InvalidUsernameOrPassword() {
  return Make("Invalid username or password", BackendErrorCode::InvalidUsernameOrPassword);
}
ServiceError NameNotAvailable() { return Make("Name not available", BackendErrorCode::NameNotAvailable); }
ServiceError UsernameNotAvailable() { return Make("Username not available", BackendErrorCode::UsernameNotAvailable); }
ServiceError InsufficientFunds() { return Make("Insufficient funds", BackendErrorCode::InsufficientFunds); }
ServiceError CannotResolveHost() {
  return Make("Cannot resolve destination host", BackendErrorCode::ConnectionError);
}
ServiceError ServiceUnavailable() { return Make("Service Unavailable", BackendErrorCode::ServiceUnavailable); }
ServiceError InvalidParams(std::string details) {
  return Make("Invalid input parameters", BackendErrorCode::InvalidParams, std::move(details));
}
ServiceError NotLoggedIn() { return Make("Must be logged in to call this method", BackendErrorCode::NotLoggedIn); }
ServiceError InvalidTitleId() { return Make("Invalid title id", BackendErrorCode::InvalidTitleId); }
ServiceError NotAuthorized() { return Make("Not authorized", BackendErrorCode::NotAuthorized); }
ServiceError InvalidAuthCode() { return Make("Invalid auth code", BackendErrorCode::InvalidAuthCode); }
ServiceError FileNotFound() { return Make("File not found", BackendErrorCode::FileNotFound); }
ServiceError FileTooLarge() { return Make("File too large", BackendErrorCode::FileTooLarge); }
ServiceError NoPendingUpload() { return Make("No pending upload", BackendErrorCode::NoPendingUpload); }
ServiceError FileOperationPending() {
  return Make("Another file operation of this entity is still open", BackendErrorCode::EntityFileOperationPending);
}
}  // namespace BackendErrors

namespace {
std::mutex installMutex;
// The caller must hold installMutex, since the reference gives direct access to the shared slot.
// Being a function-local static, the pointer is built on first use, so a call during static
// initialization finds it valid and empty.
std::shared_ptr<Backend>& Installed() {
  static std::shared_ptr<Backend> backend;
  return backend;
}
}  // namespace

Backend& Backend::Get() {
  std::lock_guard lock(installMutex);
  auto& b = Installed();
  // The constructor runs with installMutex held, and std::mutex is not recursive, so it must not
  // call back into Get or IsInstalled.
  if (!b) b = std::make_shared<LocalBackend>();
  // The reference shares no ownership: it is valid only while the slot or another shared_ptr keeps
  // the object alive, so do not hold it across Install or Uninstall.
  return *b;
}

// A null pointer empties the slot, and the next Get then creates a LocalBackend.
void Backend::Install(std::shared_ptr<Backend> backend) {
  std::lock_guard lock(installMutex);
  Installed() = std::move(backend);
}

void Backend::Uninstall() {
  // Declared outside the locked block so that, if this was the last owner, the old backend is
  // destroyed after the mutex is released and its destructor can call Get or IsInstalled without a
  // deadlock.
  std::shared_ptr<Backend> old;
  {
    std::lock_guard lock(installMutex);
    old = std::move(Installed());
  }
}

// Also true once Get has created its default; asking does not create one.
bool Backend::IsInstalled() {
  std::lock_guard lock(installMutex);
  return Installed() != nullptr;
}
