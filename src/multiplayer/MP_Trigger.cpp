/*
 * Steers bots through zones: entering can start a boost, cut the gas or both, and leaving an off
 * zone restores the gas. OwnBot filters both events, so a zone acts only on the device that drives
 * the bot.
 */
#include "multiplayer/MP_Trigger.h"

#include "multiplayer/MP_Car.h"
#include "multiplayer/MP_Nitro.h"
#include "platform/physics.h"

void MP_Trigger::Describe(FieldVisitor& f) {
  f("isNitro", isNitro);
  f("isOff", isOff);
}

MP_Car* MP_Trigger::OwnBot(Collider& other) {
  GameObject* root = other.transform->Root()->gameObject;
  if (root->tag != "Player") return nullptr;
  auto* car = root->GetComponent<MP_Car>();
  // A car without a network view is ignored too.
  if (!car || !car->hasNetworkView || !car->IsLocal() || !car->isBot) return nullptr;
  return car;
}

void MP_Trigger::OnTriggerEnter(Collider& other) {
  MP_Car* bot = OwnBot(other);
  if (!bot) return;
  if (isNitro)
    if (auto* nitro = bot->gameObject->GetComponent<MP_Nitro>()) nitro->ApplyNitro(true);
  if (isOff) bot->isCanTorque = false;
}

void MP_Trigger::OnTriggerExit(Collider& other) {
  MP_Car* bot = OwnBot(other);
  if (bot && isOff) bot->isCanTorque = true;
}

DUSTLINE_COMPONENT(MP_Trigger)
