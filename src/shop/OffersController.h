#pragma once
// Designer-made chains of timed offers. Each offer sells one catalogue product
// at a discount for a number of hours from its first check; when it runs out
// or is bought, the offers it names as successors are activated and start
// their own periods. A check pass visits each offer id once, so a chain that
// names an earlier offer (or itself) ends instead of looping.

#include "platform/engine.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class UIOfferData;

struct Offer {
  std::string name;
  std::string ID;
  bool active = false;
  std::vector<Ref<UIOfferData>> windows;
  int curWindow = 0;
  std::vector<Ref<UIOfferData>> buttons;
  int time = 24;  // hours
  bool autoActivate = false;
  int valueSale = 50;
  std::vector<std::string> nextOfferID;
  int64_t closeTime = 0;
  void Describe(FieldVisitor& f);
};

class OffersController : public Component {
 public:
  static inline Ref<OffersController> instance;

  OffersController();
  ~OffersController() override;
  void Describe(FieldVisitor& f) override;

  std::vector<Offer> offers;
  bool isInit = false;

  void Awake() override;
  void CheckContent(const std::function<void(const std::string&)>& report) override;
  void Start() override;
  void Update() override;
  void Tick();

  // Once per controller: every offer checked, in list order.
  void Init();
  void CheckOffer(Offer& offer);
  void ActivateOffer(const std::string& id, int window, bool show);
  void OpenNext(const Offer& offer);
  void OpenOffer(const std::string& id);

  // Content errors: a discount outside 0..99 or a period under an hour, one
  // message per offer; empty when the chain can run.
  std::vector<std::string> Problems() const;

 private:
  void Hide(Offer& offer);
  void Fill(Offer& offer);
  UIOfferData* Window(Offer& offer);
  // The ids checked in the current pass; a pass is an Init or an outside ActivateOffer.
  std::set<std::string> visited;
  int passDepth = 0;
};
