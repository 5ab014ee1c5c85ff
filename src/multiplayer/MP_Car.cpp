#include "multiplayer/MP_Car.h"

#include "core/CarInfo.h"
#include "run/VehicleRules.h"

void MP_Car::SetupAsBot(const std::string& carName, VehicleRules* rules) {
  const CarInfo bot(carName, 0, 0, 0, 0, "0", "0", "0", "0");
  setupText = bot.GetRandomInfoAsString();
  isBot = true;
  if (rules != nullptr) rules->isBot = true;
}

void MP_Car::Describe(FieldVisitor& f) {
  f("hasNetworkView", hasNetworkView);
  f("viewIsMine", viewIsMine);
  f("viewID", viewID);
  f("isFinish", isFinish);
  f("isBot", isBot);
}

DUSTLINE_COMPONENT(MP_Car)
