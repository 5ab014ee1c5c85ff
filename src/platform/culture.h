#pragma once
// The platform's culture and region tables, as a phone's runtime gives them:
// the specific cultures (a language with a country), the currency each
// culture's region pays in, and money formatted the way a culture writes it.
// Backed by ICU; amounts travel as decimal texts so no price passes through a
// binary fraction on its way to the screen.

#include <string>
#include <vector>

namespace Culture {

// Every locale that names a country ("de_DE", "ru_RU", "ce_RU"), in ICU's order.
// Computed once.
const std::vector<std::string>& SpecificCultures();

// ISO 4217 code of the currency of the culture's region ("ru_RU" → "RUB");
// "" when the culture names no region with a currency.
std::string RegionCurrency(const std::string& culture);

// `decimalText` ("495", "9.95", "-1.5") as money of `isoCode` written the
// culture's way ("495,00 ₽"); "" when the culture, the code or the amount
// cannot be read.
std::string FormatCurrency(const std::string& culture, const std::string& isoCode, const std::string& decimalText);

// Millionths as the shortest exact decimal text: 495000000 → "495",
// 24950000 → "24.95", -500000 → "-0.5".
std::string FormatDecimal(long long micros);

}  // namespace Culture
