// Particles, lines, sounds and animators.

#include "platform/render.h"

#include "platform/render/AudioLog.h"

#include <algorithm>

// --- particles ---

void ParticleSystem::Play() {
  // A call while already playing leaves the cycle running; from a standstill the cycle time starts
  // at 0. The emitted total is not cleared, so it runs on across plays.
  if (!playing) playedSeconds = 0;
  playing = true;
}

void ParticleSystem::Stop() { playing = false; }
void ParticleSystem::Pause() { playing = false; }

void ParticleSystem::Awake() {
  if (playOnAwake) Play();
}

void ParticleSystem::Update() {
  if (!playing) return;
  playedSeconds += Time::deltaTime;
  // A negative multiplier counts as 0, so the total cannot be lowered by it. Fractions are kept:
  // 10 per second over a 0.02 s frame adds 0.2.
  if (emissionEnabled) emitted += emissionRate * std::max(0.0f, emissionMultiplier) * Time::deltaTime;
  // Tested after emitting, so the last frame counts in full: with duration 1, rate 10 and frames
  // of 0.3 s, play ends at 1.2 s with 12 particles.
  if (!loop && playedSeconds >= duration) playing = false;
}

void ParticleSystem::Describe(FieldVisitor& f) {
  f("playOnAwake", playOnAwake);
  f("loop", loop);
  f("duration", duration);
  f("emissionRate", emissionRate);
  f("emissionMultiplier", emissionMultiplier);
  f("emissionEnabled", emissionEnabled);
  f("startSpeedMin", startSpeedMin);
  f("startSpeedMax", startSpeedMax);
  f("startColor", startColor);
}

// --- lines ---

void LineRenderer::SetPosition(int index, Vector3 p) {
  if (index < 0 || index >= PositionCount()) {
    Log::Error("LineRenderer: point {} of {} on '{}'", index, PositionCount(), Name());
    return;
  }
  positions[static_cast<size_t>(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
  // Unlike SetPosition, a bad index is not logged here and reads as a default Vector3.
  if (index < 0 || index >= PositionCount()) return {};
  return positions[static_cast<size_t>(index)];
}

void LineRenderer::Describe(FieldVisitor& f) {
  f("positions", positions);
  f("startWidth", startWidth);
  f("endWidth", endWidth);
  f("startColor", startColor);
  f("endColor", endColor);
  f("useWorldSpace", useWorldSpace);
}

// --- sound ---

namespace {
std::string PathOf(const Transform* t) {
  std::string path;
  // Walks from the object up to its root and puts each name in front, so "Child" becomes
  // "Root/Child". A null transform gives an empty path.
  for (; t; t = t->Parent()) path = t->gameObject->name + (path.empty() ? "" : "/" + path);
  return path;
}
}  // namespace

void AudioSource::Play() {
  // Calling this during play starts the clip's time again and counts as another play. A muted
  // source is still logged, at volume 0.
  playing = true;
  playedSeconds = 0;
  ++playCount;
  AudioLog::Record({PathOf(transform), clip, mute ? 0.0f : volume, Time::timeAsDouble});
}

void AudioSource::Stop() { playing = false; }
void AudioSource::Pause() { playing = false; }

// Leaves playing, playedSeconds and playCount alone, so the main clip goes on undisturbed. The
// logged volume is the product: 0.5 on the source with a scale of 0.5 gives 0.25.
void AudioSource::PlayOneShot(const std::string& oneShotClip, float volumeScale) {
  oneShots.push_back(oneShotClip);
  AudioLog::Record({PathOf(transform), oneShotClip, mute ? 0.0f : volume * volumeScale, Time::timeAsDouble});
}

void AudioSource::Awake() {
  if (playOnAwake) Play();
}

void AudioSource::Update() {
  // A looping source does not gather played time, so only Stop, Pause or turning loop off can end
  // it.
  if (!playing || loop) return;
  // Pitch speeds the clip up: at pitch 2 a one second clip ends after half a second. Zero or
  // negative pitch runs at normal speed, so the clip still ends.
  playedSeconds += Time::deltaTime * (pitch > 0 ? pitch : 1);
  if (playedSeconds >= clipSeconds) playing = false;
}

void AudioSource::Describe(FieldVisitor& f) {
  f("clip", clip);
  f("volume", volume);
  f("pitch", pitch);
  f("loop", loop);
  f("mute", mute);
  f("playOnAwake", playOnAwake);
  f("clipSeconds", clipSeconds);
}

// --- animators ---

void Animator::Awake() {
  // A state chosen through Play or SetTrigger before Awake is kept.
  if (currentState.empty()) currentState = defaultState;
}

void Animator::SetTrigger(const std::string& name) {
  triggers[name] = true;
  triggerLog.push_back(name);
  // The first transition listed for the trigger wins, whatever the current state is. Without a
  // match the state stays as it is and the trigger remains set, so IsTriggerSet still reports it.
  for (const Transition& t : transitions)
    if (t.trigger == name) {
      currentState = t.state;
      triggers[name] = false;  // used by the transition
      return;
    }
}

void Animator::ResetTrigger(const std::string& name) { triggers[name] = false; }

bool Animator::GetBool(const std::string& name) const {
  // Looked up with find because operator[] would add an entry, which a const getter cannot do; a
  // name never set reads as false.
  auto it = bools.find(name);
  return it != bools.end() && it->second;
}

float Animator::GetFloat(const std::string& name) const {
  auto it = floats.find(name);
  return it == floats.end() ? 0.0f : it->second;
}

int Animator::GetInteger(const std::string& name) const {
  auto it = ints.find(name);
  return it == ints.end() ? 0 : it->second;
}

bool Animator::IsTriggerSet(const std::string& name) const {
  auto it = triggers.find(name);
  return it != triggers.end() && it->second;
}

float Animator::ClipLength(const std::string& name) const {
  for (const Clip& c : clips)
    if (c.name == name) return c.length;
  Log::Warning("Animator: no clip '{}' on '{}'", name, Name());
  return 0;
}

void Animator::Describe(FieldVisitor& f) {
  f("defaultState", defaultState);
  f("transitions", transitions);
  f("clips", clips);
  f("speed", speed);
}

DUSTLINE_COMPONENT(ParticleSystem)
DUSTLINE_COMPONENT(LineRenderer)
DUSTLINE_COMPONENT(AudioSource)
DUSTLINE_COMPONENT(Animator)

void LinkEffectComponents() {}
