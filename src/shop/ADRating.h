#pragma once
// The offline-play allowance: a stored score that shrinks each time the menu
// loads without internet and, at 0, stops location runs from starting offline
// (unless adverts were bought away). Internet coming back at 0 lifts it one step.

#include "platform/engine.h"
#include <string>

class ADRating : public Component {
 public:
  static inline Ref<ADRating> instance;

  ADRating();
  ~ADRating() override;
  void Describe(FieldVisitor& f) override;
  // A later copy destroys its object; the first one survives scene loads.
  void Awake() override;
  ADRating(const ADRating&) = delete;
  ADRating& operator=(const ADRating&) = delete;

  static constexpr int kMax = 150;

  int rating = 50;  // "ADRating", 0..150
  int numRatingForAdd = 7;
  int numRatingForRemove = 5;
  int numRatingForAlert = 15;
  bool isTimer = false;
  float timer = 0;
  bool warningShown = false;  // the hub's no-internet warning window
  bool destroyed = false;

  // Raises by the add step or lowers by the remove step, clamps and stores.
  void AddRating(bool isAdd);
  // After the internet check on a menu load.
  void AfterCheck(bool internet);
  // The menu loaded: the 1 s wait starts.
  void OnSceneLoaded(const std::string& sceneName);
  void Start() override;
  void OnDestroy() override;
  // Once per frame with the scaled frame time: the 1 s wait after the menu loads.
  void Tick(float deltaTime);
  void Update() override;
  // The wait is over: without internet the internet service is asked for a
  // check on the allowance's behalf, which answers through AfterCheck.
  void AfterSceneLoaded();
};
