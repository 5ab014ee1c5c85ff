#pragma once
// The multiplayer ticket screen: three tickets a day (refilled the first time
// the screen is shown on a new day of the month), two more per rewarded advert,
// one spent per joined room, and a notice for players below 3000 experience.
// Tickets are a pool of their own ("tickets", "ticketsDay"), read by nothing else.

#include "platform/engine.h"

#include <vector>

class Text;

class UI_Multyplayer : public Component {
 public:
  static inline Ref<UI_Multyplayer> instance;
  static constexpr int kDailyTickets = 3;
  static constexpr int kTicketsPerAdvert = 2;
  static constexpr int kExpReady = 3000;

  ~UI_Multyplayer() override;
  void Describe(FieldVisitor& f) override;
  void Start() override;
  void OnEnable() override;

  int countTickets = 0;
  Ref<Text> countTicketsText;
  std::vector<Ref<GameObject>> notReady;  // shown while experience is below 3000
  Ref<GameObject> panelPrice;             // shown from 3000 on
  Ref<GameObject> dontHaveTicket, connecting, error;

  // The daily refill: on a new day of the month the count rises to 3 (a larger one stays).
  void GetStatusTickets();
  // The notice without a ticket, else the connecting panel; spends nothing.
  void PlayMP();
  // Spends one ticket (no lower bound).
  void JoinRoom();
  // A rewarded advert for two tickets; a second tap while one is pending subscribes once.
  void AddTickets();

 private:
  void _addTicket();
  void ShowCount();
};
