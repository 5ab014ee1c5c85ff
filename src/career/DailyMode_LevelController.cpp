/*
 * Places the daily run's car, opens its result window and drops explosion copies, working from
 * scene references that may be unset.
 */
#include "career/DailyMode_LevelController.h"

#include "career/UI_DailyModeResult.h"
#include "core/SoundSettings.h"

DUSTLINE_COMPONENT(DailyMode_LevelController)

void DailyMode_LevelController::Awake() { Singleton::Register(instance, this); }

void DailyMode_LevelController::Describe(FieldVisitor& f) {
  f("tr_Respawn", tr_Respawn);
  f("windowResult", windowResult);
  f("explosion", explosion);
}

void DailyMode_LevelController::SpawnCar(const std::string& carTemplate) {
  const Vector3 at = tr_Respawn ? tr_Respawn->Position() : Vector3{};
  // Without a respawn point the car appears at the origin, turned 90 degrees about Y.
  const Quaternion facing = tr_Respawn ? tr_Respawn->Rotation() : Quaternion::Euler(0, 90, 0);
  // The previous car goes first, so a repeated call leaves one mode car; if the template then
  // fails, `car` is left null.
  if (car) Object::Destroy(car.Get());
  car = ContentLoader::InstantiateTemplate(carTemplate, &at, &facing, nullptr);
  if (!car) Log::Error("DailyMode_LevelController: no car template \"{}\"", carTemplate);
  else BGSoundControll::SetupVolume();  // the new car's sounds follow the settings
}

void DailyMode_LevelController::ViewWindowResult(int result) {
  if (!windowResult) {
    Log::Error("DailyMode_LevelController: the scene has no result window");
    return;
  }
  windowResult->gameObject->SetActive(true);
  windowResult->Setup(result);
}

void DailyMode_LevelController::Explode(Vector3 position, Quaternion rotation) {
  // An empty template name switches explosions off without an error; only a name that yields no
  // object is logged.
  if (explosion.empty()) return;
  if (ContentLoader::InstantiateTemplate(explosion, &position, &rotation, nullptr) == nullptr)
    Log::Error("DailyMode_LevelController: no explosion template \"{}\"", explosion);
}
