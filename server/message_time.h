// How a message's time travels: "fecha" sorts as text and parses back; "fechacad" is for people.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

// Microseconds since 1970-01-01 00:00:00 UTC.
using MicroTime = std::int64_t;

// "20240501T123456.000123Z": fixed width, so text order is time order, and only characters
// that the client can echo in a query without encoding.
std::string format_fecha(MicroTime t);
std::optional<MicroTime> parse_fecha(std::string_view text);

// "01/05 12:34" in UTC: short enough for the header line of a message bubble.
std::string format_fechacad(MicroTime t);

MicroTime system_now();

}  // namespace qv
