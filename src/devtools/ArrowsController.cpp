/*
 * Waits for Space, then runs a coroutine that triggers the animation, waits out the clip and
 * destroys the object; isRunning keeps further presses from starting another.
 */
#include "devtools/ArrowsController.h"

#include "platform/engine.h"
#include "platform/render.h"

DUSTLINE_COMPONENT(ArrowsController)

void ArrowsController::Describe(FieldVisitor& f) { f("animator", animator); }

void ArrowsController::Start() {
  if (!animator) animator = gameObject->GetComponent<Animator>();
  // Zero without an animator, so Explode then has no clip to wait for.
  AnimationTime = animator ? animator->ClipLength("Explode") : 0;
}

void ArrowsController::Update() {
  if (Input::GetKeyDown(KeyCode::Space) && !isRunning) StartCoroutine(Explode(AnimationTime));
}

Routine ArrowsController::Explode(float time) {
  isRunning = true;
  if (animator) animator->SetTrigger("Explode");
  co_await WaitForSeconds(time);
  Object::Destroy(gameObject);
  isRunning = false;
}
