#pragma once
// The sign-in chooser: the phone's game services first, then the backend. The
// phone saved game is read but never written; "saving to the cloud" pushes the
// backend save instead.

#include "platform/engine.h"
#include <string>

class LoginServicesController : public Component {
 public:
  static inline Ref<LoginServicesController> instance;

  LoginServicesController();
  ~LoginServicesController() override;
  // A later copy destroys its object; the first one survives scene loads.
  void Awake() override;
  LoginServicesController(const LoginServicesController&) = delete;
  LoginServicesController& operator=(const LoginServicesController&) = delete;

  // The phone saved game stays untouched; the backend save is pushed.
  void SaveToCloud();
  bool destroyed = false;
};
