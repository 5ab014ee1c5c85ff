/*
 * Drives a crate's animator, sounds and light ray. Open sets openState, which lets Tick run the
 * countdown that turns the ray on, and GetReward handles the reveals without looking at openState.
 */
#include "multiplayer/crateController.h"

#include "platform/render.h"
#include "platform/engine.h"
#include "rewards/CrateData.h"

void crateController::Describe(FieldVisitor& f) {
  f("animator", animator);
  f("meshes", meshes);
  f("ray", ray);
  f("openAudio", openAudio);
  f("getRewardAudio", getRewardAudio);
}

void crateController::setup(const CrateData& crate) {
  for (const Ref<Renderer>& mesh : meshes)
    if (mesh) mesh->GetMaterial().SetTexture("_MainTex", crate.skin);
}

void crateController::Open() {
  if (openState) return;
  if (animator) animator->SetTrigger("open");
  openState = true;
  PlaySound(openAudio);
}

void crateController::GetReward(bool end) {
  PlaySound(getRewardAudio);
  if (animator) animator->SetTrigger("getReward");
  if (end && ray) {
    if (ParticleSystem* particles = ray->GetComponentInChildren<ParticleSystem>(true)) particles->Stop();
  }
}

void crateController::Update() { Tick(Time::deltaTime); }

void crateController::Tick(float deltaTime) {
  // A negative timer marks the ray as already switched on, so that happens once. With frames of
  // 0.25 s the timer goes 0.4, 0.15, -0.1, and the ray appears on the second frame.
  if (!openState || timer < 0) return;
  timer -= deltaTime;
  if (timer < 0 && ray) ray->SetActive(true);
}

void crateController::PlaySound(const std::string& clip) {
  if (clip.empty() || gameObject == nullptr) return;
  // Each clip gets its own holder, so sounds can overlap.
  GameObject* holder = GameObject::Create("Sound", gameObject->transform);
  AudioSource* source = holder->AddComponent<AudioSource>();
  source->clip = clip;
  source->Play();
  Object::Destroy(holder, kSoundSeconds);
}

DUSTLINE_COMPONENT(crateController)
