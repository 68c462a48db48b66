// The query string of a request, kept raw: some fields are echoed verbatim, others are URL-encoded text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qv {

class Query {
public:
    // `raw` is the part of the request target after "?", without decoding.
    explicit Query(std::string_view raw);

    bool has(std::string_view key) const;
    // The first value given for `key`, exactly as it stood in the target.
    std::optional<std::string> raw(std::string_view key) const;
    // The first value given for `key`, URL-decoded.
    std::optional<std::string> decoded(std::string_view key) const;

private:
    std::vector<std::pair<std::string, std::string>> pairs_;  // keys decoded, values raw
};

}  // namespace qv
