#pragma once
// Converts times between a named time zone and UTC.
//
// A zone may be named by an exchange location in upper case ("AMERICA/CHICAGO"),
// by a Windows zone key name ("Mountain Standard Time", the names stored in
// settings and sent by the data service) or by the zone name the system reports
// for its local zone (an IANA name such as "America/Denver"). Every name is
// reduced to a zone key name through our own tables; the key names resolve to
// zones of the system's tz database, whose rules give the bias at any moment
// (so "Mountain Standard Time" follows America/Denver's daylight saving).
//
// Biases are minutes with the sign convention UTC = local time + bias.
// Names that resolve to nothing give the bias 0, so conversions return the
// time unchanged. All functions are static and safe to call from any thread.
#include <string>
#include <vector>

#include "marketdata/DateTime.h"

namespace orva::marketdata {

class TimeZoneRegistry {
public:
    TimeZoneRegistry() = default;
    ~TimeZoneRegistry() = default;

    /// The zone key name whose standard name equals the argument exactly (a
    /// Windows key name, or an IANA name the tables know), else the argument.
    static std::wstring FindKeyByStandardName(const std::wstring& name);

    /// The key name to read for a zone name; empty when the name resolves to
    /// nothing. Names of the system's tz database the tables don't list serve
    /// as their own key.
    static std::wstring GetZoneKeyName(const std::wstring& name);

    /// The zone's bias at the UTC moment, daylight saving included; 0 when the
    /// name resolves to nothing or the zone's data can't be read.
    static int GetZoneBias(const std::wstring& name, const DateTime& utc);

    /// The UTC time of a wall-clock time in the zone, whole seconds. A time
    /// that a spring change skips is read with the bias before the change; a
    /// time that an autumn change repeats is read as the earlier (daylight)
    /// one. An invalid date-time comes back unchanged.
    static DateTime LocalToUtc(const DateTime& local, const std::wstring& name);

    /// The zone's wall-clock time of a UTC time, whole seconds. An invalid
    /// date-time comes back unchanged.
    static DateTime UtcToLocal(const DateTime& utc, const std::wstring& name);

    /// Bias of zone A minus bias of zone B at the UTC moment, in minutes.
    static int GetZoneDifference(const std::wstring& a, const std::wstring& b,
                                 const DateTime& utc);

    /// The transition day rule of a Windows zone record: day of week 0 (Sunday)
    /// to 6, week 1 to 4 for the first to fourth such weekday of the month
    /// (0 counts as 1), 5 (or any week above 4 or below 0) for the last one. At
    /// midnight; invalid for a month outside 1 to 12.
    static DateTime NthWeekdayOfMonth(int year, int month, int week, int dayOfWeek);

    /// The IANA name of the system's local zone, empty when it can't be found.
    static std::wstring LocalZoneName();

    /// The tz database zone a name resolves to ("America/Denver" for
    /// "Mountain Standard Time"); empty when it resolves to nothing.
    static std::wstring IanaZoneName(const std::wstring& name);

    /// The names of the zone table: the upper-case locations and key names.
    static std::vector<std::wstring> ZoneTableNames();
};

}  // namespace orva::marketdata
