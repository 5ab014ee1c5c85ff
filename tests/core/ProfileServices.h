#pragma once
// The services the profile load and SetCurrency talk to, created fresh per test
// (fuel tickets, daily reward calendar, locations, league, the garage hub).

#include "ProfileFixture.h"

#include "career/LocationsController.h"
#include "garage/UI_Garage_controller.h"
#include "multiplayer/LeagueController.h"
#include "rewards/DRController.h"
#include "rewards/FuelTicketController.h"

#include <memory>

class ProfileServicesTest : public ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    DeviceClock::SetUtcOffset(0);
    fuel = std::make_unique<FuelTicketController>();
    fuel->fuel_MP_Max = 5;
    fuel->minuteForAddFuel = 5;
    fuel->fuel_Single_Max = 10;
    calendar = std::make_unique<DRController>();
    career = std::make_unique<LocationsController>();
    LocationsController::instance = career.get();
  }
  void TearDown() override {
    hub.reset();
    league.reset();
    LocationsController::instance = nullptr;
    career.reset();
    calendar.reset();
    fuel.reset();
    DeviceClock::SetUtcOffset(std::nullopt);
    ProfileTest::TearDown();
  }

  std::unique_ptr<FuelTicketController> fuel;
  std::unique_ptr<DRController> calendar;
  std::unique_ptr<LocationsController> career;
  std::unique_ptr<LeagueController> league;  // created by the tests that need one
  std::unique_ptr<UI_Garage_controller> hub;
};
