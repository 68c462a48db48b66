// Splits a query string into key/value pairs; values stay raw until a field asks for decoding.
#include "server/query.h"

#include "server/text_rules.h"

namespace qv {

// Cuts the string at each '&', then each item at its first '=', so "a=1&&b&c=x=y" gives a with
// "1", b with an empty value and c with "x=y"; the empty item is dropped. Pairs keep the order of
// the target and lookups scan from the front, so the first of several equal keys wins.
Query::Query(std::string_view raw) {
    while (!raw.empty()) {
        const auto amp = raw.find('&');
        const auto item = raw.substr(0, amp);
        raw = amp == std::string_view::npos ? std::string_view{} : raw.substr(amp + 1);
        if (item.empty()) continue;
        const auto eq = item.find('=');
        const auto key = item.substr(0, eq);
        const auto value = eq == std::string_view::npos ? std::string_view{} : item.substr(eq + 1);
        pairs_.emplace_back(url_decode(key), std::string(value));
    }
}

bool Query::has(std::string_view key) const { return raw(key).has_value(); }

std::optional<std::string> Query::raw(std::string_view key) const {
    for (const auto& [k, v] : pairs_)
        if (k == key) return v;
    return std::nullopt;
}

std::optional<std::string> Query::decoded(std::string_view key) const {
    auto value = raw(key);
    if (value) *value = url_decode(*value);
    return value;
}

}  // namespace qv
