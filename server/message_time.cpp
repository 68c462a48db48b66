// Message time stamps as text, computed with the civil-from-days algorithm (no time zone state).
#include "server/message_time.h"

#include <chrono>
#include <cstdio>

namespace qv {

namespace {

// Converts microseconds since 1970 in UTC to two text forms, and the longer one back. Both
// formatters split the time with to_civil; parse_fecha checks the layout, reads the digits and
// rebuilds the count. system_now clamps the clock to the years 1970 to 9999, so its results fit
// the fixed width.
constexpr MicroTime micros_per_second = 1'000'000;
// The fixed form only holds four-digit years.
constexpr MicroTime latest_time = 253402300799LL * micros_per_second + 999999;  // 9999-12-31T23:59:59.999999

struct Civil {
    int year, month, day, hour, minute, second, micro;
};

// floor rounds towards the past, so the time of day is never negative: -1 becomes 1969-12-31
// 23:59:59.999999.
Civil to_civil(MicroTime t) {
    using namespace std::chrono;
    const auto tp = sys_time<microseconds>(microseconds(t));
    const auto day_point = floor<days>(tp);
    const year_month_day ymd(day_point);
    const hh_mm_ss hms(tp - day_point);
    return {int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day())), int(hms.hours().count()),
            int(hms.minutes().count()), int(hms.seconds().count()), int(hms.subseconds().count())};
}

// Does no bounds check: the caller must have checked the length. Signs and spaces are refused.
bool read_digits(std::string_view text, std::size_t at, std::size_t count, int& out) {
    out = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

}  // namespace

std::string format_fecha(MicroTime t) {
    const Civil c = to_civil(t);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d%02d%02dT%02d%02d%02d.%06dZ", c.year, c.month, c.day, c.hour,
                  c.minute, c.second, c.micro);
    return buffer;
}

std::optional<MicroTime> parse_fecha(std::string_view text) {
    if (text.size() != 23 || text[8] != 'T' || text[15] != '.' || text[22] != 'Z') return std::nullopt;
    Civil c{};
    if (!read_digits(text, 0, 4, c.year) || !read_digits(text, 4, 2, c.month) || !read_digits(text, 6, 2, c.day) ||
        !read_digits(text, 9, 2, c.hour) || !read_digits(text, 11, 2, c.minute) ||
        !read_digits(text, 13, 2, c.second) || !read_digits(text, 16, 6, c.micro))
        return std::nullopt;
    using namespace std::chrono;
    const year_month_day ymd{year(c.year), month(unsigned(c.month)), day(unsigned(c.day))};
    // ok() refuses days the calendar lacks, such as 20230229. A leap second written as 60 is
    // refused too.
    if (!ymd.ok() || c.year < 1970 || c.hour > 23 || c.minute > 59 || c.second > 59) return std::nullopt;
    const auto seconds_since_epoch =
        sys_days(ymd).time_since_epoch().count() * 86400LL + c.hour * 3600 + c.minute * 60 + c.second;
    // For example, 19700102T000001.000005Z is 86401 seconds, which gives 86401000005.
    return seconds_since_epoch * micros_per_second + c.micro;
}

// Without year or seconds this form can't be sorted or parsed back.
std::string format_fechacad(MicroTime t) {
    const Civil c = to_civil(t);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d/%02d %02d:%02d", c.day, c.month, c.hour, c.minute);
    return buffer;
}

MicroTime system_now() {
    using namespace std::chrono;
    const auto now = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    return now < 0 ? 0 : (now > latest_time ? latest_time : now);
}

}  // namespace qv
