/*
 * Answers questions about cultures from ICU's locale data and writes money amounts as text.
 * FormatDecimal turns millionths into a plain decimal text, which FormatCurrency can take as its
 * amount together with a code such as RegionCurrency returns. Failures come back as an empty
 * string. Only the culture list is kept between calls; a number formatter is opened and closed
 * within each FormatCurrency call.
 */
#include "platform/culture.h"

#include "platform/log.h"

#include <unicode/ucurr.h>
#include <unicode/uloc.h>
#include <unicode/unum.h>
#include <unicode/ustring.h>

#include <cstdlib>

namespace Culture {

const std::vector<std::string>& SpecificCultures() {
  // A function-local static is filled once even when threads race for the first call, and the
  // returned reference stays good until the program exits.
  static const std::vector<std::string> cultures = [] {
    std::vector<std::string> out;
    const int32_t count = uloc_countAvailable();
    for (int32_t i = 0; i < count; ++i) {
      const char* name = uloc_getAvailable(i);
      if (name == nullptr) continue;
      char country[ULOC_COUNTRY_CAPACITY] = {};
      UErrorCode status = U_ZERO_ERROR;
      uloc_getCountry(name, country, sizeof(country), &status);
      if (U_SUCCESS(status) && country[0] != '\0') out.emplace_back(name);
    }
    return out;
  }();
  return cultures;
}

// Rebuilds a locale from the country alone: "ce_RU" gives "RU", then "und_RU", then "RUB".
std::string RegionCurrency(const std::string& culture) {
  if (culture.empty()) return "";
  char country[ULOC_COUNTRY_CAPACITY] = {};
  UErrorCode status = U_ZERO_ERROR;
  uloc_getCountry(culture.c_str(), country, sizeof(country), &status);
  if (U_FAILURE(status) || country[0] == '\0') return "";
  // The region alone decides, as a region table does: the language part plays no role.
  const std::string region = std::string("und_") + country;
  // Room for three letters and the terminator; any other length is not taken as a currency code.
  UChar code[4] = {};
  status = U_ZERO_ERROR;
  const int32_t length = ucurr_forLocale(region.c_str(), code, 4, &status);
  if (U_FAILURE(status) || length != 3) return "";
  char out[4] = {};
  u_UCharsToChars(code, out, 3);
  return std::string(out, 3);
}

std::string FormatCurrency(const std::string& culture, const std::string& isoCode, const std::string& decimalText) {
  if (isoCode.size() != 3 || decimalText.empty()) return "";
  UErrorCode status = U_ZERO_ERROR;
  UNumberFormat* format = unum_open(UNUM_CURRENCY, nullptr, 0, culture.c_str(), nullptr, &status);
  if (U_FAILURE(status) || format == nullptr) {
    Log::Warning("Culture: no currency format for '{}': {}", culture, u_errorName(status));
    unum_close(format);
    return "";
  }
  UChar code[4] = {};
  u_charsToUChars(isoCode.c_str(), code, 3);
  // This shares its status with the formatting below, which is skipped if the code could not be
  // set. The formatter is closed either way before the status is judged.
  unum_setTextAttribute(format, UNUM_CURRENCY_CODE, code, 3, &status);
  UChar buffer[128] = {};
  const int32_t length =
      U_SUCCESS(status) ? unum_formatDecimal(format, decimalText.c_str(), int32_t(decimalText.size()), buffer, 128,
                                             nullptr, &status)
                        : 0;
  unum_close(format);
  // A length of exactly 128 leaves no room for the terminator and is refused along with longer
  // texts.
  if (U_FAILURE(status) || length <= 0 || length >= 128) {
    Log::Warning("Culture: cannot write {} {} for '{}': {}", decimalText, isoCode, culture, u_errorName(status));
    return "";
  }
  // At most 127 UTF-16 units arrive here, and each needs no more than three UTF-8 bytes, so 381
  // bytes are enough.
  char utf8[512] = {};
  int32_t utf8Length = 0;
  status = U_ZERO_ERROR;
  u_strToUTF8(utf8, sizeof(utf8), &utf8Length, buffer, length, &status);
  if (U_FAILURE(status)) return "";
  return std::string(utf8, size_t(utf8Length));
}

std::string FormatDecimal(long long micros) {
  const bool negative = micros < 0;
  // Through unsigned so the most negative value does not overflow.
  unsigned long long v = negative ? 0ull - static_cast<unsigned long long>(micros) : static_cast<unsigned long long>(micros);
  std::string text = std::to_string(v / 1'000'000);
  unsigned long long fraction = v % 1'000'000;
  if (fraction != 0) {
    std::string digits = std::to_string(fraction);
    // Restores the leading zeros that to_string drops. 1050000 leaves the fraction 50000, padded
    // to "050000" and trimmed to "05", giving "1.05".
    digits.insert(0, 6 - digits.size(), '0');
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    text += "." + digits;
  }
  return negative ? "-" + text : text;
}

}  // namespace Culture
