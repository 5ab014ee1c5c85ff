// The hub's small actions: money and fuel for rewarded adverts, interstitial
// triggers, one-time money for the social pages, the rating window, links,
// the support mail and the store product buttons.

#include "core/PlayerInfo.h"
#include "core/stores/ProgressStore.h"
#include "garage/GarageLinks.h"
#include "garage/SocialRewardController.h"
#include "garage/UI_Garage_controller.h"
#include "garage/UI_Upgrades.h"
#include "online/PlayfabController.h"
#include "platform/device.h"
#include "shop/RewardWorking.h"
#include "shop/admanager.h"

#include <fmt/format.h>

// Pays the hub's small rewards and opens its outside pages. An advert button goes through
// RewardedAdvert, which leaves a keyed handler on RewardWorking's AdsFinished and starts the
// advert; when that event fires, the handler removes itself and credits money or fuel. The key
// given to RewardedAdvert must equal the one its handler passes to Unsubscribe. Social pages pay
// once each, guarded by flags in ProgressStore. After an advert credits money, the hub's mirror is
// read back from the stored "money" value.
DUSTLINE_METHOD(UI_Garage_controller, FreeMoney)
DUSTLINE_METHOD(UI_Garage_controller, FreeMoneyWinNoMoney)
DUSTLINE_METHOD(UI_Garage_controller, GetFreeMoneyUpg)
DUSTLINE_METHOD(UI_Garage_controller, CheckGreeMoney)
DUSTLINE_METHOD(UI_Garage_controller, Click_AD_Fuel)
DUSTLINE_METHOD(UI_Garage_controller, Click_AD_FuelSingle)
DUSTLINE_METHOD(UI_Garage_controller, Click_ShowAdsArea)
DUSTLINE_METHOD(UI_Garage_controller, adint)
DUSTLINE_METHOD(UI_Garage_controller, OpenSocial)
DUSTLINE_METHOD(UI_Garage_controller, Rate)
DUSTLINE_METHOD(UI_Garage_controller, NoRate)
DUSTLINE_METHOD(UI_Garage_controller, Privacy)
DUSTLINE_METHOD(UI_Garage_controller, OurGames)
DUSTLINE_METHOD(UI_Garage_controller, WriteLetter)
DUSTLINE_METHOD_AS(UI_Garage_controller, Buy, void (UI_Garage_controller::*)())
DUSTLINE_METHOD(UI_Garage_controller, BuyUnlockMaps)
DUSTLINE_METHOD(UI_Garage_controller, BuyDisableAds)
DUSTLINE_METHOD(UI_Garage_controller, Restore)

namespace {
constexpr int kAdvertMoney = 2000;
// Used for both fuel pools. In multiplayer, one advert covers three charges by Click_MP or
// ConsumFuel, which take one unit each.
constexpr int kAdvertFuel = 3;
constexpr int kSocialMoney = 2000;

void PushSave() {
  if (PlayfabController::instance) PlayfabController::instance->SaveDataToPlayfab();
}

// The advert pattern with the hub as the handler's owner: a second tap before
// the advert ends replaces the waiting handler instead of adding another, so
// one advert pays once. `placement` null keeps the service's last placement.
void RewardedAdvert(UI_Garage_controller* hub, const char* placement, const char* key,
                    void (UI_Garage_controller::*reward)()) {
  RewardWorking* ads = RewardWorking::instance;
  if (!ads) {
    Log::Warning("UI_Garage_controller: no advert service; {} not offered", key);
    return;
  }
  if (placement) ads->Placement = placement;
  ads->AdsFinished.Remove(hub, key);
  // The handler holds a Ref and tests it when the advert ends, so an empty reference pays nothing
  // instead of calling through a dead hub.
  Ref<UI_Garage_controller> self(hub);
  ads->AdsFinished.Add(hub, key, [self, reward] {
    if (self) ((*self.Get()).*reward)();
  });
  // Comes last, so the placement and the handler are in place even if the advert finishes at once.
  ads->RewardedAds();
}

// Reward handlers call this first. AdsFinished is shared by the different adverts, so a handler
// left on it would pay again when the next one ends: a fuel advert would also bring the money of
// an earlier one.
void Unsubscribe(UI_Garage_controller* hub, const char* key) {
  if (RewardWorking* ads = RewardWorking::instance) ads->AdsFinished.Remove(hub, key);
}
}  // namespace

// --- adverts ---

void UI_Garage_controller::FreeMoney() { RewardedAdvert(this, "rew_coins_shop", "GetFreeMoney", &UI_Garage_controller::GetFreeMoney); }

// Shares its key and handler with FreeMoney. Tapping both before an advert ends leaves one waiting
// handler and one payment of 2000, under the placement tapped last.
void UI_Garage_controller::FreeMoneyWinNoMoney() {
  RewardedAdvert(this, "rew_coins_nomoney", "GetFreeMoney", &UI_Garage_controller::GetFreeMoney);
}

void UI_Garage_controller::GetFreeMoney() {
  Unsubscribe(this, "GetFreeMoney");
  PlayerInfo::SetCurrency(Currency::MoneySingle, true, kAdvertMoney);
  // Reads the stored amount back after the credit instead of adding to the mirror, so the label
  // follows the store even if the mirror was behind.
  SetMoneyMirror(ProgressStore::GetInt("money", 0));
  PushSave();
}

void UI_Garage_controller::GetFreeMoneyUpg() {
  GarageLinks::PlaySound("click");
  RewardedAdvert(this, "rew_coins_upgrade", "Get4k", &UI_Garage_controller::Get4k);
}

// Adds kAdvertMoney straight to the store: 500 becomes 2500. The store is saved before the mirror
// is refreshed from it, and the upgrade window is told last, when both agree.
void UI_Garage_controller::Get4k() {
  Unsubscribe(this, "Get4k");
  // The stored amount, not the mirror: a stale mirror would overwrite more money.
  ProgressStore::SetInt("money", ProgressStore::GetInt("money", 0) + kAdvertMoney);
  ProgressStore::Save();
  SetMoneyMirror(ProgressStore::GetInt("money", 0));
  if (UI_Upgrades::instance) UI_Upgrades::instance->Click_ADMoney();
}

void UI_Garage_controller::CheckGreeMoney() {
  RewardWorking* ads = RewardWorking::instance;
  // At 4000 or more, or without the advert service, the button keeps its present state and is not
  // hidden. At 3999 it follows whether an advert is ready.
  if (money < 4000 && ads) SetShown(btnGetFreeUpgradeMoney, ads->GetReadyAds());
}

void UI_Garage_controller::Click_AD_Fuel() {
  RewardedAdvert(this, "fuel_pvp_gained", "ADReward", &UI_Garage_controller::ADReward);
}

void UI_Garage_controller::ADReward() {
  Unsubscribe(this, "ADReward");
  PlayerInfo::SetCurrency(Currency::Fuel, true, kAdvertFuel);
  PushSave();
}

void UI_Garage_controller::Click_AD_FuelSingle() {
  RewardedAdvert(this, nullptr, "ADRewardSingle", &UI_Garage_controller::ADRewardSingle);
}

void UI_Garage_controller::ADRewardSingle() {
  Unsubscribe(this, "ADRewardSingle");
  PlayerInfo::SetCurrency(Currency::FuelSingle, true, kAdvertFuel);
  PushSave();
}

void UI_Garage_controller::Click_ShowAdsArea() {
  if (RewardWorking* ads = RewardWorking::instance; ads && ads->canShowAdsMenu) ads->ShowAds();
}

void UI_Garage_controller::adint() {
  if (admanager::instance) admanager::instance->ShowGenericVideoAd();
}

// --- social pages, rating, links ---

void UI_Garage_controller::OpenSocial(const std::string& id) {
  struct Page {
    const char* id;
    const char* paidKey;
    std::string UI_Garage_controller::*url;
  };
  // The paidKey strings are saved with the player's progress. Renaming one would make its page pay
  // a second time.
  static const Page pages[] = {{"vk", "subMoney", &UI_Garage_controller::urlVk},
                               {"fb", "subMoneyfb", &UI_Garage_controller::urlFb},
                               {"inst", "subMoneyinst", &UI_Garage_controller::urlInst}};
  // "gp" has no row in the table because it pays nothing; it only opens urlOurGames.
  bool known = id == "gp";
  for (const Page& page : pages) {
    if (id != page.id) continue;
    known = true;
    // Paid on opening the page: nothing checks that the player followed it.
    if (!ProgressStore::GetBool(page.paidKey, false)) {
      ProgressStore::SetBool(page.paidKey, true);
      PlayerInfo::SetCurrency(Currency::MoneySingle, true, kSocialMoney);
    }
    Device::OpenURL(this->*page.url);
  }
  if (id == "gp") Device::OpenURL(urlOurGames);
  if (!known) Log::Warning("UI_Garage_controller: no social page \"{}\"", id);
  // Writes the paid flag locally before the save is pushed, so the payment and its flag are kept
  // together.
  ProgressStore::Save();
  PushSave();
  GarageLinks::SocialCheckActive();
}

void UI_Garage_controller::Rate() {
  // Rate and NoRate set the same flag, so either answer counts as having dealt with the rating
  // window. Here it is saved before the store page takes the player out of the game.
  ProgressStore::SetBool("RateWindows", true);
  ProgressStore::Save();
  Device::OpenURL(urlStorePage);
}

void UI_Garage_controller::NoRate() {
  ProgressStore::SetBool("RateWindows", true);
  ProgressStore::Save();
}

void UI_Garage_controller::Privacy() { Device::OpenURL(urlPrivacy); }
void UI_Garage_controller::OurGames() { Device::OpenURL(urlOurGames); }

std::string UI_Garage_controller::MyEscapeURL(const std::string& text) {
  std::string out;
  // Bytes are read as unsigned, so UTF-8 text escapes byte by byte with two hex digits each: "é"
  // gives %C3%A9. With a signed char, values above 127 would turn negative.
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += fmt::format("%{:02X}", c);
    }
  }
  // The mail programs read "+" literally.
  std::string spaced;
  // Touches only the pluses that stand for spaces, because a typed plus is already %2B by now: "a
  // b+c" becomes "a+b%2Bc", then "a%20b%2Bc".
  for (char c : out) spaced += c == '+' ? std::string("%20") : std::string(1, c);
  return spaced;
}

std::string UI_Garage_controller::LetterAddress(const std::string& model, const std::string& os,
                                                const std::string& playerId) const {
  const std::string subject = "Feedback";
  const std::string body = "\n\n\n\n________\n\nPlease Do Not Modify This\n\nModel: " + model + "\n\nOS: " + os +
                           "\n\nPlayer : " + playerId + "\n\n________";
  // Subject and body are escaped because a raw "&" in a device model would end the body field
  // early, and line breaks must travel as %0A. The support address goes in unescaped, so it has to
  // be valid in a link already.
  return "mailto:" + supportMail + "?subject=" + MyEscapeURL(subject) + "&body=" + MyEscapeURL(body);
}

void UI_Garage_controller::WriteLetter() {
  // Without the id label the letter still opens, with the player line left empty.
  Device::OpenURL(LetterAddress(Device::Model(), Device::OperatingSystem(), playerIdText ? playerIdText->text : ""));
}

// --- store products ---

void UI_Garage_controller::Buy() { GarageLinks::Purchase("CARS"); }
void UI_Garage_controller::BuyUnlockMaps() { GarageLinks::Purchase("MAPS"); }
void UI_Garage_controller::BuyDisableAds() { GarageLinks::Purchase("ADS"); }
void UI_Garage_controller::Restore() { GarageLinks::RestorePurchases(); }

// Asks GarageLinks for both prices on each call and keeps no copy, so calling it again refreshes
// the labels.
void UI_Garage_controller::SetPrice() {
  SetText(textPriceMaps, GarageLinks::PriceMaps());
  SetText(priceCar, GarageLinks::PriceCar());
}
