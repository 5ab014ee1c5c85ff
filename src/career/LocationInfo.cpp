/*
 * Holds what the player achieved on one location and derives its stars and texts from that record.
 * SetProgress merges a result into the record and then has the locations service save it. Stars
 * are worked out on each call instead of being stored, so they follow the definition's par time
 * and star car.
 */
#include "career/LocationInfo.h"

#include "career/CareerLinks.h"
#include "career/LocationsController.h"
#include "career/ProgressText.h"
#include "platform/log.h"

#include <algorithm>

LocationInfo::LocationInfo(std::shared_ptr<const LocationData> data, bool bought, bool finished,
                           float bestTime, std::vector<std::string> carList)
    : locationData(std::move(data)), isBuyed(bought), isFinished(finished), time(bestTime),
      cars(std::move(carList)) {}

const std::string& LocationInfo::Id() const {
  static const std::string empty;
  return locationData ? locationData->Id : empty;
}

std::array<int, 4> LocationInfo::starsArr() const {
  std::array<int, 4> marks{0, 0, 0, 0};
  if (!isFinished || !locationData) return marks;
  marks[0] = 1;
  marks[1] = time < locationData->time ? 1 : 0;
  marks[2] = cars.size() > 4 ? 1 : 0;
  // The check for an empty name keeps a location without a star car from giving this star to an
  // empty entry in the list.
  marks[3] = std::find(cars.begin(), cars.end(), locationData->carForStar) != cars.end() &&
                     !locationData->carForStar.empty()
                 ? 1
                 : 0;
  return marks;
}

// A finished location with a best time of 41 s against a par of 45 s and two cars, neither the
// star car, gives 1 + 1 + 0 + 0 = 2.
int LocationInfo::stars() const {
  auto marks = starsArr();
  return marks[0] + marks[1] + marks[2] + marks[3];
}

std::string LocationInfo::GetInfoAsString() const {
  if (!locationData) return "";
  std::string text = locationData->Id;
  text += ",";
  text += ProgressText::WriteBool(isBuyed);
  text += ",";
  text += ProgressText::WriteBool(isFinished);
  text += ",";
  text += std::to_string(ProgressText::WholeSeconds(time));
  for (const auto& car : cars) {
    // An empty name would leave a blank field between two commas in the saved text.
    if (car.empty()) continue;
    text += ",";
    text += car;
  }
  return text;
}

std::string LocationInfo::GetCarsAsString() const {
  std::string text;
  for (size_t i = 0; i < cars.size(); ++i) {
    if (i) text += ",";
    text += CareerLinks::CarDisplayName(cars[i]);
  }
  return text;
}

void LocationInfo::SetProgress(bool bought, bool finished, float newTime, const std::string& carName) {
  // This must come before isFinished is set below, because the old flag is what tells a first
  // finish from a repeat.
  if (!isFinished && finished) CareerLinks::ReportFirstFinish(*this);
  if (bought) isBuyed = true;
  if (finished) isFinished = true;
  // The starting value kNoTime is 1000000, so an ordinary first time is lower and becomes the
  // best.
  if (newTime > -1 && newTime < time) time = newTime;
  if (!carName.empty() && std::find(cars.begin(), cars.end(), carName) == cars.end()) {
    cars.push_back(carName);
  }
  if (LocationsController::instance) LocationsController::instance->SaveProgress();
}
