#include "career/LocationRunJob.h"

#include "career/LocationChecker.h"
#include "career/LocationsController.h"
#include "career/UI_Locations.h"
#include "career/ProgressText.h"
#include "platform/engine.h"

#include <fmt/format.h>


bool LocationRunJob::Start(const std::string& locationId, std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  LocationsController* service = LocationsController::instance;
  if (!service) {
    // The boot scene carries the career services; a job that starts straight
    // on a location makes them the same way: the timer next to the service.
    GameObject* holder = GameObject::Create("LocationsController");
    holder->AddComponent<LocationChecker>();
    service = holder->AddComponent<LocationsController>();
    if (LocationsController::instance.Get() != service) return fail("the locations service did not start");
  }
  if (service->areasData.empty()) return fail("the career catalogue is empty");
  if (!service->HasProgressLists()) service->LoadData("", "");
  auto info = service->GetLocationProgress(locationId);
  if (!info) return fail("unknown location " + locationId);
  // A job without a hub presses Play on a window of its own, kept across the
  // scene load so a reachability check that answers later still finds it.
  UI_Locations* window = UI_Locations::instance;
  if (!window) {
    GameObject* holder = GameObject::Create("LocationRunJob");
    Object::DontDestroyOnLoad(holder);
    window = holder->AddComponent<UI_Locations>();
  }
  window->locationCurr = info;
  service->skipBonusWindowOnce = true;
  const bool started = window->Click_Play();
  service->skipBonusWindowOnce = false;
  if (!started) return fail("Play was refused (no connectivity, allowance or fuel ticket)");
  return true;
}

std::string LocationRunJob::Report(const std::string& locationId) {
  LocationsController* service = LocationsController::instance;
  auto info = service ? service->GetLocationProgress(locationId) : nullptr;
  if (!info || !info->locationData) return locationId + ": unknown location";
  std::string best = "no time yet";
  if (info->time < LocationInfo::kNoTime) {
    long long s = ProgressText::WholeSeconds(info->time);
    best = fmt::format("{:02}:{:02}", s / 60, s % 60);
  }
  return fmt::format("{} {}: {} stars, best time {}", locationId, info->locationData->GetDisplayName(),
                     info->stars(), best);
}
