/*
 * Hides a list of objects and brings each back to the active state it had when recorded, swapping
 * a hide and a view button to match. Start hides btnHide and, if show is set, runs Init after
 * delay to take that record.
 */
#include "run/ChangeActiveGOs.h"

#include "platform/engine.h"

#include <algorithm>

DUSTLINE_COMPONENT(ChangeActiveGOs)
DUSTLINE_METHOD(ChangeActiveGOs, ChangeActive)

ChangeActiveGOs::ChangeActiveGOs() { RegisterMethod("Init", [this] { Init(); }); }

void ChangeActiveGOs::Describe(FieldVisitor& f) {
  f("GOs", GOs);
  f("btnHide", btnHide);
  f("btnView", btnView);
  f("delay", delay);
  f("show", show);
}

void ChangeActiveGOs::Start() {
  if (btnHide) btnHide->SetActive(false);
  if (show) Invoke("Init", delay);
}

void ChangeActiveGOs::Init() {
  // An empty reference is recorded as false, so startActive keeps the same indices as GOs.
  for (const auto& go : GOs) startActive.push_back(go && go->ActiveSelf());
  inited = true;
  if (btnHide) btnHide->SetActive(true);
}

void ChangeActiveGOs::ChangeActive(bool isActive) {
  if (isActive) {
    // Only what Init recorded comes back; before it there is nothing to restore.
    if (!inited) Log::Warning("ChangeActiveGOs: '{}' asked to show its objects before recording them", Name());
    const size_t n = std::min(GOs.size(), startActive.size());
    for (size_t i = 0; i < n; ++i)
      if (GOs[i]) GOs[i]->SetActive(startActive[i]);
  } else {
    for (const auto& go : GOs)
      if (go) go->SetActive(false);
  }
  if (btnHide) btnHide->SetActive(isActive);
  if (btnView) btnView->SetActive(!isActive);
}
