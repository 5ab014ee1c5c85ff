/*
 * Collects a pumpkin once, detaches its burst effect, saves the raised total and hides the
 * pumpkin.
 */
#include "run/PumpkinController.h"

#include "core/stores/ProgressStore.h"
#include "platform/engine.h"
#include "platform/physics.h"

#include <climits>

DUSTLINE_COMPONENT(PumpkinController)
DUSTLINE_ON_ENGINE_RESET([] { PumpkinController::collectedInScene = 0; })

void PumpkinController::Describe(FieldVisitor& f) { f("part", part); }

void PumpkinController::OnTriggerEnter(Collider& other) {
  if (other.gameObject->CompareTag("Player")) Collect();
}

void PumpkinController::Collect() {
  if (collected) return;
  collected = true;
  ++collectedInScene;
  if (part) {
    // Detached before the pumpkin is switched off, since an inactive parent would hide the burst.
    part->transform->SetParent(nullptr);
    part->SetActive(true);
    Object::Destroy(part.Get(), 2);
  }
  const int have = ProgressStore::GetInt("Pumpkins", 0);
  // A total already at INT_MAX stays there, as adding one would overflow.
  ProgressStore::SetInt("Pumpkins", have < INT_MAX ? have + 1 : have);
  ProgressStore::Save();
  gameObject->SetActive(false);
}
