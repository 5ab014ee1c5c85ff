/*
 * Reads a play script line by line and carries its steps out on the running game as a player's
 * finger would. ParseLine checks a line against the table in Steps and yields a PlayStep; Run
 * finds the row again by its verb and calls its function, which returns an empty string for
 * success or the reason for failure. RunAll stops at the first failure, while RunInteractive
 * reports it and reads on. Touches go through the engine's input hook, one frame each, so
 * simulated time moves with them. Both loops look at the quit flag before they take another step.
 */
#include "app/PlayScript.h"

#include "app/ClockSteps.h"

#include "app/RunJob.h"
#include "app/ScreenReadout.h"
#include "core/stores/ProgressStore.h"
#include "online/PlayfabController.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/engine/PointerInput.h"
#include "platform/render/AudioLog.h"
#include "platform/host_config.h"
#include "platform/ui.h"
#include "career/DailyModeController.h"
#include "career/DailyMode_LevelController.h"
#include "run/LevelController.h"
#include "run/MobileInputController.h"
#include "run/PedalButton.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <istream>
#include <ostream>

namespace {

// --- reading ---

bool IsUtf8(const std::string& s) {
  // Walks the text one character at a time, where the first byte tells how many continuation bytes
  // must follow.
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    int more = 0;
    // Bytes 0x80 to 0xC1 cannot start a character: they are continuation bytes or would begin an
    // overlong two-byte form. Bytes from 0xF5 up would lie past U+10FFFF.
    if (c < 0x80) more = 0;
    else if (c >= 0xC2 && c <= 0xDF) more = 1;
    else if (c >= 0xE0 && c <= 0xEF) more = 2;
    else if (c >= 0xF0 && c <= 0xF4) more = 3;
    else return false;
    // A character cut off by the end of the text is refused: a lone 0xC3 needs one more byte, and
    // 0 + 1 is already the size.
    if (i + more >= s.size() + (more ? 0 : 1) && more) return false;
    for (int k = 1; k <= more; ++k)
      if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    // Overlong three-byte forms, surrogates, and code points past U+10FFFF.
    if (more == 2) {
      const auto d = static_cast<unsigned char>(s[i + 1]);
      if ((c == 0xE0 && d < 0xA0) || (c == 0xED && d >= 0xA0)) return false;
    } else if (more == 3) {
      const auto d = static_cast<unsigned char>(s[i + 1]);
      if ((c == 0xF0 && d < 0x90) || (c == 0xF4 && d >= 0x90)) return false;
    }
    // Steps over the first byte and its continuation bytes together.
    i += static_cast<size_t>(more) + 1;
  }
  return true;
}

// Dropping "\r" as well lets a script with Windows line ends read like any other. Blank text gives
// an empty string.
std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  const size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// Reads a finite number that fills the whole text. Negative ones pass, since Slide uses this for
// slider values too; steps that mean a duration go through CheckSeconds.
std::optional<double> Seconds(const std::string& text) {
  double v = 0;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, v);
  if (text.empty() || ec != std::errc() || p != end || !std::isfinite(v)) return std::nullopt;
  return v;
}

// None for trailing text and for a number that does not fit an int.
std::optional<int> Whole(const std::string& text) {
  int v = 0;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, v);
  if (text.empty() || ec != std::errc() || p != end) return std::nullopt;
  return v;
}

// Returns the error text, or an empty string with the number in `out`. On an error `out` keeps
// what it had, so a caller's default survives.
std::string CheckSeconds(const std::string& text, double& out, bool allowZero = true) {
  auto s = Seconds(text);
  if (!s || *s < 0 || (!allowZero && *s == 0) || *s > PlayScript::kMaxWaitSeconds)
    return fmt::format("'{}' is not a number of seconds from 0 to {}", text, PlayScript::kMaxWaitSeconds);
  out = *s;
  return "";
}

// --- finding what a finger touches ---

template <class T>
T* FindOn(const std::string& path, std::string& why, const char* kind) {
  // Finds the object and then the component on it. A null result comes with the reason in `why`,
  // and the two failures read differently: no such object, or an object of another kind.
  ObjectPath::Found f = ObjectPath::Find(path);
  if (!f.object) {
    why = f.error;
    return nullptr;
  }
  T* c = f.object->GetComponent<T>();
  if (!c) why = fmt::format("'{}' is no {}", ObjectPath::Of(f.object), kind);
  return c;
}

// Why a control would not answer a finger; "" when it would.
std::string WhyNotAnswering(Selectable* s) {
  // The tests below run from the outermost cause to the innermost, so the message names the first
  // thing that has to change.
  if (s->IsInteractable()) return "";
  GameObject* go = s->gameObject;
  if (!go->ActiveInHierarchy()) {
    // Climbs from the object to the nearest one that is itself switched off. A button that is
    // active under a closed panel is reported with the panel's path.
    for (Transform* t = go->transform; t; t = t->Parent())
      if (!t->gameObject->ActiveSelf())
        return t->gameObject == go ? fmt::format("'{}' is hidden", ObjectPath::Of(go))
                                   : fmt::format("'{}' is hidden ('{}' is)", ObjectPath::Of(go),
                                                 ObjectPath::Of(t->gameObject));
  }
  if (!s->Enabled()) return fmt::format("'{}' is switched off", ObjectPath::Of(go));
  if (!s->interactable) return fmt::format("'{}' is not interactable", ObjectPath::Of(go));
  // Active, enabled and interactable have been ruled out by now, which leaves a group above the
  // control.
  return fmt::format("'{}' sits in a group that takes no touches", ObjectPath::Of(go));
}

// A finger lands in the input stage of a frame, as on the phone: what it
// starts (a scene load waits for the end of the frame) runs in that frame.
void Touch(const std::function<void()>& touch) {
  // The flag limits the touch to one call, even if the hook runs again before it is removed.
  bool done = false;
  Engine::SetInputHook([&] {
    if (!done) touch();
    done = true;
  });
  Engine::StepFrames(1);
  // The hook refers to this function's locals, so it has to be gone before the return. That also
  // means no hook set earlier survives a touch.
  Engine::SetInputHook({});
}

std::string Tap(PlayScript&, const PlayStep& step, std::ostream&) {
  // A button is looked for before a toggle, so an object that has both is clicked as a button.
  ObjectPath::Found f = ObjectPath::Find(step.args[0]);
  if (!f.object) return f.error;
  if (auto* b = f.object->GetComponent<Button>()) {
    if (std::string why = WhyNotAnswering(b); !why.empty()) return why;
    // The click happens later, inside the frame, when the object may already be gone. The Ref is
    // therefore tested again in the hook; if it is empty, nothing is clicked and the step still
    // succeeds.
    Ref<Button> button(b);
    Touch([&] {
      if (button) button->Click();
    });
  } else if (auto* t = f.object->GetComponent<Toggle>()) {
    if (std::string why = WhyNotAnswering(t); !why.empty()) return why;
    Ref<Toggle> toggle(t);
    Touch([&] {
      if (toggle) toggle->Click();
    });
  } else {
    return fmt::format("'{}' is no button or toggle", ObjectPath::Of(f.object));
  }
  return "";
}

// "X,Y" as a screen point inside the screen.
std::optional<Vector2> ScreenPoint(const std::string& text) {
  // Both edges of the screen count as inside: 0 and the full width or height are accepted. None
  // for a missing comma or for anything that is not a number.
  const size_t comma = text.find(',');
  if (comma == std::string::npos) return std::nullopt;
  auto x = Parse::TryFloat(std::string_view(text).substr(0, comma));
  auto y = Parse::TryFloat(std::string_view(text).substr(comma + 1));
  if (!x || !y || *x < 0 || *y < 0 || *x > static_cast<float>(PointerInput::ScreenWidth()) ||
      *y > static_cast<float>(PointerInput::ScreenHeight()))
    return std::nullopt;
  return Vector2{*x, *y};
}

// A finger pressed on the object at one point, moved evenly to the other over
// the seconds (one move a frame) and lifted there.
std::string Drag(PlayScript&, const PlayStep& step, std::ostream&) {
  ObjectPath::Found f = ObjectPath::Find(step.args[0]);
  if (!f.object) return f.error;
  if (!f.object->ActiveInHierarchy()) return fmt::format("'{}' is hidden", ObjectPath::Of(f.object));
  const auto from = ScreenPoint(step.args[1]);
  const auto to = ScreenPoint(step.args[2]);
  // This loop also guards the dereferences of `from` and `to` below: past it both points are known
  // to hold a value.
  for (const auto* bad : {&step.args[1], &step.args[2]})
    if (!ScreenPoint(*bad))
      return fmt::format("'{}' is not a screen point X,Y within {} x {}", *bad, PointerInput::ScreenWidth(), PointerInput::ScreenHeight());
  double seconds = 0;
  if (std::string bad = CheckSeconds(step.args[3], seconds); !bad.empty()) return bad;
  // At 60 frames a second, 0.5 seconds gives 30 moves. The minimum of one keeps a drag of 0
  // seconds from dividing by zero and still brings the finger to its end point.
  const int frames = std::max(1, static_cast<int>(std::lround(seconds * Engine::kFramesPerSecond)));
  Ref<GameObject> target(f.object);
  // The press takes a frame of its own, and so does the lift, so a drag of 30 moves lasts 32
  // frames.
  Touch([&] {
    if (target) PointerInput::Down(target.Get(), *from);
  });
  for (int i = 1; i <= frames; ++i) {
    // Counting from 1 to `frames` makes the last fraction exactly 1, so the finger is at the end
    // point before it lifts.
    const Vector2 at = Vector2::Lerp(*from, *to, static_cast<float>(i) / static_cast<float>(frames));
    Touch([&] { PointerInput::Move(at); });
  }
  Touch([&] { PointerInput::Up(*to); });
  return "";
}

// The sounds played since the last `sounds` step: object, clip, volume.
std::string Sounds(PlayScript&, const PlayStep&, std::ostream& out) {
  // The position in the log is static, so it is shared by all scripts in the process and not kept
  // per PlayScript.
  static size_t printed = 0;
  const auto& all = AudioLog::Entries();
  if (printed > all.size()) printed = 0;  // the log was cleared or cut since
  for (size_t i = printed; i < all.size(); ++i)
    out << fmt::format("{} {} {:.2f}\n", all[i].path, all[i].clip, all[i].volume);
  // Has to come before the position is moved up, as it compares the old position with the size to
  // see whether the loop printed anything.
  if (printed == all.size()) out << "no sounds\n";
  printed = all.size();
  return "";
}

std::string Slide(PlayScript&, const PlayStep& step, std::ostream&) {
  std::string why;
  auto* s = FindOn<Slider>(step.args[0], why, "slider");
  if (!s) return why;
  // Used here as a plain number parser. No range is checked in this step; SetValue gets the number
  // as written.
  auto v = Seconds(step.args[1]);
  if (!v) return fmt::format("'{}' is not a number", step.args[1]);
  if (why = WhyNotAnswering(s); !why.empty()) return why;
  Ref<Slider> slider(s);
  Touch([&] {
    if (slider) slider->SetValue(static_cast<float>(*v));
  });
  return "";
}

// Without a text the field is emptied. The text is the rest of the line, so it may hold spaces.
std::string Type(PlayScript&, const PlayStep& step, std::ostream&) {
  std::string why;
  auto* f = FindOn<InputField>(step.args[0], why, "input field");
  if (!f) return why;
  if (why = WhyNotAnswering(f); !why.empty()) return why;
  Ref<InputField> field(f);
  // The edit is ended after the text is set, as when a player finishes typing. The Ref is tested
  // before both calls because handlers run by the first may remove the field.
  Touch([&] {
    if (field) field->SetText(step.args.size() > 1 ? step.args[1] : "");
    if (field) field->EndEdit();
  });
  return "";
}

std::string Choose(PlayScript&, const PlayStep& step, std::ostream&) {
  std::string why;
  auto* d = FindOn<Dropdown>(step.args[0], why, "dropdown");
  if (!d) return why;
  auto i = Whole(step.args[1]);
  // With three options the indexes 0 to 2 pass. An empty dropdown accepts none.
  if (!i || *i < 0 || *i >= static_cast<int>(d->options.size()))
    return fmt::format("'{}' is not a choice 0..{} of '{}'", step.args[1], static_cast<int>(d->options.size()) - 1,
                       step.args[0]);
  if (why = WhyNotAnswering(d); !why.empty()) return why;
  Ref<Dropdown> dropdown(d);
  Touch([&] {
    if (dropdown) dropdown->SetValue(*i);
  });
  return "";
}

// A recycling strip jumps at once so the cell lands at the strip's start.
std::string ScrollStrip(const PlayStep& step) {
  // Uses the same order as the other list step: find the strip, see that it is shown, check the
  // cell number, then jump within a touch.
  std::string why;
  auto* strip = FindOn<RecyclingListView>(step.args[0], why, "list view");
  if (!strip) return why;
  if (!strip->IsActiveAndEnabled()) return fmt::format("'{}' is hidden", step.args[0]);
  auto i = Whole(step.args[1]);
  if (!i || *i < 0 || *i >= strip->NumberOfCells())
    return fmt::format("'{}' is not a cell 0..{} of '{}'", step.args[1], strip->NumberOfCells() - 1, step.args[0]);
  Ref<RecyclingListView> view(strip);
  Touch([&] {
    if (view) view->JumpToDataIndex(*i);
  });
  return "";
}

std::string Scroll(PlayScript&, const PlayStep& step, std::ostream&) {
  // A recycling strip counts cells and an ordinary list counts rows, so they are handled apart.
  // When the object is missing this test simply fails, and FindOn below reports the reason.
  if (ObjectPath::Found f = ObjectPath::Find(step.args[0]); f.object && f.object->GetComponent<RecyclingListView>())
    return ScrollStrip(step);
  std::string why;
  auto* list = FindOn<ListView>(step.args[0], why, "list view");
  if (!list) return why;
  if (!list->IsActiveAndEnabled()) return fmt::format("'{}' is hidden", step.args[0]);
  auto i = Whole(step.args[1]);
  // The count is read when the step runs, so rows the game adds later cannot be reached before
  // they exist.
  if (!i || *i < 0 || *i >= list->ItemCount())
    return fmt::format("'{}' is not a row 0..{} of '{}'", step.args[1], list->ItemCount() - 1, step.args[0]);
  Ref<ListView> view(list);
  Touch([&] {
    if (view) view->JumpTo(*i, false);
  });
  return "";
}

std::string Hold(PlayScript&, const PlayStep& step, std::ostream&) {
  double seconds = 0;
  // Checked before the pedal is pressed, so a bad number never leaves a control held down.
  if (std::string bad = CheckSeconds(step.args[1], seconds); !bad.empty()) return bad;
  MobileInputController* input = MobileInputController::instance;
  if (!input) return "there are no on-screen controls (no run is on)";
  const std::string& control = step.args[0];
  PedalButton* pedal = nullptr;
  if (control == "gas") pedal = input->Gas();
  else if (control == "brake") pedal = input->Brake();
  else if (control == "left") pedal = input->left.Get();
  else if (control == "right") pedal = input->right.Get();
  else if (control == "nitro") return "this run has no nitro control";
  else return fmt::format("'{}' is not one of gas, brake, left, right, nitro", control);
  // Covers both a control that is not set and one that is hidden.
  if (!pedal || !pedal->gameObject->ActiveInHierarchy())
    return fmt::format("the {} control is not on the screen", control);
  // The scene may change while the time passes and take the pedal with it; then there is nothing
  // left to release.
  Ref<PedalButton> held(pedal);
  pedal->Press();
  Engine::RunSeconds(seconds);
  if (held) held->Release();
  return "";
}

std::string Drive(PlayScript&, const PlayStep& step, std::ostream&) {
  double seconds = 180;
  if (step.args.size() > 0)
    if (std::string bad = CheckSeconds(step.args[0], seconds, false); !bad.empty()) return bad;
  // A level run takes precedence: the daily mode is driven only when no LevelController exists.
  const bool daily = !LevelController::instance && DailyMode_LevelController::instance;
  if (!LevelController::instance && !daily) return "there is no run to drive in this scene";
  // Unlike a touch, this hook stays for the whole run, so the driver acts in the input stage of
  // every frame until the run is over or the time is up.
  Engine::SetInputHook(RunJob::DriveStep);
  if (daily) {
    // A run whose controllers disappear counts as over, so leaving the scene ends the wait. The
    // result of RunUntil is not looked at: running out of time is no failure of this step, and a
    // script that needs a finish has to check the screen afterwards.
    Engine::RunUntil([] {
      return !DailyMode_LevelController::instance || !DailyModeController::instance ||
             DailyModeController::instance->isFinish;
    }, seconds);
  } else {
    Engine::RunUntil([] { return !LevelController::instance || LevelController::instance->resultShown; }, seconds);
  }
  // The driver lifts its foot: one more input stage with the run over or gone.
  Engine::SetInputHook({});
  // The instance is fetched afresh, since the controls may have gone with the scene during the
  // run.
  if (MobileInputController* input = MobileInputController::instance) {
    if (PedalButton* gas = input->Gas()) gas->Release();
  }
  return "";
}

std::string Wait(PlayScript&, const PlayStep& step, std::ostream&) {
  double seconds = 0;
  if (std::string bad = CheckSeconds(step.args[0], seconds); !bad.empty()) return bad;
  // The game goes on playing meanwhile, with no finger on the screen.
  Engine::RunSeconds(seconds);
  return "";
}

std::string Until(PlayScript&, const PlayStep& step, std::ostream&) {
  double seconds = 30;
  if (step.args.size() > 1)
    if (std::string bad = CheckSeconds(step.args[1], seconds); !bad.empty()) return bad;
  const std::string& path = step.args[0];
  // The path is looked up again at each call, because the object may not exist yet when the wait
  // begins.
  auto shown = [&] {
    ObjectPath::Found f = ObjectPath::Find(path);
    return f.object && f.object->ActiveInHierarchy();
  };
  // Testing once before running means that no frame is spent on something already shown, and that
  // a limit of 0 seconds still gives one look.
  if (shown() || Engine::RunUntil(shown, seconds)) return "";
  // A last lookup tells apart the two ways to fail: the object never appeared, or it exists but is
  // hidden.
  ObjectPath::Found f = ObjectPath::Find(path);
  if (!f.object) return fmt::format("after {} s: {}", seconds, f.error);
  return fmt::format("'{}' still hidden after {} s", ObjectPath::Of(f.object), seconds);
}

std::string Screen(PlayScript&, const PlayStep&, std::ostream& out) {
  out << ScreenReadout::Read();
  return "";
}

std::string Expect(PlayScript&, const PlayStep& step, std::ostream&) {
  // Only the object's existence is asked for, so a label that is hidden can be compared as well.
  ObjectPath::Found f = ObjectPath::Find(step.args[0]);
  if (!f.object) return f.error;
  std::string want = step.args.size() > 1 ? step.args[1] : "";
  // Blanks at the end of a line are trimmed, so a pair of quotes is the visible way to write an
  // empty text. Leaving the text out means the same.
  if (want == "\"\"") want.clear();
  std::string holds;
  if (auto* t = f.object->GetComponent<Text>()) holds = t->text;
  else if (auto* i = f.object->GetComponent<InputField>()) holds = i->text;
  else return fmt::format("'{}' is no label", ObjectPath::Of(f.object));
  // The comparison is exact, including case and inner spaces; the failure message shows the text
  // found.
  if (holds == want) return "";
  return fmt::format("'{}' holds \"{}\"", ObjectPath::Of(f.object), holds);
}

std::string ExpectShown(const PlayStep& step, bool active) {
  // A path that finds nothing fails both steps, so "expect-hidden" also demands that the object
  // exists.
  ObjectPath::Found f = ObjectPath::Find(step.args[0]);
  if (!f.object) return f.error;
  if (f.object->ActiveInHierarchy() == active) return "";
  return fmt::format("'{}' is {}", ObjectPath::Of(f.object), active ? "hidden" : "shown");
}

// --- the stand-ins' next answers ---

template <class T>
std::string NeedService(PlayScript& s, std::shared_ptr<T> HostServices::*member, T*& out, const char* name) {
  out = s.Services() ? (s.Services()->*member).get() : nullptr;
  return out ? "" : fmt::format("the {} stand-in is not installed", name);
}

std::string Ad(PlayScript& s, const PlayStep& step, std::ostream&) {
  LocalAds* ads = nullptr;
  if (std::string why = NeedService(s, &HostServices::ads, ads, "advert"); !why.empty()) return why;
  const std::string& a = step.args[0];
  if (a != "finish" && a != "skip" && a != "fail" && a != "none") return fmt::format("'{}' is not finish, skip, fail or none", a);
  // Answers not yet used are dropped, so the latest "ad" step decides what the next advert does.
  ads->Scripts().ClearScripts();
  // Set by each "ad" step, so "finish", "skip" or "fail" after a "none" makes adverts available
  // again.
  ads->SetFill(a != "none");
  if (a == "finish") ads->Script("ShowRewarded").Answer(RewardedOutcome::Earned).Once();
  else if (a == "skip") ads->Script("ShowRewarded").Answer(RewardedOutcome::ClosedEarly).Once();
  else if (a == "fail") ads->Script("ShowRewarded").Fail({"Ad failed to show", 2}).Once();
  return "";
}

std::string Buy(PlayScript& s, const PlayStep& step, std::ostream&) {
  LocalStore* store = nullptr;
  if (std::string why = NeedService(s, &HostServices::store, store, "store"); !why.empty()) return why;
  const std::string& a = step.args[0];
  // "ok" scripts nothing: with the scripts cleared, the store gives its ordinary answer. The other
  // two words add a failure without clearing first.
  if (a == "ok") store->Scripts().ClearScripts();
  else if (a == "cancel") store->Script("Purchase").Fail({"cancelled", int(PurchaseFailureReason::UserCancelled)}).Once();
  else if (a == "fail") store->Script("Purchase").Fail({"payment declined", int(PurchaseFailureReason::PaymentDeclined)}).Once();
  else return fmt::format("'{}' is not ok, cancel or fail", a);
  return "";
}

std::string Net(PlayScript& s, const PlayStep& step, std::ostream&) {
  LocalReachability* net = nullptr;
  if (std::string why = NeedService(s, &HostServices::reachability, net, "reachability"); !why.empty()) return why;
  const std::string& a = step.args[0];
  // Verdict and link are set together so that the two never contradict each other after this step.
  if (a == "online") {
    net->SetVerdict(ReachabilityStatus::NetVerified);
    net->SetLink(NetworkLink::LocalArea);
  } else if (a == "offline") {
    net->SetVerdict(ReachabilityStatus::Offline);
    net->SetLink(NetworkLink::NotReachable);
  } else {
    return fmt::format("'{}' is not online or offline", a);
  }
  return "";
}

std::string BackendStep(PlayScript& s, const PlayStep& step, std::ostream&) {
  LocalBackend* backend = nullptr;
  if (std::string why = NeedService(s, &HostServices::backend, backend, "backend"); !why.empty()) return why;
  const std::string& a = step.args[0];
  // This sets a state of the backend, not an answer to a single call.
  if (a == "ok") backend->SetState(BackendState::Up);
  else if (a == "fail") backend->SetState(BackendState::Unreachable);
  else return fmt::format("'{}' is not fail or ok", a);
  return "";
}

// "2027-01-31T08:00:00Z" as Unix seconds.
std::optional<int64_t> UtcSeconds(const std::string& text) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, se = 0;
  char tail = 0;
  // The form is exactly 20 characters long. The last conversion picks up the closing letter, so a
  // count of 7 means that every part was read, and the test after it insists on Z.
  if (text.size() != 20 || std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &se, &tail) != 7 ||
      tail != 'Z')
    return std::nullopt;
  if (y < 1970 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || se > 59) return std::nullopt;
  // Days from the civil date (proleptic Gregorian), so no time zone is involved.
  const int yy = y - (mo <= 2);
  // The year is taken to begin in March, which puts the leap day at its end; January and February
  // belong to the year before. Years are then grouped in eras of 400, each 146097 days long.
  const int era = yy / 400;
  const int yoe = yy - era * 400;
  // Days since 1 March: for January the shifted month is 10, so (153 * 10 + 2) / 5 gives 306, and
  // 1 January is day 306.
  const int doy = (153 * (mo + (mo > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // Shifts the count so that 1970-01-01 is day 0. There yy is 1969, the era 4 and yoe 369, so doe
  // is 135080, and 4 * 146097 + 135080 is 719468.
  const int64_t days = static_cast<int64_t>(era) * 146097 + doe - 719468;
  static const int kMonthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  // The table allows 29 days in February and the second test takes the last one back in ordinary
  // years: 2028-02-29 passes, 2027-02-29 does not.
  if (d > kMonthDays[mo - 1] || (mo == 2 && d == 29 && !leap)) return std::nullopt;
  return days * 86400 + h * 3600 + mi * 60 + se;
}

std::string Clock(PlayScript&, const PlayStep& step, std::ostream&) {
  const std::string& a = step.args[0];
  // Forward is the app spending that long in the background (the game clock and every
  // timer move with it); back moves only the device clock. The local world clock
  // answers from the device clock, so it follows.
  if (a == "set") {
    if (step.args.size() < 2) return "clock set needs a time YYYY-MM-DDTHH:MM:SSZ";
    auto t = UtcSeconds(step.args[1]);
    if (!t) return fmt::format("'{}' is not a time YYYY-MM-DDTHH:MM:SSZ", step.args[1]);
    // The target may lie on either side of the present; SetTo chooses between time away and a
    // plain clock change.
    ClockSteps::SetTo(*t);
  } else if (!a.empty() && a[0] == '+' && step.args.size() == 1) {
    double seconds = 0;
    if (std::string bad = CheckSeconds(a.substr(1), seconds); !bad.empty()) return bad;
    // The result can be ignored, as CheckSeconds has already refused negative and non-finite
    // amounts.
    ClockSteps::Forward(seconds);
  } else {
    // Skips the verb and the blank after it, six characters. The step needs at least one argument,
    // so the text is always longer than that.
    return fmt::format("'{}' is neither +SECONDS nor set TIME", step.text.substr(6));
  }
  // The game hears of it in its next frame, as after the phone woke up.
  Engine::StepFrames(1);
  return "";
}

std::string Save(PlayScript&, const PlayStep&, std::ostream&) {
  // The local save comes first and needs no network. The online one is asked for only when its
  // controller exists, and the step allows it a single frame without looking at the outcome.
  ProgressStore::Save();
  if (PlayfabController::instance) PlayfabController::instance->SaveDataToPlayfab();
  Engine::StepFrames(1);
  return "";
}

std::string Quit(PlayScript& s, const PlayStep&, std::ostream&) {
  // The player leaves: what the game saves on the way out is saved by the app's own ending.
  Device::Quit();
  // Ends the script itself: the loops see the flag before they run another step.
  s.AskQuit();
  return "";
}

std::string Help(PlayScript&, const PlayStep&, std::ostream& out) {
  // Lists the usage texts of the table, so a new row shows up here without further work.
  for (const PlayScript::StepKind& k : PlayScript::Steps()) out << "  " << k.usage << "\n";
  return "";
}

}  // namespace

const std::vector<PlayScript::StepKind>& PlayScript::Steps() {
  // Each row holds the verb, its usage, the fewest and most arguments, whether the last one takes
  // the rest of the line, and the function that runs it. The functions index their arguments on
  // the strength of these counts, so a lower minimum needs a matching check in the function.
  static const std::vector<StepKind> steps = {
      {"tap", "tap PATH", 1, 1, true, Tap},  // a path may hold spaces ("Normal 2")
      {"slide", "slide PATH VALUE", 2, 2, false, Slide},
      {"drag", "drag PATH X1,Y1 X2,Y2 SECONDS", 4, 4, false, Drag},
      {"sounds", "sounds", 0, 0, false, Sounds},
      {"type", "type PATH TEXT", 1, 2, true, Type},
      {"choose", "choose PATH INDEX", 2, 2, false, Choose},
      {"scroll", "scroll PATH INDEX", 2, 2, false, Scroll},
      {"hold", "hold gas|brake|left|right|nitro SECONDS", 2, 2, false, Hold},
      {"drive", "drive [MAX_SECONDS]", 0, 1, false, Drive},
      {"wait", "wait SECONDS", 1, 1, false, Wait},
      {"until", "until PATH [SECONDS]", 1, 2, false, Until},
      {"screen", "screen", 0, 0, false, Screen},
      {"expect", "expect PATH TEXT", 1, 2, true, Expect},
      {"expect-active", "expect-active PATH", 1, 1, false,
       [](PlayScript&, const PlayStep& s, std::ostream&) { return ExpectShown(s, true); }},
      {"expect-hidden", "expect-hidden PATH", 1, 1, false,
       [](PlayScript&, const PlayStep& s, std::ostream&) { return ExpectShown(s, false); }},
      {"ad", "ad finish|skip|fail|none", 1, 1, false, Ad},
      {"buy", "buy ok|cancel|fail", 1, 1, false, Buy},
      {"net", "net online|offline", 1, 1, false, Net},
      {"backend", "backend fail|ok", 1, 1, false, BackendStep},
      {"clock", "clock +SECONDS | clock set YYYY-MM-DDTHH:MM:SSZ", 1, 2, false, Clock},
      {"save", "save", 0, 0, false, Save},
      {"quit", "quit", 0, 0, false, Quit},
      {"help", "help", 0, 0, false, Help},
  };
  return steps;
}

// None has two meanings: with `error` set the line is wrong, with `error` empty it is blank or a
// comment. Callers therefore have to look at `error` and not only at the result.
std::optional<PlayStep> PlayScript::ParseLine(const std::string& raw, int number, std::string& error) {
  error.clear();
  // Size, NUL and encoding are checked on the raw line, before its parts get quoted in messages or
  // handed to the game.
  if (raw.size() > kMaxLineBytes) {
    error = fmt::format("a line of {} bytes (at most {})", raw.size(), kMaxLineBytes);
    return std::nullopt;
  }
  if (raw.find('\0') != std::string::npos) {
    error = "a NUL byte in the line";
    return std::nullopt;
  }
  if (!IsUtf8(raw)) {
    error = "the line is not UTF-8 text";
    return std::nullopt;
  }
  // A comment is a line of its own: texts a step compares may hold "#".
  std::string line = Trim(raw);
  if (line.empty() || line[0] == '#') return std::nullopt;
  PlayStep step;
  step.line = number;
  step.text = line;
  // Without a blank the position is npos, and substr then takes the whole line as the verb.
  const size_t space = line.find_first_of(" \t");
  step.verb = line.substr(0, space);
  const StepKind* kind = nullptr;
  for (const StepKind& k : Steps())
    if (step.verb == k.verb) kind = &k;
  if (!kind) {
    error = fmt::format("unknown step '{}'", step.verb);
    return std::nullopt;
  }
  // Arguments split on spaces; a last argument that is a text keeps the rest of the line.
  std::string rest = space == std::string::npos ? "" : Trim(line.substr(space));
  // "type Menu/Name Ann Lee" allows two arguments: the first cut gives "Menu/Name", and the second
  // is the last and a text, so it keeps "Ann Lee". "tap" allows one, so its whole rest is the
  // path.
  while (!rest.empty() && static_cast<int>(step.args.size()) < kind->maxArgs) {
    const bool last = kind->lastIsText && static_cast<int>(step.args.size()) + 1 == kind->maxArgs;
    const size_t cut = last ? std::string::npos : rest.find_first_of(" \t");
    step.args.push_back(rest.substr(0, cut));
    rest = cut == std::string::npos ? "" : Trim(rest.substr(cut));
  }
  // Text left over means too many arguments: "wait 1 2" stops after the 1 and is refused because
  // of the 2.
  if (!rest.empty() || static_cast<int>(step.args.size()) < kind->minArgs) {
    error = fmt::format("'{}' is written {}", step.verb, kind->usage);
    return std::nullopt;
  }
  return step;
}

std::optional<std::vector<PlayStep>> PlayScript::Parse(const std::string& text, std::string& error) {
  // The limit applies here too, for text that did not come through Load.
  if (text.size() > kMaxScriptBytes) {
    error = fmt::format("a script of {} bytes (at most {})", text.size(), kMaxScriptBytes);
    return std::nullopt;
  }
  std::vector<PlayStep> steps;
  size_t start = 0;
  int number = 0;
  // An empty text gives an empty list of steps, which is a valid script and not an error.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    // Blank lines and comments are counted as well, so the number in a message matches the line in
    // the file.
    ++number;
    std::string why;
    std::optional<PlayStep> step = ParseLine(text.substr(start, end - start), number, why);
    // The error text decides, since a comment also comes back without a step. One bad line refuses
    // the whole script before any step has run.
    if (!why.empty()) {
      error = fmt::format("line {}: {}", number, why);
      return std::nullopt;
    }
    if (step) steps.push_back(std::move(*step));
    // Moves past the newline. For a last line without one this lies beyond the end and stops the
    // loop.
    start = end + 1;
  }
  return steps;
}

bool PlayScript::ReadLine(std::istream& in, std::string& line, bool& tooLong) {
  line.clear();
  tooLong = false;
  // Tells a last line without a newline, which still counts, from the end of the input.
  bool any = false;
  for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
    any = true;
    if (c == '\n') return true;
    // Bytes beyond the limit are read but not stored, so memory stays bounded and the next call
    // starts at the next line. One byte more than allowed is kept, which is enough for ParseLine
    // to refuse a line just over the limit.
    if (line.size() < kMaxLineBytes + 1) line.push_back(static_cast<char>(c));
    else tooLong = true;
  }
  return any;
}

PlayScript::PlayScript(HostServices* services_) : services(services_) {}

std::string PlayScript::Run(const PlayStep& step, std::ostream& out) {
  // Searched again by verb because a PlayStep carries no link to its row. The error after the loop
  // is for steps that were not made by ParseLine.
  for (const StepKind& k : Steps())
    if (step.verb == k.verb) return k.run(*this, step, out);
  return fmt::format("unknown step '{}'", step.verb);
}

bool PlayScript::RunAll(const std::vector<PlayStep>& steps, std::ostream& out, std::ostream& err) {
  for (const PlayStep& step : steps) {
    // Steps after a "quit" are skipped, and the script still counts as done.
    if (quitAsked) break;
    const std::string why = Run(step, out);
    if (!why.empty()) {
      err << fmt::format("line {}: {}: {}\n", step.line, step.text, why);
      return false;
    }
  }
  return true;
}

bool PlayScript::RunInteractive(std::istream& in, std::ostream& out, std::ostream& err) {
  bool allDone = true;
  std::string line;
  bool tooLong = false;
  int number = 0;
  // The first readout and prompt come before any input. The flush matters when another process
  // reads through a pipe and waits for the prompt before it writes.
  out << ScreenReadout::Read() << "> " << std::flush;
  while (!quitAsked && ReadLine(in, line, tooLong)) {
    ++number;
    std::string why;
    std::optional<PlayStep> step =
        tooLong ? std::nullopt : ParseLine(line, number, why);
    if (tooLong) why = fmt::format("a line of more than {} bytes", kMaxLineBytes);
    // A bad line does not end the session; it only makes the final result false.
    if (!why.empty()) {
      err << fmt::format("line {}: {} (type help for the steps)\n", number, why);
      allDone = false;
    } else if (step) {
      why = Run(*step, out);
      if (!why.empty()) {
        err << fmt::format("line {}: {}: {}\n", step->line, step->text, why);
        allDone = false;
      }
      // Printed after a failed step too, since it may have changed something before it failed.
      // "screen" has just printed the same, and "help" changes nothing.
      if (!quitAsked && step->verb != "screen" && step->verb != "help") out << ScreenReadout::Read();
    }
    if (!quitAsked) out << "> " << std::flush;
  }
  // False if any line went wrong, even when later ones succeeded.
  return allDone;
}

std::optional<std::vector<PlayStep>> PlayScript::Load(const std::string& path, std::string& error) {
  std::error_code ec;
  // The size is asked for before reading, so an oversized file is refused without being loaded.
  const auto size = std::filesystem::file_size(path, ec);
  // Directories and devices are refused along with missing files.
  if (ec || !std::filesystem::is_regular_file(path, ec)) {
    error = fmt::format("play script {} cannot be read", path);
    return std::nullopt;
  }
  if (size > kMaxScriptBytes) {
    error = fmt::format("play script {}: {} bytes (at most {})", path, size, kMaxScriptBytes);
    return std::nullopt;
  }
  std::string text;
  if (!ContentLoader::ReadFile(path, text)) {
    error = fmt::format("play script {} cannot be read", path);
    return std::nullopt;
  }
  std::string why;
  // A failure in the text gets the path in front, so the message names both the file and the line.
  auto steps = Parse(text, why);
  if (!steps) error = fmt::format("play script {}: {}", path, why);
  return steps;
}

void PlayScript::FixClocks(const std::optional<std::vector<PlayStep>>& steps) {
  // When the script opens with "clock set", the clock starts at that time already, so start-up
  // sees it too. The step stays in the list. Later clock steps have no influence here.
  if (steps && !steps->empty()) {
    const PlayStep& first = steps->front();
    if (first.verb == "clock" && first.args.size() == 2 && first.args[0] == "set")
      if (auto t = UtcSeconds(first.args[1])) {
        DeviceClock::SetFixed(*t);
        return;
      }
  }
  // Otherwise the device clock is fixed at the machine's present time, in whole seconds.
  DeviceClock::SetFixed(static_cast<int64_t>(std::time(nullptr)));
}

bool PlayScript::IsNewPlayer(const std::string& path) {
  // Standard input cannot be looked through in advance without using up the steps in it.
  if (path == "-") return false;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The marker has to be a line of its own, exactly as written, but may stand anywhere in the
    // file. ParseLine skips it as a comment. A file that cannot be opened gives false.
    if (line == "# new player") return true;
  }
  return false;
}
