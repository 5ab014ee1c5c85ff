/*
 * Runs the issue report form: it gathers text and screenshots and sends them as one card to the
 * task board. Pictures are kept in screenshots, where an index stands for the same slot as in
 * screenshotSlots; capturing, painting and removing all work on that index. ReportIssue builds the
 * card from the fields and locks sending until one of the two answers arrives. The login window,
 * the pause switch and the URL escaping stand apart from this.
 */
#include "online/UIManager.h"

#include "core/DataForCloudSaveController.h"
#include "online/PlayfabController.h"
#include "platform/log.h"
#include "platform/remote_settings.h"

#include <fmt/format.h>

DUSTLINE_COMPONENT(UIManager)
DUSTLINE_METHOD(UIManager, CheckLogin)
DUSTLINE_METHOD(UIManager, ReportIssue)
DUSTLINE_METHOD(UIManager, TakeScreenshotButton)
DUSTLINE_METHOD(UIManager, OpenPainter)
DUSTLINE_METHOD(UIManager, RemoveScreenshot)
DUSTLINE_METHOD(UIManager, PauseGame)

void UIManager::Describe(FieldVisitor& f) {
  f("pauseGameOnActive", pauseGameOnActive);
  f("canvas", canvas);
  f("inputTitle", inputTitle);
  f("inputDescription", inputDescription);
  f("inputMail", inputMail);
  f("reportOptionsDropDown", reportOptionsDropDown);
  f("painter", painter);
  f("screenshotSlots", screenshotSlots);
  f("window_needLogin", window_needLogin);
  f("btn_login", btn_login);
  f("btnSend", btnSend);
  f("msgSending", msgSending);
  f("msgSent", msgSent);
  f("msgFill", msgFill);
}

void UIManager::Start() {
  // One optional picture for each slot; an empty optional is a free slot.
  screenshots.resize(screenshotSlots.size());
  if (reportOptionsDropDown) {
    reportOptionsDropDown->ClearOptions();
    reportOptionsDropDown->AddOptions(TaskBoard::Get().ReportTypes());
  }
  // The painter edits its own image, and this event brings the result back into the slot.
  if (painter) painter->onClosed.Add(this, "OnPainterClosed", [this] { OnPainterClosed(); });
}

void UIManager::CheckLogin() {
  // Judged by the stored player id, which is empty until a login succeeded.
  const bool loggedIn = PlayfabController::instance != nullptr && !PlayfabController::instance->playFabId.empty();
  if (window_needLogin) window_needLogin->SetActive(!loggedIn);
}

namespace {
std::string TextOf(const Ref<InputField>& field) { return field ? field->text : std::string(); }
}  // namespace

TaskCard UIManager::BuildCard() const {
  TaskCard card;
  const std::string playerId = PlayfabController::instance ? PlayfabController::instance->playFabId : "";
  // Without a login the id is empty and the title begins with the space: "Crash" becomes " Crash".
  card.title = playerId + " " + TextOf(inputTitle);
  // The word "null" stands in the card both when no remote settings are installed and when the key
  // is absent.
  std::string applied = "null";
  if (RemoteSettings::IsInstalled()) applied = RemoteSettings::Get().GetString("Applied", "null");
  card.description = TextOf(inputDescription) + " \n\n--- \n\n E-mail: " + TextOf(inputMail) +
                     " \n\nVersion: " + Device::AppVersion() + " \n\n Device: " + Device::Model() +
                     " \n\n OS: " + Device::OperatingSystem() +
                     " \n\nA/B: " + DataForCloudSaveController::AddABTestData() + " \n\nA/B Applied: " + applied;
  if (reportOptionsDropDown) {
    const auto& options = reportOptionsDropDown->options;
    const int at = reportOptionsDropDown->Value();
    // With no valid choice in the list the card keeps its default report type.
    if (at >= 0 && at < static_cast<int>(options.size())) card.reportType = options[static_cast<size_t>(at)];
  }
  for (const auto& shot : screenshots)
    if (shot) card.images.push_back(*shot);
  return card;
}

void UIManager::ShowMessage(const Ref<GameObject>& message) {
  // Switches on the label that matches and hides the others; an empty Ref matches none, so all of
  // them go dark.
  for (const Ref<GameObject>* m : {&msgSending, &msgSent, &msgFill})
    if (*m) (*m)->SetActive(m->Get() == message.Get() && message);
}

void UIManager::ReportIssue() {
  if (sending) return;  // one card at a time: a second tap sends nothing
  if (TextOf(inputTitle).empty() && TextOf(inputDescription).empty()) {
    ShowMessage(msgFill);
    return;
  }
  // Built before the fields are cleared below, so the card holds its own copy of the texts.
  const TaskCard card = BuildCard();
  sending = true;
  if (btnSend) btnSend->interactable = false;
  ShowMessage(msgSending);
  TaskBoard::Get().Send(
      card,
      [self = Ref<UIManager>(this)](const TaskCardReceipt& receipt) {
        Log::Info("ReportIssue: card {} filed in {} ({})", receipt.cardId, receipt.list, receipt.location);
        // The form may be destroyed while the card is under way; the Ref then tests false and only
        // the log line is written.
        if (!self) return;
        self->sending = false;
        if (self->btnSend) self->btnSend->interactable = true;
        self->ShowMessage(self->msgSent);
      },
      [self = Ref<UIManager>(this)](const ServiceError& error) {
        Log::Warning("ReportIssue: the card was not sent: {}", error.message);
        if (!self) return;
        self->sending = false;
        if (self->btnSend) self->btnSend->interactable = true;
        self->ShowMessage({});
      });
  if (inputTitle) inputTitle->SetText("");
  if (inputDescription) inputDescription->SetText("");
}

void UIManager::TakeScreenshotButton() {
  screenshots.resize(screenshotSlots.size());
  // Takes the first free slot, so one emptied in the middle is filled before later ones. With all
  // slots taken nothing happens.
  for (size_t i = 0; i < screenshots.size(); ++i) {
    if (screenshots[i]) continue;
    StartCoroutine(Capture(static_cast<int>(i)));
    return;
  }
}

Routine UIManager::Capture(int slot) {
  // The form is hidden so that it does not appear in its own screenshot.
  if (canvas) canvas->SetActive(false);
  co_await NextFrame();  // the frame without the form is drawn
  // Matched to the slots again after the wait, and the slot is checked against the new size before
  // it is written.
  screenshots.resize(screenshotSlots.size());
  if (slot < static_cast<int>(screenshots.size())) {
    screenshots[static_cast<size_t>(slot)] = FitImage(Device::CaptureScreen());
    if (Image* image = screenshotSlots[static_cast<size_t>(slot)].Get()) image->color = Color::White();
  }
  if (canvas) canvas->SetActive(true);
}

// Shrinks by picking the nearest source pixel, without blending, and keeps the proportions. At
// twice the allowed side both sides are halved, and target column 3 reads source column 6.
ScreenImage UIManager::FitImage(const ScreenImage& image) {
  const int longSide = std::max(image.width, image.height);
  if (longSide <= kMaxImageSide || image.width <= 0 || image.height <= 0) return image;
  ScreenImage out;
  // The product is formed in 64 bits because width times limit could overflow an int. The minimum
  // of 1 keeps a very thin image from losing a side to rounding down.
  out.width = std::max(1, static_cast<int>(static_cast<int64_t>(image.width) * kMaxImageSide / longSide));
  out.height = std::max(1, static_cast<int>(static_cast<int64_t>(image.height) * kMaxImageSide / longSide));
  out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
  for (int y = 0; y < out.height; ++y) {
    const int sy = static_cast<int>(static_cast<int64_t>(y) * image.height / out.height);
    for (int x = 0; x < out.width; ++x) {
      const int sx = static_cast<int>(static_cast<int64_t>(x) * image.width / out.width);
      const size_t from = (static_cast<size_t>(sy) * static_cast<size_t>(image.width) + static_cast<size_t>(sx)) * 4;
      const size_t to = (static_cast<size_t>(y) * static_cast<size_t>(out.width) + static_cast<size_t>(x)) * 4;
      // If the source holds fewer bytes than its size claims, the missing pixels stay zero.
      if (from + 4 <= image.rgba.size())
        std::copy_n(image.rgba.begin() + static_cast<std::ptrdiff_t>(from), 4,
                    out.rgba.begin() + static_cast<std::ptrdiff_t>(to));
    }
  }
  return out;
}

void UIManager::OpenPainter(int index) {
  // Remembered for OnPainterClosed, which has no index of its own.
  _screenshotIndex = index;
  if (index < 0 || index >= static_cast<int>(screenshots.size()) || !screenshots[static_cast<size_t>(index)]) return;
  if (painter) painter->Enable(*screenshots[static_cast<size_t>(index)]);
}

void UIManager::OnPainterClosed() {
  if (!painter || _screenshotIndex < 0 || _screenshotIndex >= static_cast<int>(screenshots.size())) return;
  screenshots[static_cast<size_t>(_screenshotIndex)] = painter->image;
}

void UIManager::RemoveScreenshot(int index) {
  if (index < 0 || index >= static_cast<int>(screenshotSlots.size())) return;
  // The index was checked against the slots, and screenshots may still be shorter. Clearing the
  // entry instead of erasing it keeps the other pictures in their slots.
  screenshots.resize(screenshotSlots.size());
  screenshots[static_cast<size_t>(index)].reset();
  if (Image* image = screenshotSlots[static_cast<size_t>(index)].Get()) image->color = EmptySlotColor();
}

void UIManager::PauseGame() {
  if (!pauseGameOnActive) return;
  if (paused) {
    // Resuming sets the scale to 1, whatever it was before the pause.
    Time::timeScale = 1;
    paused = false;
  } else {
    Time::timeScale = 0;
    paused = true;
  }
}

std::string UIManager::MyEscapeURL(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Unsigned, because isalnum is undefined for negative values and the shift below must give an
  // index from 0 to 15.
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '*') {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  std::string escaped;
  // A literal plus is already "%2B" here, so each remaining plus was a space: "a b+c" becomes
  // "a+b%2Bc", then "a%20b%2Bc".
  for (char c : out) escaped += c == '+' ? std::string("%20") : std::string(1, c);
  return escaped;
}
