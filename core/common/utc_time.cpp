/*
 * Formats milliseconds since the epoch as ISO 8601 UTC text. The value is floor-split into days
 * and time of day, the days are turned into a civil date by 400-year eras, and the result is
 * printed.
 */
#include "core/common/utc_time.h"

#include <cstdio>

namespace quillon {

std::string iso_utc_text(std::int64_t ms) {
  constexpr std::int64_t kDay = 86400000;
  std::int64_t days = ms / kDay;
  std::int64_t in_day = ms % kDay;
  // Floor division: ms = -1 gives days -1 and in_day 86399999, which reads
  // 1969-12-31T23:59:59.999Z.
  if (in_day < 0) in_day += kDay, --days;

  // Civil date from days since 1970-01-01.
  std::int64_t z = days + 719468;
  // Eras are 146097 days, or 400 years, counted from 0000-03-01. The shift of 719468 days starts
  // each year in March, so the leap day falls last.
  std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  std::int64_t doe = z - era * 146097;
  std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  std::int64_t year = yoe + era * 400;
  std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  std::int64_t mp = (5 * doy + 2) / 153;
  std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
  std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
  if (month <= 2) ++year;

  char year_text[32];
  if (year >= 0 && year <= 9999)
    std::snprintf(year_text, sizeof year_text, "%04lld", static_cast<long long>(year));
  else
    std::snprintf(year_text, sizeof year_text, "%c%06lld", year < 0 ? '-' : '+',
                  static_cast<long long>(year < 0 ? -year : year));
  char text[96];
  std::snprintf(text, sizeof text, "%s-%02lld-%02lldT%02lld:%02lld:%02lld.%03lldZ", year_text,
                static_cast<long long>(month), static_cast<long long>(day),
                static_cast<long long>(in_day / 3600000), static_cast<long long>(in_day / 60000 % 60),
                static_cast<long long>(in_day / 1000 % 60), static_cast<long long>(in_day % 1000));
  return text;
}

}  // namespace quillon
