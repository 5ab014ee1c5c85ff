#pragma once
// The sign-in chooser: the phone's game services first, then the backend. The
// phone saved game is read but never written; "saving to the cloud" pushes the
// backend save instead.

#include <string>

class LoginServicesController {
 public:
  static LoginServicesController* instance;

  LoginServicesController();
  ~LoginServicesController();
  LoginServicesController(const LoginServicesController&) = delete;
  LoginServicesController& operator=(const LoginServicesController&) = delete;

  // The phone saved game stays untouched; the backend save is pushed.
  void SaveToCloud();
  bool destroyed = false;
};
