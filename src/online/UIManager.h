#pragma once
// The in-game issue report form: a title, a description, an e-mail address, a
// report type and up to one screenshot per slot (each can be painted on) go to
// the task board as one card. The card carries the player's backend id, the
// e-mail, the app's version, the device and its system and the A/B tests; the
// form's privacy line tells the player so. One card is in flight at a time.

#include "platform/device.h"
#include "platform/engine.h"
#include "platform/task_board.h"
#include "platform/ui.h"

#include <optional>
#include <string>
#include <vector>

class UIManager : public Component {
 public:
  void Describe(FieldVisitor& f) override;
  // Fills the report types and follows the painter.
  void Start() override;

  // --- designer fields ---
  bool pauseGameOnActive = true;
  Ref<GameObject> canvas;  // the form, hidden while a screenshot is taken
  Ref<InputField> inputTitle, inputDescription, inputMail;
  Ref<Dropdown> reportOptionsDropDown;
  Ref<Painter> painter;
  std::vector<Ref<Image>> screenshotSlots;
  Ref<GameObject> window_needLogin;
  Ref<Button> btn_login;
  Ref<Button> btnSend;
  // What the form shows about its card: on its way, filed, or nothing to send.
  Ref<GameObject> msgSending, msgSent, msgFill;

  // --- state ---
  bool paused = false;
  int _screenshotIndex = 0;
  std::vector<std::optional<ScreenImage>> screenshots;  // one per slot
  bool sending = false;

  // --- bound to the form's controls ---
  // Shows the login window while the player has no backend login.
  void CheckLogin();
  void ReportIssue();
  // Captures the screen into the first empty slot (once the frame is drawn).
  void TakeScreenshotButton();
  void OpenPainter(int index);
  void RemoveScreenshot(int index);
  void PauseGame();
  // Form-encoded, then every "+" as "%20".
  static std::string MyEscapeURL(const std::string& text);

  // The card as it would be sent now.
  TaskCard BuildCard() const;
  // An image no longer than this on its long side goes as it is; a larger one is scaled down.
  static constexpr int kMaxImageSide = 2048;
  static ScreenImage FitImage(const ScreenImage& image);
  // The tint of a slot without a screenshot.
  static Color EmptySlotColor() { return Color(0.36f, 0.15f, 0.6f, 1.0f); }

 private:
  Routine Capture(int slot);
  void OnPainterClosed();
  void ShowMessage(const Ref<GameObject>& message);
};
