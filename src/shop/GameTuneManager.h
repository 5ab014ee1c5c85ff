#pragma once
// Applies the answers of the remote-tuning service: how often interstitials
// come and whether the hub's advert button shows them, and which store id the
// monster-truck offer car is sold under. Asking is a designer switch, off in
// the shipped game, so the defaults stand (60 s, button on, "monster_1").
// Persistent; a later copy destroys itself when it starts.

#include "platform/engine.h"

#include <string>

struct TuningAnswer;

class GameTuneManager : public Component {
 public:
  static inline Ref<GameTuneManager> instance;

  GameTuneManager();
  ~GameTuneManager() override;
  GameTuneManager(const GameTuneManager&) = delete;
  GameTuneManager& operator=(const GameTuneManager&) = delete;
  void Describe(FieldVisitor& f) override;
  void Start() override;

  // --- settings ---
  std::string projectId;
  bool askQuestions = false;
  std::string questionReward = "reward";
  std::string questionAds = "ads";
  std::string questionStartOffer = "start_offer";
  std::string questionStartOffersPrice = "start_offers_price";
  std::string questionMonster = "monster";

  // --- the last answers ---
  std::string answerReward;
  std::string answerAds;
  std::string answerStartOffer;
  std::string answerStartOffersPrice;
  std::string answerMonster;

  // --- answer handlers ---
  void MyAnswerHandlerReward(const TuningAnswer& answer);
  // The interstitial interval and the hub's advert button ("low", "normal", "lot").
  void MyAnswerHandlerAds(const TuningAnswer& answer);
  void MyAnswerHandlerStartOffer(const TuningAnswer& answer);
  void MyAnswerHandlerStartOffersPrice(const TuningAnswer& answer);
  // Stored as "answerMonster": the monster-truck offer's store id at the next start of the store.
  void MyAnswerHandlerMonster(const TuningAnswer& answer);

  bool destroyed = false;  // a later copy that gave way to the first
};
