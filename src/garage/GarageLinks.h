#pragma once
// Every call the garage makes into windows and services that may be absent (the
// sounds, the carousel, the upgrade window, the menu camera, store prices, the
// starter offer, the league popups), in one place. Each one checks that its
// service exists and otherwise takes the stated fallback with a debug line.

#include <string>

class GarageLinks {
 public:
  // --- sounds ---
  static void PlaySound(const std::string& name);
  // The engine sound volumes of the showroom car.
  static void SetupVolume();

  // --- the carousel ---
  static bool CarouselExists();
  static void CarouselViewCarInfo();   // only while the carousel is open
  static void CarouselSpin(int index);
  static void CarouselInit();
  static void CarouselTryViewCarRepair();
  // The car the free-play offer advert was watched for ("" for none).
  static std::string CarouselOfferCarName();

  // --- the upgrade window: whether an advert may pay an upgrade; true without the window ---
  static bool CanAdvertUpgrade();

  // --- the menu camera: eases toward the showroom car's hints ---
  static void CameraHints(float distance, float height, float heightOffset);

  // --- the shop's pack information of a car pack type (0..3) ---
  static void OpenPackInfo(int packType);

  // --- store prices ("N/A" until the store is ready) ---
  static std::string PriceID(const std::string& productId);
  static std::string PriceMaps();
  static std::string PriceCar();  // the off-road car pack
  // A purchase request of a store product, and the restore of earlier ones.
  static void Purchase(const std::string& productId);
  static void RestorePurchases();

  // --- offers, social panels, leagues ---
  static void SetStarterOfferTest();
  static void SocialCheckActive();
  static void LeagueNewSetup();
  static void LeagueRewardSetup();
  static void PrizeWheelWindow();  // shows the daily prize wheel's window when its service exists

  // --- the multiplayer modes window ---
  static bool ModesWindowOpen();
  static void ModesWindowBackToRoomChoice();
};
