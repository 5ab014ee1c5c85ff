/*
 * Keeps a stored score that drops after an offline menu load. The first object claims instance in
 * its constructor and loads the score; a later one marks itself destroyed and Awake removes it.
 * Loading the menu starts a one-second wait in Tick, then AfterSceneLoaded asks for a check if
 * there is no internet, and AfterCheck changes the score and may show the warning.
 */
#include "shop/ADRating.h"

#include "core/stores/ProgressStore.h"
#include "garage/UI_Garage_controller.h"
#include "core/CheckInternet.h"

#include <algorithm>


ADRating::ADRating() {
  if (instance == nullptr) {
    instance = this;
    rating = std::clamp(ProgressStore::GetInt("ADRating", 50), 0, kMax);
  } else {
    destroyed = true;
  }
}

ADRating::~ADRating() {
  if (instance.Get() == this) instance = nullptr;
}

void ADRating::AddRating(bool isAdd) {
  // With the default steps, 50 drops to 45 when offline, and 148 rises only to 150.
  rating = std::clamp(rating + (isAdd ? numRatingForAdd : -numRatingForRemove), 0, kMax);
  ProgressStore::SetInt("ADRating", rating);
  ProgressStore::Save();
}

void ADRating::AfterCheck(bool internet) {
  AddRating(internet);
  // Tested after the change, so a drop from 20 to 15 already shows the warning.
  if (rating <= numRatingForAlert && UI_Garage_controller::instance != nullptr) {
    warningShown = true;
    UI_Garage_controller::SetShown(UI_Garage_controller::instance->winNoInet_Warning, true);
  }
}

void ADRating::OnSceneLoaded(const std::string& sceneName) {
  if (destroyed || sceneName != "menu") return;
  isTimer = true;
  // Another menu load during the wait starts the second over.
  timer = 0;
}

void ADRating::Tick(float deltaTime) {
  if (!isTimer) return;
  timer += deltaTime;
  if (timer < 1) return;
  timer = 0;
  isTimer = false;
  AfterSceneLoaded();
}

void ADRating::AfterSceneLoaded() {
  // Only an offline menu load costs allowance; online loads leave it. The
  // internet service answers through AfterCheck.
  CheckInternet* check = CheckInternet::instance;
  if (check != nullptr && !check->internet()) check->Check(false, true, false);
}

void ADRating::Awake() {
  if (destroyed) {
    Object::Destroy(gameObject);
    return;
  }
  Object::DontDestroyOnLoad(gameObject);
}

void ADRating::Update() { Tick(Time::deltaTime); }

void ADRating::Start() {
  // Only the surviving object listens for scene loads.
  if (destroyed) return;
  SceneManager::sceneLoaded.Add(this, "OnSceneLoaded",
                                [this](Scene scene, LoadSceneMode) { OnSceneLoaded(scene.name); });
}

void ADRating::OnDestroy() { SceneManager::sceneLoaded.Remove(this, "OnSceneLoaded"); }

void ADRating::Describe(FieldVisitor& f) {
  f("numRatingForAdd", numRatingForAdd);
  f("numRatingForRemove", numRatingForRemove);
  f("numRatingForAlert", numRatingForAlert);
}

DUSTLINE_COMPONENT(ADRating)
