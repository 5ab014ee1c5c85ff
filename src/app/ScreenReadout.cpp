/*
 * Turns the live scene tree into text, and paths of names into objects. For the read-out, Read
 * collects the enabled canvases of all scenes, sorts them into drawing order and hands each to
 * ReadBranch, where Walk recurses and Shows words what a single object displays. For paths, Find
 * splits the text into names and runs a Walker over the scenes; one match is returned, while none
 * or several become an error that lists candidates by their full path from Of. Both halves only
 * read the World.
 */
#include "app/ScreenReadout.h"

#include "platform/engine.h"
#include "platform/engine/World.h"
#include "platform/render.h"
#include "platform/ui.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace {

// A number as a person writes it: no trailing zeros, at most two decimals.
std::string Number(double v) {
  // NaN and infinity have no decimals to trim.
  if (!std::isfinite(v)) return "?";
  // Two decimals are always printed, so trimming zeros stops at the point at the latest: "100.00"
  // becomes "100." and then "100", "12.50" becomes "12.5". A tiny negative such as -0.001 ends as
  // "-0" and is shown as "0".
  std::string s = fmt::format("{:.2f}", v);
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

// One line's worth of what the object itself shows; "" for nothing.
std::string Shows(GameObject* go) {
  std::string line;
  auto add = [&](const std::string& part) {
    if (part.empty()) return;
    line += line.empty() ? part : " " + part;
  };
  // Buttons get a pass of their own so that [tap] or [off] stands first, whatever the order of the
  // components.
  for (const auto& c : go->Components()) {
    if (!c->Enabled()) continue;
    Component* p = c.get();
    if (auto* b = dynamic_cast<Button*>(p)) add(b->IsInteractable() ? "[tap]" : "[off]");
  }
  for (const auto& c : go->Components()) {
    if (!c->Enabled()) continue;
    Component* p = c.get();
    if (auto* t = dynamic_cast<Text*>(p)) {
      if (!t->text.empty()) add(": " + t->text);
    } else if (auto* i = dynamic_cast<Image*>(p)) {
      // Only a filled image carries a value; a fill of 0.375 reads ": 37.5%".
      if (i->type == Image::Type::Filled) add(fmt::format(": {}%", Number(i->fillAmount * 100.0)));
    } else if (auto* s = dynamic_cast<Slider*>(p)) {
      add(": " + Number(s->Value()));
    } else if (auto* t = dynamic_cast<Toggle*>(p)) {
      add(std::string(": ") + (t->IsOn() ? "on" : "off") + (t->IsInteractable() ? " [tap]" : " [off]"));
    } else if (auto* d = dynamic_cast<Dropdown*>(p)) {
      // The stored value counts from 0 and the text from 1: value 1 of three options reads "(2 of
      // 3)". An index outside the options shows an empty choice instead of reading past the list.
      const int v = d->Value();
      add(fmt::format(": {} ({} of {})", v >= 0 && v < static_cast<int>(d->options.size()) ? d->options[v] : "",
                      v + 1, d->options.size()));
    } else if (auto* f = dynamic_cast<InputField*>(p)) {
      add(fmt::format(": \"{}\"{}", f->text, f->IsInteractable() ? "" : " [off]"));
    }
  }
  // A graphic drawn with another material than its own (a blur behind a window):
  // the shader and its numbers, as they would be drawn.
  for (const auto& c : go->Components()) {
    auto* g = dynamic_cast<Graphic*>(c.get());
    if (g == nullptr || !c->Enabled()) continue;
    // Materials are compared by address, so a separate copy with equal numbers still counts as
    // another material.
    const Material* own = g->material ? g->material.get() : &Graphic::DefaultMaterial();
    const Material* drawn = g->MaterialForRendering();
    if (drawn == nullptr || drawn == own) continue;
    std::string numbers;
    for (const auto& [property, value] : drawn->floats) numbers += fmt::format(" {} {}", property, Number(value));
    add(fmt::format("[{}{}]", drawn->shader, numbers));
  }
  // "name: text" rather than "name : text".
  std::string out;
  // Parts were joined with spaces, so a button with a text reads "[tap] : Play" here and leaves as
  // "[tap]: Play".
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == ' ' && i + 1 < line.size() && line[i + 1] == ':') continue;
    out += line[i];
  }
  return out;
}

// Appends the branch's lines; true when it showed anything.
bool Walk(GameObject* go, int depth, std::string& out) {
  if (!go->ActiveInHierarchy()) return false;
  const std::string own = Shows(go);
  // The children's lines are gathered apart because the heading above them is written only once it
  // is known whether anything below shows.
  std::string below;
  bool any = false;
  for (Transform* child : go->transform->Children()) {
    // A nested canvas draws on its own turn.
    if (child->gameObject->GetComponent<Canvas>() != nullptr) continue;
    // Walk stands on the left of the "or", so each child is still visited after one has shown
    // something.
    any = Walk(child->gameObject, depth + 1, below) || any;
  }
  // Depth 0 is exempt: the root of a branch prints its name even when it is bare.
  if (own.empty() && !any && depth > 0) return false;
  out += std::string(static_cast<size_t>(depth) * 2, ' ') + go->name + (own.empty() ? "" : (own[0] == ':' ? "" : " ") + own) + "\n";
  out += below;
  return true;
}

}  // namespace

std::string ScreenReadout::ReadBranch(GameObject* root) {
  std::string out;
  if (root) Walk(root, 0, out);
  return out;
}

std::string ScreenReadout::Read() {
  struct Drawn {
    int order;
    size_t rank;
    GameObject* object;
  };
  std::vector<Drawn> canvases;
  size_t rank = 0;
  for (const auto& scene : World::Get().scenes) {
    // Roots, and children below, are pushed in reverse so that the first one is popped first. This
    // visits parents before children and siblings in their order, which is the order canvases are
    // collected in.
    std::vector<Transform*> stack(scene->roots.rbegin(), scene->roots.rend());
    while (!stack.empty()) {
      Transform* t = stack.back();
      stack.pop_back();
      if (t == nullptr || t->gameObject == nullptr) continue;
      GameObject* go = t->gameObject;
      if (go->IsDestroyed() || !go->ActiveInHierarchy()) continue;
      // A disabled canvas is not listed, but its children are still searched, so an enabled canvas
      // nested in it is found.
      if (Canvas* c = go->GetComponent<Canvas>(); c != nullptr && c->Enabled())
        canvases.push_back({c->sortingOrder, rank++, go});
      const auto& children = t->Children();
      for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
    }
  }
  // The sort must be stable: canvases with equal sorting order keep their scene order. Orders 0,
  // 5, 0 come out as first, third, second.
  std::stable_sort(canvases.begin(), canvases.end(), [](const Drawn& a, const Drawn& b) { return a.order < b.order; });
  std::string out;
  for (const Drawn& d : canvases) out += ReadBranch(d.object);
  // A listed canvas prints at least its name, so this text means that no enabled canvas was
  // active.
  return out.empty() ? "(nothing on screen)\n" : out;
}

// --- paths ---

namespace {

// Empty names are kept for Find to refuse: "a/b/" gives "a", "b" and "". The result holds at least
// one name, which Walker relies on when it takes the last.
std::vector<std::string> Split(const std::string& path) {
  std::vector<std::string> names;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    names.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return names;
}

// `chain` holds the names from the scene down to the object being visited, so the caller seeds it
// with the scene's name and each Visit removes what it added. `want` is a reference and must
// outlive the walker.
struct Walker {
  const std::vector<std::string>& want;
  std::vector<std::string> chain;
  std::vector<GameObject*> found;
  std::vector<GameObject*> lastNameOnly;  // objects carrying the last name, for suggestions

  bool TailMatches() const {
    // The length test has to come first, as the comparison reads as many names from the chain as
    // `want` has. The chain menu, Hub, win_Areas, btnPlay matches "win_Areas/btnPlay" from the
    // back.
    if (chain.size() < want.size()) return false;
    return std::equal(want.rbegin(), want.rend(), chain.rbegin());
  }
  void Visit(Transform* t) {
    // A slot of an object on its way out may read empty.
    if (t == nullptr || t->gameObject == nullptr) return;
    GameObject* go = t->gameObject;
    if (go->IsDestroyed()) return;
    chain.push_back(go->name);
    if (TailMatches()) found.push_back(go);
    else if (go->name == want.back()) lastNameOnly.push_back(go);
    for (Transform* c : t->Children()) Visit(c);
    chain.pop_back();
  }
};

std::string List(const std::vector<std::string>& names) {
  std::string s;
  // Keeps errors short: eleven names print as eight "and 3 more".
  const size_t shown = std::min<size_t>(names.size(), 8);
  for (size_t i = 0; i < shown; ++i) s += (i ? ", " : "") + names[i];
  if (names.size() > shown) s += fmt::format(" and {} more", names.size() - shown);
  return s;
}

}  // namespace

// Climbs from the object to its root, then writes the names in reverse behind the scene's name. An
// object whose root is in no listed scene gets a path that starts at the root. The object must not
// be null.
std::string ObjectPath::Of(const GameObject* object) {
  std::vector<std::string> names;
  const Transform* t = object->transform;
  for (; t; t = t->Parent()) names.push_back(t->gameObject->name);
  std::string scene;
  if (const Transform* rootT = object->transform->Root())
    for (const auto& s : World::Get().scenes)
      if (std::find(s->roots.begin(), s->roots.end(), rootT) != s->roots.end()) scene = s->name;
  std::string out = scene;
  for (auto it = names.rbegin(); it != names.rend(); ++it) out += (out.empty() ? "" : "/") + *it;
  return out;
}

ObjectPath::Found ObjectPath::Find(const std::string& path) {
  Found r;
  if (path.empty()) {
    r.error = "an empty path";
    return r;
  }
  if (path.size() > kMaxPathBytes) {
    r.error = fmt::format("a path of {} bytes (at most {})", path.size(), kMaxPathBytes);
    return r;
  }
  const std::vector<std::string> want = Split(path);
  if (want.size() > kMaxNames) {
    r.error = fmt::format("a path of {} names (at most {})", want.size(), kMaxNames);
    return r;
  }
  for (const std::string& n : want)
    if (n.empty()) {
      r.error = fmt::format("'{}' has an empty name in it", path);
      return r;
    }
  Walker w{want, {}, {}, {}};
  for (const auto& scene : World::Get().scenes) {
    // The chain starts afresh for each scene while the matches add up, so a path that fits in two
    // scenes is reported as ambiguous.
    w.chain = {scene->name};
    for (Transform* root : scene->roots) w.Visit(root);
  }
  if (w.found.size() == 1) {
    r.object = w.found[0];
    return r;
  }
  if (w.found.size() > 1) {
    std::vector<std::string> names;
    for (GameObject* go : w.found) names.push_back(Of(go));
    r.error = fmt::format("'{}' names {} objects: {}", path, w.found.size(), List(names));
    return r;
  }
  // Nothing: the closest are what stands under the longest part of the path
  // that does name one object, else the objects of that last name.
  std::vector<std::string> closest;
  // Drops names from the end: "Hub/win/btn" tries "Hub/win", then "Hub". A head that names nothing
  // or several objects is passed over. Each head is shorter than the path, so the recursion ends;
  // a single name has no head and skips the loop.
  for (size_t keep = want.size() - 1; keep > 0 && closest.empty(); --keep) {
    std::string head;
    for (size_t i = 0; i < keep; ++i) head += (i ? "/" : "") + want[i];
    Found up = Find(head);
    if (!up.object) continue;
    for (Transform* c : up.object->transform->Children()) closest.push_back(Of(c->gameObject));
    if (closest.empty()) closest.push_back(Of(up.object) + " (which holds nothing)");
  }
  if (closest.empty())
    for (GameObject* go : w.lastNameOnly) closest.push_back(Of(go));
  // Last resort: the root objects of the scenes, as places to start a path from.
  if (closest.empty())
    for (const auto& scene : World::Get().scenes)
      for (Transform* root : scene->roots)
        if (root != nullptr && root->gameObject != nullptr) closest.push_back(scene->name + "/" + root->gameObject->name);
  r.error = fmt::format("no object '{}' (closest: {})", path, closest.empty() ? "none" : List(closest));
  return r;
}
