/*
 * Pays the player once for breaking or collecting an object. The isTrigger flag decides which
 * contact counts: collisions lead to Burst, trigger entries to Pickup, and both pass through
 * AddTrick to the trick detector. The credited flag is shared by the two paths and stays set until
 * Restart clears it.
 */
#include "run/DestController.h"

#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "run/TrickDetect.h"

DUSTLINE_COMPONENT(DestController)
DUSTLINE_ON_ENGINE_RESET([] {
  DestController::bursts = 0;
  DestController::pickups = 0;
})

void DestController::Describe(FieldVisitor& f) {
  f("destr", destr);
  f("mr", mr);
  f("mc", mc);
  f("audio", audio);
  f("d", d);
  f("isTrigger", isTrigger);
  f("isDestroy", isDestroy);
  f("timerDestroy", timerDestroy);
  f("go_ForDisable", go_ForDisable);
  f("tr_particle", tr_particle);
  f("money", money);
  f("isCrate", isCrate);
}

void DestController::OnCollisionEnter(const Collision& collision) {
  if (isTrigger || collision.gameObject == nullptr || !collision.gameObject->CompareTag("Player")) return;
  Burst();
}

void DestController::OnTriggerEnter(Collider& other) {
  if (!isTrigger || !other.gameObject->CompareTag("Player")) return;
  Pickup();
}

void DestController::Burst() {
  // Several car colliders meet the crate in one step: one burst, one credit.
  if (credited) return;
  credited = true;
  ++bursts;
  if (audio) {
    audio->pitch = Random::Range(1.01f, 1.5f);
    audio->PlayOneShot(d);
  }
  if (mr) mr->SetEnabled(false);
  // With the collider gone the car drives on through the spot; Restart turns it back on.
  if (mc) mc->SetEnabled(false);
  if (destr) destr->Play();
  AddTrick();
}

void DestController::Pickup() {
  if (credited) return;
  credited = true;
  ++pickups;
  AddTrick();
  // Without isDestroy the object stays in place, and credited alone keeps it from paying twice.
  if (isDestroy) {
    if (tr_particle) tr_particle->SetActive(true);
    if (go_ForDisable) go_ForDisable->SetActive(false);
    Object::Destroy(gameObject, timerDestroy);
  }
}

void DestController::AddTrick() {
  TrickDetect* tricks = TrickDetect::instance;
  if (tricks == nullptr) return;
  // The two credits are independent: a crate with money 50 adds 50 to Money and 1 to Crates.
  if (money > 0) tricks->AddStat(TrickType::Money, static_cast<float>(money));
  if (isCrate) tricks->AddStat(TrickType::Crates, 1);
}

void DestController::Restart() {
  if (mc) mc->SetEnabled(true);
  if (mr) mr->SetEnabled(true);
  credited = false;
}
