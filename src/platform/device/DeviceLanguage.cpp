// Maps a host locale ("ru_RU.UTF-8", "pt-BR", "zh_TW") to the language name a
// phone engine reports for the system language.
#include "platform/device.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

// The views point at string literals, which outlive every use of the table.
struct LanguageCode {
  std::string_view code;  // ISO 639-1
  std::string_view name;
};

// Several codes may share one name, as "he" and "iw" do. Chinese is absent because its name
// depends on the region and is chosen in code.
constexpr LanguageCode kLanguages[] = {
    {"af", "Afrikaans"}, {"ar", "Arabic"},     {"eu", "Basque"},    {"be", "Belarusian"}, {"bg", "Bulgarian"},
    {"ca", "Catalan"},   {"cs", "Czech"},      {"da", "Danish"},    {"nl", "Dutch"},      {"en", "English"},
    {"et", "Estonian"},  {"fo", "Faroese"},    {"fi", "Finnish"},   {"fr", "French"},     {"de", "German"},
    {"el", "Greek"},     {"he", "Hebrew"},     {"iw", "Hebrew"},    {"hu", "Hungarian"},  {"is", "Icelandic"},
    {"id", "Indonesian"}, {"it", "Italian"},   {"ja", "Japanese"},  {"ko", "Korean"},     {"lv", "Latvian"},
    {"lt", "Lithuanian"}, {"nb", "Norwegian"}, {"nn", "Norwegian"}, {"no", "Norwegian"},  {"pl", "Polish"},
    {"pt", "Portuguese"}, {"ro", "Romanian"},  {"ru", "Russian"},   {"sh", "SerboCroatian"}, {"sr", "SerboCroatian"},
    {"hr", "SerboCroatian"}, {"sk", "Slovak"}, {"sl", "Slovenian"}, {"es", "Spanish"},    {"sv", "Swedish"},
    {"th", "Thai"},      {"tr", "Turkish"},    {"uk", "Ukrainian"}, {"vi", "Vietnamese"},
};

}  // namespace

// Works on text alone, with no lock or stored state. "pt-BR" becomes "pt_br", then code "pt" and
// region "br", and the table gives "Portuguese".
std::string Device::LanguageFromLocale(const std::string& locale) {
  // Strip ".codeset" and "@modifier", lower-case, unify the separator.
  std::string text = locale.substr(0, locale.find_first_of(".@"));
  // The parameter is unsigned char because tolower is undefined for negative values other than
  // EOF.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return c == '-' ? '_' : static_cast<char>(std::tolower(c)); });
  if (text.empty() || text == "c" || text == "posix") return "English";

  // Without a separator, find gives npos and the whole text is the code.
  std::string code = text.substr(0, text.find('_'));
  std::string region = text.find('_') == std::string::npos ? "" : text.substr(text.find('_') + 1);
  if (code == "zh") {
    // These regions select the traditional script; a bare "zh" or another region reads as
    // simplified.
    bool traditional = region == "tw" || region == "hk" || region == "mo" || region == "hant";
    return traditional ? "ChineseTraditional" : "ChineseSimplified";
  }
  for (const LanguageCode& l : kLanguages)
    if (l.code == code) return std::string(l.name);
  // Codes must match the table in full, so a three-letter code ends here.
  return "Unknown";
}
