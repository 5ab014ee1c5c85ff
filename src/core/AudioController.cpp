/*
 * Builds one sound source per interface sound and plays them by name. Awake creates the sources on
 * a persistent object, and Play finds one through its position in kNames.
 */
#include "core/AudioController.h"

#include "platform/render.h"

DUSTLINE_COMPONENT(AudioController)
DUSTLINE_METHOD(AudioController, Play)

namespace {
int IndexOf(const std::string& name) {
  for (size_t i = 0; i < AudioController::kNames.size(); ++i)
    if (name == AudioController::kNames[i]) return static_cast<int>(i);
  return -1;
}
}  // namespace

AudioController::~AudioController() {
  // Only the registered service clears the reference; a later copy being destroyed must leave it
  // alone.
  if (instance.Get() == this) instance.Reset();
}

void AudioController::Describe(FieldVisitor& f) {
  f("click", click);
  f("upgrade", upgrade);
  f("buy", buy);
  f("addMoney", addMoney);
  f("color", color);
  f("scream", scream);
  f("fuel", fuel);
}

void AudioController::Awake() {
  if (instance && instance.Get() != this) {
    Object::Destroy(this);
    return;
  }
  instance = this;
  Object::DontDestroyOnLoad(gameObject);
  // Must stay in the order of kNames, because the index pairs name, clip and source: index 3 gives
  // "as_addMoney" the addMoney clip.
  const std::string* clips[] = {&click, &upgrade, &buy, &addMoney, &color, &scream, &fuel};
  for (size_t i = 0; i < kNames.size(); ++i) {
    GameObject* holder = GameObject::Create(std::string("as_") + kNames[i], transform);
    auto* source = holder->AddComponent<AudioSource>();
    source->clip = *clips[i];
    sources[i] = Ref<AudioSource>(source);
  }
  if (AudioSource* s = Source("scream")) s->volume = kScreamVolume;  // until the next SetupVolume
}

AudioSource* AudioController::Source(const std::string& name) const {
  const int i = IndexOf(name);
  // An unknown name gives -1 and so a null source, which Play ignores.
  return i < 0 ? nullptr : sources[static_cast<size_t>(i)].Get();
}

void AudioController::Play(const std::string& name) {
  if (AudioSource* s = Source(name)) s->Play();
}

void AudioController::SetupVolume(float volume) {
  for (auto& s : sources)
    if (s) s->volume = volume;
}
