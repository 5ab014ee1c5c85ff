#pragma once
// Every call the shop makes into windows and services that may be absent (the
// hub, the showroom, the carousel, the offers, the sounds, the analytics), in
// one place. Each one checks that its service exists and otherwise takes the
// stated fallback with a debug line.

#include <string>

class ShopLinks {
 public:
  // --- the hub and the showroom ---
  static void HubSetPrice();               // levels unlock and car prices
  static void RefreshCarViews();           // showroom car and carousel after a buy request
  static void RefreshAfterPurchase();      // upgrades of the showroom car and the multiplayer top bar
  static void PlaySound(const std::string& name);

  // --- offers (absent until their windows exist) ---
  static void BeginOfferInit();
  static void HideStarterOffers();
  static void OfferCarsInit();             // and, after the bundle, its windows hidden
  static void HideOfferCarWindows();
  static void AmericanOfferInit();

  // --- analytics ("" reason: nothing sent) ---
  static void Exp(int amount, const std::string& reason);
  static void Gold(int amount, const std::string& reason, const std::string& spend = "");
  static void Dollars(int amount, const std::string& reason);
  static void Coins(int amount, const std::string& reason);
  static void Car(const std::string& car, const std::string& reason);

  static void PushSave();
};
