// Language names, numbers and locale codes.
#include "engine/platform/language.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

namespace qv {

namespace {

// Turns language text into the enum and back through one table, whose row order must match
// SystemLanguage because an index is cast straight to it. findLanguage tries a whole number, then
// a table name, then a two-letter code or a locale string. languageFromLocale cuts out the
// language part and leaves it to fromIso, except for Chinese, where the region decides the script.
// Unknown is the internal miss value, which findLanguage turns into nullopt.
struct LanguageRow {
  std::string_view name;
  std::string_view iso;  // ISO 639-1, empty where none applies
};

// Indexed by the language number.
constexpr std::array<LanguageRow, kLanguageCount> kLanguages{{
    {"Afrikaans", "af"}, {"Arabic", "ar"}, {"Basque", "eu"}, {"Belarusian", "be"}, {"Bulgarian", "bg"},
    {"Catalan", "ca"}, {"Chinese", "zh"}, {"Czech", "cs"}, {"Danish", "da"}, {"Dutch", "nl"}, {"English", "en"},
    {"Estonian", "et"}, {"Faroese", "fo"}, {"Finnish", "fi"}, {"French", "fr"}, {"German", "de"}, {"Greek", "el"},
    {"Hebrew", "he"}, {"Hungarian", "hu"}, {"Icelandic", "is"}, {"Indonesian", "id"}, {"Italian", "it"},
    {"Japanese", "ja"}, {"Korean", "ko"}, {"Latvian", "lv"}, {"Lithuanian", "lt"}, {"Norwegian", "no"},
    {"Polish", "pl"}, {"Portuguese", "pt"}, {"Romanian", "ro"}, {"Russian", "ru"}, {"Serbo-Croatian", "sh"},
    {"Slovak", "sk"}, {"Slovenian", "sl"}, {"Spanish", "es"}, {"Swedish", "sv"}, {"Thai", "th"},
    {"Turkish", "tr"}, {"Ukrainian", "uk"}, {"Vietnamese", "vi"}, {"Chinese (simplified)", ""},
    {"Chinese (traditional)", ""}, {"Unknown", ""},
}};

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal reads b for the whole length of a. The casts
  // matter too: tolower is undefined for negative values, which a plain char above 127 may become.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

SystemLanguage fromIso(std::string_view code) {
  // Norwegian Bokmål and Nynorsk, Hebrew's old code and the Serbo-Croatian family map onto the table's entries.
  if (equalsIgnoreCase(code, "nb") || equalsIgnoreCase(code, "nn")) return SystemLanguage::Norwegian;
  if (equalsIgnoreCase(code, "iw")) return SystemLanguage::Hebrew;
  if (equalsIgnoreCase(code, "sr") || equalsIgnoreCase(code, "hr") || equalsIgnoreCase(code, "bs"))
    return SystemLanguage::SerboCroatian;
  // Rows without a code are skipped, so the empty language part of a locale like "_US" ends as
  // Unknown and does not match Chinese (simplified).
  for (int i = 0; i < kLanguageCount; ++i)
    if (!kLanguages[i].iso.empty() && equalsIgnoreCase(kLanguages[i].iso, code)) return static_cast<SystemLanguage>(i);
  return SystemLanguage::Unknown;
}

}  // namespace

int languageNumber(SystemLanguage lang) { return static_cast<int>(lang); }

std::string_view languageName(SystemLanguage lang) {
  int i = static_cast<int>(lang);
  // A value cast from outside the table gets the last row's name, "Unknown".
  return (i >= 0 && i < kLanguageCount) ? kLanguages[i].name : kLanguages[kLanguageCount - 1].name;
}

SystemLanguage parseLanguage(std::string_view text) { return findLanguage(text).value_or(SystemLanguage::Unknown); }

std::optional<SystemLanguage> findLanguage(std::string_view text) {
  int number = -1;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
  // Counts as a number only if digits run to the end: "34" is Spanish, "43" is out of range and
  // gives nothing, and "3x" goes on to the name search.
  if (ec == std::errc() && end == text.data() + text.size()) {
    if (number >= 0 && number < kLanguageCount) return static_cast<SystemLanguage>(number);
    return std::nullopt;
  }
  for (int i = 0; i < kLanguageCount; ++i)
    if (equalsIgnoreCase(kLanguages[i].name, text)) return static_cast<SystemLanguage>(i);
  SystemLanguage found = text.size() == 2 ? fromIso(text) : languageFromLocale(text);
  if (found == SystemLanguage::Unknown) return std::nullopt;
  return found;
}

SystemLanguage languageFromLocale(std::string_view locale) {
  if (locale.empty()) return SystemLanguage::Unknown;
  if (locale == "C" || locale == "POSIX" || locale.substr(0, 2) == "C.") return SystemLanguage::English;
  std::string_view lang = locale.substr(0, locale.find_first_of("_.@-"));
  std::string_view region;
  // In "zh_TW.UTF-8" the separator is at 2 and the dot at 5, so 5 - 2 - 1 = 2 characters give
  // "TW". Without a suffix npos makes the count huge and substr stops at the end.
  if (size_t us = locale.find_first_of("_-"); us != std::string_view::npos)
    region = locale.substr(us + 1, locale.find_first_of(".@", us + 1) - us - 1);
  if (equalsIgnoreCase(lang, "zh")) {
    if (equalsIgnoreCase(region, "TW") || equalsIgnoreCase(region, "HK") || equalsIgnoreCase(region, "MO"))
      return SystemLanguage::ChineseTraditional;
    if (equalsIgnoreCase(region, "CN") || equalsIgnoreCase(region, "SG")) return SystemLanguage::ChineseSimplified;
    return SystemLanguage::Chinese;
  }
  return fromIso(lang);
}

}  // namespace qv
