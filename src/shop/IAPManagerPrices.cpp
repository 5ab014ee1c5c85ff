// IAPManager: price texts from the store, and old prices written as money of
// the store's currency.

#include "shop/IAPManager.h"

#include "core/Localisation.h"
#include "platform/culture.h"
#include "platform/log.h"

namespace {
// Falls back to the bare text key when no Localisation exists.
std::string Bought() {
  return Localisation::instance ? Localisation::instance->GetText("buyed") : std::string("buyed");
}
}  // namespace

// "N/A" covers both a store that is not ready and an unknown product. OfferCarManager compares
// against this exact text to decide whether to ask again, so it must not be changed or translated
// here alone.
std::string IAPManager::GetPriceID(const std::string& productId) const {
  if (!IsInitialized()) return "N/A";
  auto p = Store::Get().Product(productId);
  if (!p) {
    Log::Warning("IAPManager: no product {} for a price", productId);
    return "N/A";
  }
  if (p->hasReceipt) return Bought();
  Log::Debug("PRICE {}", p->priceText);
  return p->priceText;
}

std::string IAPManager::GetPriceMaps() const {
  if (!IsInitialized()) return "N/A";
  auto p = Store::Get().Product("MAPS");
  if (!p) return "N/A";
  return p->hasReceipt ? Bought() : p->priceText;
}

std::string IAPManager::GetPrice() const {
  if (!IsInitialized()) return "N/A";
  auto p = Store::Get().Product("SUVs");
  return p ? p->priceText : "N/A";
}

// An owned product gives 0 here although it still has a price, so old prices multiplied from it
// also come to 0.
int64_t IAPManager::GetPriceIDDecimal(const std::string& productId) const {
  if (!IsInitialized()) return 0;
  auto p = Store::Get().Product(productId);
  return p && !p->hasReceipt ? p->priceMicros : 0;
}

std::string IAPManager::GetPriceIDicoCode(const std::string& productId) const {
  if (!IsInitialized()) return "USD";
  auto p = Store::Get().Product(productId);
  return p && !p->hasReceipt && !p->currencyCode.empty() ? p->currencyCode : "USD";
}

// Amounts are whole millionths, so 4990000 stands for 4.99.
std::string IAPManager::GetStringCurrencyPrice(int64_t micros) const {
  const std::string amount = Culture::FormatDecimal(micros);
  // The walk over some eight hundred cultures is made once per currency and list.
  const std::string key =
      codeCurrency + "|" + std::to_string(cultInfo.size()) + "|" + (cultInfo.empty() ? "" : cultInfo.front());
  if (cachedCurrency != key) {
    // Set before the walk, so a currency that no culture matches is remembered as well:
    // cachedCulture stays empty and later calls return the plain number without searching again.
    cachedCurrency = key;
    cachedCulture.clear();
    for (const std::string& culture : cultInfo) {
      if (Culture::RegionCurrency(culture) != codeCurrency) continue;
      cachedCulture = culture;
      break;
    }
  }
  if (cachedCulture.empty()) return amount;
  std::string text = Culture::FormatCurrency(cachedCulture, codeCurrency, amount);
  // An empty result from the formatter also falls back to the plain number, so the label is not
  // left blank.
  return text.empty() ? amount : text;
}
