// The system languages the game knows, with their fixed numbers (sent to the chat server as "lang=").
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace qv {

enum class SystemLanguage {
  Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch, English, Estonian,
  Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic, Indonesian, Italian, Japanese, Korean,
  Latvian, Lithuanian, Norwegian, Polish, Portuguese, Romanian, Russian, SerboCroatian, Slovak, Slovenian,
  Spanish, Swedish, Thai, Turkish, Ukrainian, Vietnamese, ChineseSimplified, ChineseTraditional, Unknown
};

constexpr int kLanguageCount = 43;

int languageNumber(SystemLanguage lang);           // 0..42
std::string_view languageName(SystemLanguage lang); // "Spanish", "Chinese (simplified)", ...
// A name ("Spanish", case-insensitive), a number ("34") or an ISO 639-1 code ("es"); Unknown when none fits.
SystemLanguage parseLanguage(std::string_view text);
// The same, but nothing when the text names no language ("Unknown" and "42" name the Unknown entry itself).
std::optional<SystemLanguage> findLanguage(std::string_view text);
// From a POSIX locale string such as "es_ES.UTF-8" or "zh_TW"; "C" and "POSIX" are English.
SystemLanguage languageFromLocale(std::string_view locale);

}  // namespace qv
