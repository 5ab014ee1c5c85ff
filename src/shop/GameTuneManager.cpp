/*
 * Puts a fixed set of questions to the remote tuning service and keeps each answer in a field.
 * Start does the work: a surplus copy removes itself, the first one is made persistent and asks
 * only if the switch is on and the service is installed. Two answers reach further: the adverts
 * one is passed to RewardWorking, the monster one is saved for IAPManager to read when it builds
 * its catalogue.
 */
#include "shop/GameTuneManager.h"

#include "core/stores/ProgressStore.h"
#include "platform/log.h"
#include "platform/remote_settings.h"
#include "shop/RewardWorking.h"

GameTuneManager::GameTuneManager() {
  if (instance == nullptr) {
    instance = this;
  } else {
    // Only flagged here; the object is destroyed in Start, and the flag keeps the copy from asking
    // questions.
    destroyed = true;
  }
}

GameTuneManager::~GameTuneManager() {
  if (instance.Get() == this) instance = nullptr;
}

void GameTuneManager::Start() {
  if (destroyed) {
    Object::Destroy(gameObject);
    return;
  }
  Object::DontDestroyOnLoad(gameObject);
  if (!askQuestions) return;
  if (!RemoteTuning::IsInstalled()) {
    Log::Warning("GameTuneManager: no remote tuning service; the defaults stand");
    return;
  }
  Ref<GameTuneManager> self = this;
  // A handler may arrive after the manager is gone (a scripted delay, a shutdown).
  auto bind = [self](void (GameTuneManager::*handler)(const TuningAnswer&)) {
    return [self, handler](const TuningAnswer& answer) {
      if (GameTuneManager* manager = self.Get()) (manager->*handler)(answer);
    };
  };
  RemoteTuning::Get().AskQuestions({
      {questionReward, "", bind(&GameTuneManager::MyAnswerHandlerReward)},
      {questionAds, "lot", bind(&GameTuneManager::MyAnswerHandlerAds)},
      {questionStartOffer, "", bind(&GameTuneManager::MyAnswerHandlerStartOffer)},
      {questionStartOffersPrice, "", bind(&GameTuneManager::MyAnswerHandlerStartOffersPrice)},
      {questionMonster, "monster_1", bind(&GameTuneManager::MyAnswerHandlerMonster)},
  });
}

void GameTuneManager::MyAnswerHandlerReward(const TuningAnswer& answer) { answerReward = answer.value; }

void GameTuneManager::MyAnswerHandlerAds(const TuningAnswer& answer) {
  answerAds = answer.value;
  // With no RewardWorking present the answer is only kept in `answerAds`.
  if (RewardWorking::instance != nullptr) RewardWorking::instance->SetGameTuneAds(answer.value);
}

void GameTuneManager::MyAnswerHandlerStartOffer(const TuningAnswer& answer) { answerStartOffer = answer.value; }

void GameTuneManager::MyAnswerHandlerStartOffersPrice(const TuningAnswer& answer) {
  answerStartOffersPrice = answer.value;
}

void GameTuneManager::MyAnswerHandlerMonster(const TuningAnswer& answer) {
  answerMonster = answer.value;
  // Written to the store because the catalogue reads the saved value, not `answerMonster`.
  ProgressStore::SetString("answerMonster", answer.value);
  ProgressStore::Save();
  Log::Debug("ANSWER {}", answer.value);
}

void GameTuneManager::Describe(FieldVisitor& f) {
  f("projectId", projectId);
  f("askQuestions", askQuestions);
  f("questionReward", questionReward);
  f("questionAds", questionAds);
  f("questionStartOffer", questionStartOffer);
  f("questionStartOffersPrice", questionStartOffersPrice);
  f("questionMonster", questionMonster);
}

DUSTLINE_COMPONENT(GameTuneManager)
