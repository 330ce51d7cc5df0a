/*
 * Resolves a zone name to a tz database zone and uses that zone's rules to convert times. A name
 * is first matched exactly against key names and IANA names, then in upper case against the zone
 * table, and the resulting key leads to the zone whose offset gives the bias. The tables sit in
 * one process-wide Registry, are filled in its constructor and don't change afterwards; only its
 * two caches grow, under a mutex. The public functions keep no state of their own. A name that
 * fails at any step ends as a null zone, which the callers turn into bias 0, an unchanged time or
 * an empty name.
 */
#include "marketdata/TimeZoneRegistry.h"

#include <date/tz.h>

#include <chrono>
#include <map>
#include <mutex>
#include <optional>

namespace orva::marketdata {

namespace {

// One row of either table below; the meaning of the two sides depends on the table. The pointers
// refer to string literals, so the rows own nothing and can be constexpr.
struct NamePair {
    const wchar_t* from;
    const wchar_t* to;
};

// Exchange locations (upper case) and the Windows zone key they belong to.
constexpr NamePair kLocations[] = {
    {L"AMERICA/ANCHORAGE", L"Alaskan Standard Time"},
    {L"AMERICA/CHICAGO", L"Central Standard Time"},
    {L"AMERICA/HALIFAX", L"Atlantic Standard Time"},
    {L"AMERICA/REGINA", L"Canada Central Standard Time"},
    {L"AMERICA/SAO PAULO", L"E. South America Standard Time"},
    {L"AMERICA/SAO_PAULO", L"E. South America Standard Time"},
    {L"AMERICA/NEW YORK", L"Eastern Standard Time"},
    {L"AMERICA/NEW_YORK", L"Eastern Standard Time"},
    {L"AMERICA/GODTHAB", L"Greenland Standard Time"},
    {L"AMERICA/MEXICO_CITY", L"Mexico Standard Time"},
    {L"AMERICA/CHIHUAHUA", L"Mexico Standard Time 2"},
    {L"AMERICA/DENVER", L"Mountain Standard Time"},
    {L"AMERICA/ST_JOHNS", L"Newfoundland Standard Time"},
    {L"AMERICA/SANTIAGO", L"Pacific SA Standard Time"},
    {L"AMERICA/LOS_ANGELES", L"Pacific Standard Time"},
    {L"AMERICA/BUENOS_AIRES", L"SA Eastern Standard Time"},
    {L"AMERICA/BOGOTA", L"SA Pacific Standard Time"},
    {L"AMERICA/CARACAS", L"SA Western Standard Time"},
    {L"AMERICA/INDIANAPOLIS", L"US Eastern Standard Time"},
    {L"AMERICA/PHOENIX", L"US Mountain Standard Time"},
    {L"CANADA/SASKATCHEWAN", L"Canada Central Standard Time"},
    {L"AUSTRALIA/ADELAIDE", L"Cen. Australia Standard Time"},
    {L"AUSTRALIA/DARWIN", L"AUS Central Standard Time"},
    {L"AUSTRALIA/SYDNEY", L"AUS Eastern Standard Time"},
    {L"AUSTRALIA/BRISBANE", L"E. Australia Standard Time"},
    {L"AUSTRALIA/HOBART", L"Tasmania Standard Time"},
    {L"AUSTRALIA/PERTH", L"W. Australia Standard Time"},
    {L"ASIA/BAGHDAD", L"Arabic Standard Time"},
    {L"ASIA/DHAKA", L"Central Asia Standard Time"},
    {L"ASIA/KABUL", L"Afghanistan Standard Time"},
    {L"ASIA/MUSCAT", L"Arabian Standard Time"},
    {L"ASIA/RIYADH", L"Arab Standard Time"},
    {L"ASIA/TBILISI", L"Caucasus Standard Time"},
    {L"ASIA/SHANGHAI", L"China Standard Time"},
    {L"ASIA/YEKATERINBURG", L"Ekaterinburg Standard Time"},
    {L"ASIA/CALCUTTA", L"India Standard Time"},
    {L"ASIA/TEHRAN", L"Iran Standard Time"},
    {L"ASIA/JERUSALEM", L"Israel Standard Time"},
    {L"ASIA/SEOUL", L"Korea Standard Time"},
    {L"ASIA/RANGOON", L"Myanmar Standard Time"},
    {L"ASIA/NOVOSIBIRSK", L"N. Central Asia Standard Time"},
    {L"ASIA/KATMANDU", L"Nepal Standard Time"},
    {L"ASIA/ULAANBAATAR", L"North Asia East Standard Time"},
    {L"ASIA/KRASNOYARSK", L"North Asia Standard Time"},
    {L"ASIA/BANGKOK", L"SE Asia Standard Time"},
    {L"ASIA/SINGAPORE", L"Singapore Standard Time"},
    {L"AFRICA/HARARE", L"South Africa Standard Time"},
    {L"ASIA/COLOMBO", L"Sri Lanka Standard Time"},
    {L"ASIA/TAIPEI", L"Taipei Standard Time"},
    {L"ASIA/TOKYO", L"Tokyo Standard Time"},
    {L"ASIA/TASHKENT", L"West Asia Standard Time"},
    {L"ASIA/KARACHI", L"West Asia Standard Time"},
    {L"ASIA/YAKUTSK", L"Yakutsk Standard Time"},
    {L"ASIA/VLADIVOSTOK", L"Vladivostok Standard Time"},
    {L"ATLANTIC/AZORES", L"Azores Standard Time"},
    {L"ATLANTIC/CAPE VERDE", L"Cape Verde Standard Time"},
    {L"ATLANTIC/CAPE_VERDE", L"Cape Verde Standard Time"},
    {L"ATLANTIC/SOUTH GEORGIA", L"Mid-Atlantic Standard Time"},
    {L"ATLANTIC/SOUTH_GEORGIA", L"Mid-Atlantic Standard Time"},
    {L"EUROPE/PRAGUE", L"Central Europe Standard Time"},
    {L"EUROPE/BELGRADE", L"Central European Standard Time"},
    {L"EUROPE/BUCHAREST", L"E. Europe Standard Time"},
    {L"EUROPE/HELSINKI", L"FLE Standard Time"},
    {L"EUROPE/LONDON", L"GMT Standard Time"},
    {L"EUROPE/ATHENS", L"GTB Standard Time"},
    {L"EUROPE/PARIS", L"Romance Standard Time"},
    {L"EUROPE/MOSCOW", L"Russian Standard Time"},
    {L"EUROPE/BERLIN", L"W. Europe Standard Time"},
    {L"PACIFIC/GUADALCANAL", L"Central Pacific Standard Time"},
    {L"PACIFIC/MAJURO", L"Dateline Standard Time"},
    {L"PACIFIC/FIJI", L"Fiji Standard Time"},
    {L"PACIFIC/HONOLULU", L"Hawaiian Standard Time"},
    {L"PACIFIC/AUCKLAND", L"New Zealand Standard Time"},
    {L"PACIFIC/APIA", L"Samoa Standard Time"},
    {L"PACIFIC/TONGATAPU", L"Tonga Standard Time"},
    {L"PACIFIC/GUAM", L"West Pacific Standard Time"},
    {L"AFRICA/NAIROBI", L"E. Africa Standard Time"},
    {L"AFRICA/CAIRO", L"Egypt Standard Time"},
    {L"AFRICA/LUANDA", L"W. Central Africa Standard Time"},
    {L"GMT", L"Greenwich Standard Time"},
};

// A key name known only as itself, not reached from a location.
constexpr const wchar_t* kExtraKeyName = L"Central America Standard Time";

// Windows zone key names and the zone of the tz database that keeps the same
// rules (the territory-neutral choice of the usual Windows-to-IANA mapping,
// with current names).
constexpr NamePair kKeyZones[] = {
    {L"Alaskan Standard Time", L"America/Anchorage"},
    {L"Central Standard Time", L"America/Chicago"},
    {L"Atlantic Standard Time", L"America/Halifax"},
    {L"Canada Central Standard Time", L"America/Regina"},
    {L"E. South America Standard Time", L"America/Sao_Paulo"},
    {L"Eastern Standard Time", L"America/New_York"},
    {L"Greenland Standard Time", L"America/Nuuk"},
    {L"Mexico Standard Time", L"America/Mexico_City"},
    {L"Mexico Standard Time 2", L"America/Chihuahua"},
    {L"Mountain Standard Time", L"America/Denver"},
    {L"Newfoundland Standard Time", L"America/St_Johns"},
    {L"Pacific SA Standard Time", L"America/Santiago"},
    {L"Pacific Standard Time", L"America/Los_Angeles"},
    {L"SA Eastern Standard Time", L"America/Cayenne"},
    {L"SA Pacific Standard Time", L"America/Bogota"},
    {L"SA Western Standard Time", L"America/La_Paz"},
    {L"US Eastern Standard Time", L"America/Indiana/Indianapolis"},
    {L"US Mountain Standard Time", L"America/Phoenix"},
    {L"Cen. Australia Standard Time", L"Australia/Adelaide"},
    {L"AUS Central Standard Time", L"Australia/Darwin"},
    {L"AUS Eastern Standard Time", L"Australia/Sydney"},
    {L"E. Australia Standard Time", L"Australia/Brisbane"},
    {L"Tasmania Standard Time", L"Australia/Hobart"},
    {L"W. Australia Standard Time", L"Australia/Perth"},
    {L"Arabic Standard Time", L"Asia/Baghdad"},
    {L"Central Asia Standard Time", L"Asia/Bishkek"},
    {L"Afghanistan Standard Time", L"Asia/Kabul"},
    {L"Arabian Standard Time", L"Asia/Dubai"},
    {L"Arab Standard Time", L"Asia/Riyadh"},
    {L"Caucasus Standard Time", L"Asia/Yerevan"},
    {L"China Standard Time", L"Asia/Shanghai"},
    {L"Ekaterinburg Standard Time", L"Asia/Yekaterinburg"},
    {L"India Standard Time", L"Asia/Kolkata"},
    {L"Iran Standard Time", L"Asia/Tehran"},
    {L"Israel Standard Time", L"Asia/Jerusalem"},
    {L"Korea Standard Time", L"Asia/Seoul"},
    {L"Myanmar Standard Time", L"Asia/Yangon"},
    {L"N. Central Asia Standard Time", L"Asia/Novosibirsk"},
    {L"Nepal Standard Time", L"Asia/Kathmandu"},
    {L"North Asia East Standard Time", L"Asia/Irkutsk"},
    {L"North Asia Standard Time", L"Asia/Krasnoyarsk"},
    {L"SE Asia Standard Time", L"Asia/Bangkok"},
    {L"Singapore Standard Time", L"Asia/Singapore"},
    {L"South Africa Standard Time", L"Africa/Johannesburg"},
    {L"Sri Lanka Standard Time", L"Asia/Colombo"},
    {L"Taipei Standard Time", L"Asia/Taipei"},
    {L"Tokyo Standard Time", L"Asia/Tokyo"},
    {L"West Asia Standard Time", L"Asia/Tashkent"},
    {L"Yakutsk Standard Time", L"Asia/Yakutsk"},
    {L"Vladivostok Standard Time", L"Asia/Vladivostok"},
    {L"Azores Standard Time", L"Atlantic/Azores"},
    {L"Cape Verde Standard Time", L"Atlantic/Cape_Verde"},
    {L"Mid-Atlantic Standard Time", L"Atlantic/South_Georgia"},
    {L"Central Europe Standard Time", L"Europe/Budapest"},
    {L"Central European Standard Time", L"Europe/Warsaw"},
    {L"E. Europe Standard Time", L"Europe/Chisinau"},
    {L"FLE Standard Time", L"Europe/Helsinki"},
    {L"GMT Standard Time", L"Europe/London"},
    {L"GTB Standard Time", L"Europe/Bucharest"},
    {L"Romance Standard Time", L"Europe/Paris"},
    {L"Russian Standard Time", L"Europe/Moscow"},
    {L"W. Europe Standard Time", L"Europe/Berlin"},
    {L"Central Pacific Standard Time", L"Pacific/Guadalcanal"},
    {L"Dateline Standard Time", L"Etc/GMT+12"},
    {L"Fiji Standard Time", L"Pacific/Fiji"},
    {L"Hawaiian Standard Time", L"Pacific/Honolulu"},
    {L"New Zealand Standard Time", L"Pacific/Auckland"},
    {L"Samoa Standard Time", L"Pacific/Apia"},
    {L"Tonga Standard Time", L"Pacific/Tongatapu"},
    {L"West Pacific Standard Time", L"Pacific/Port_Moresby"},
    {L"E. Africa Standard Time", L"Africa/Nairobi"},
    {L"Egypt Standard Time", L"Africa/Cairo"},
    {L"W. Central Africa Standard Time", L"Africa/Lagos"},
    {L"Greenwich Standard Time", L"Atlantic/Reykjavik"},
    {L"Central America Standard Time", L"America/Guatemala"},
};

// Changes only a to z and doesn't depend on the locale, so the table keys come out the same on
// every system. Other characters pass through as they are.
std::wstring UpperAscii(std::wstring text) {
    for (wchar_t& c : text)
        if (c >= L'a' && c <= L'z')
            c = wchar_t(c - L'a' + L'A');
    return text;
}

// IANA names are ASCII; anything else is no zone name.
std::optional<std::string> AsciiName(const std::wstring& text) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        // wchar_t is signed on some platforms, so the lower test catches negative values as well
        // as an embedded null. Without this check the cast to char below could turn a foreign
        // character into a different, valid-looking name.
        if (c <= 0 || c > 0x7e)
            return std::nullopt;
        out.push_back(char(c));
    }
    return out;
}

// Widens char by char, which is right only for ASCII text such as tz database names.
std::wstring WideName(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

// The zone for an exact, case-sensitive IANA name, or null. The zone belongs to the tz library and
// must not be deleted.
const date::time_zone* LocateZone(const std::wstring& ianaName) {
    const std::optional<std::string> name = AsciiName(ianaName);
    if (!name || name->empty())
        return nullptr;
    try {
        // The first lookup may also load the tz database. A failure to load it throws too, and so
        // looks the same to callers as an unknown name.
        return date::locate_zone(*name);
    } catch (const std::exception&) {  // the tz library reports an unknown zone by throwing
        return nullptr;
    }
}

// The process-wide tables and caches, built on first use.
class Registry {
public:
    static Registry& Instance() {
        // Built by the first caller; the language makes other threads wait until the constructor
        // is done.
        static Registry registry;
        return registry;
    }

    // Looks for an exact match, first among the key names and then among the IANA names:
    // "America/Denver" gives "Mountain Standard Time", while "AMERICA/DENVER" matches neither and
    // comes back as it is. The upper-case match is left to GetZoneKeyName.
    std::wstring FindKeyByStandardName(const std::wstring& name) {
        std::lock_guard lock(mutex_);
        auto cached = keyNameCache_.find(name);
        if (cached != keyNameCache_.end())
            return cached->second;
        std::wstring result = name;
        if (auto key = standardNames_.find(name); key != standardNames_.end())
            result = key->second;
        else if (auto zone = zoneToKey_.find(name); zone != zoneToKey_.end())
            result = zone->second;
        // Names without a match are cached as themselves, so they too skip both searches next
        // time.
        keyNameCache_.emplace(name, result);
        return result;
    }

    // Handed out without the lock, which holds only as long as nothing changes this map after the
    // constructor.
    const std::map<std::wstring, std::wstring>& ZoneTable() const { return zoneTable_; }

    // The tz database zone of a key name, cached once found.
    const date::time_zone* ZoneOfKey(const std::wstring& key) {
        // Held during the tz lookup as well, so a slow first load makes other threads wait here.
        // Nothing called below takes this mutex again.
        std::lock_guard lock(mutex_);
        auto cached = zoneCache_.find(key);
        if (cached != zoneCache_.end())
            return cached->second;
        // The zone table yields keys in mixed or upper case, and upper-casing lets both find their
        // row. A key without a row, such as "Europe/Vienna", is itself the IANA name to look up.
        auto mapped = keyToZone_.find(UpperAscii(key));
        const date::time_zone* zone = LocateZone(mapped != keyToZone_.end() ? mapped->second : key);
        // Only found zones are cached; a failed name is looked up again on the next call.
        if (zone)
            zoneCache_.emplace(key, zone);
        return zone;
    }

private:
    // Fills the tables once. emplace keeps an existing entry, so a key that several locations
    // share, such as "West Asia Standard Time" for Tashkent and Karachi, is added only once.
    Registry() {
        // Locations lead to the key name in its usual mixed case.
        for (const NamePair& entry : kLocations)
            zoneTable_.emplace(entry.from, entry.to);
        // Key names lead to themselves in upper case, so any spelling of a key is accepted but the
        // answer is upper case: "Mountain Standard Time" gives "MOUNTAIN STANDARD TIME".
        for (const NamePair& entry : kLocations)
            zoneTable_.emplace(UpperAscii(entry.to), UpperAscii(entry.to));
        zoneTable_.emplace(UpperAscii(kExtraKeyName), UpperAscii(kExtraKeyName));
        // The same rows fill three maps: from key to zone for lookups, from zone to key for IANA
        // names, and from key to itself for exact standard names.
        for (const NamePair& entry : kKeyZones) {
            keyToZone_.emplace(UpperAscii(entry.from), entry.to);
            zoneToKey_.emplace(entry.to, entry.from);
            standardNames_.emplace(entry.from, entry.from);
        }
    }

    // Guards keyNameCache_ and zoneCache_. It isn't recursive, so a method that holds it must not
    // call another one that locks it.
    std::mutex mutex_;
    // Name as passed in -> result, including names that matched nothing.
    std::map<std::wstring, std::wstring> keyNameCache_;
    // Upper-case location or key name -> key name; searches must upper-case their text first.
    std::map<std::wstring, std::wstring> zoneTable_;
    std::map<std::wstring, std::wstring> keyToZone_;      // upper-case key name -> IANA name
    std::map<std::wstring, std::wstring> zoneToKey_;      // IANA name -> key name
    // Standard names (here the English ones, equal to the key names) -> key name.
    std::map<std::wstring, std::wstring> standardNames_;
    // Key as passed in -> zone, so two spellings of one key take two entries. The pointers are
    // borrowed from the tz library and are never null.
    std::map<std::wstring, const date::time_zone*> zoneCache_;
};

// The full path from any accepted name to its zone: "AMERICA/CHICAGO" becomes "Central Standard
// Time" and then the zone America/Chicago. Null when either step finds nothing. The registry lock
// is taken and released separately in each step.
const date::time_zone* ZoneOfName(const std::wstring& name) {
    const std::wstring key = TimeZoneRegistry::GetZoneKeyName(name);
    if (key.empty())
        return nullptr;
    return Registry::Instance().ZoneOfKey(key);
}

// Rounds down to whole seconds for times before 1970 too, where plain division would round toward
// zero. For -1500 ms the inner remainder is 500, so -2000 / 1000 gives -2 rather than -1.
date::sys_seconds ToSysSeconds(const DateTime& t) {
    return date::sys_seconds{std::chrono::seconds{
        (t.Milliseconds() - ((t.Milliseconds() % 1000) + 1000) % 1000) / 1000}};
}

// Bias in minutes at a UTC moment: UTC = local + bias.
int BiasAt(const date::time_zone& zone, const DateTime& utc) {
    const date::sys_info info = zone.get_info(ToSysSeconds(utc));
    // The library's offset is local minus UTC, the opposite sign: -7 hours for Denver in winter
    // becomes a bias of 420. Seconds in an offset are cut off.
    return -int(std::chrono::duration_cast<std::chrono::minutes>(info.offset).count());
}

}  // namespace

std::wstring TimeZoneRegistry::FindKeyByStandardName(const std::wstring& name) {
    return Registry::Instance().FindKeyByStandardName(name);
}

// Tries the exact names, then the upper-case table, then the tz database. The case of the answer
// depends on the row that matched, so compare keys without regard to case; ZoneOfKey does this by
// upper-casing.
std::wstring TimeZoneRegistry::GetZoneKeyName(const std::wstring& name) {
    const std::wstring found = FindKeyByStandardName(name);
    const std::wstring key = UpperAscii(found);
    // Answers in mixed case for both spellings; the table would give the key name back in upper
    // case.
    if (key == L"AMERICA/NEW_YORK" || key == L"EASTERN STANDARD TIME")
        return L"Eastern Standard Time";
    const auto& table = Registry::Instance().ZoneTable();
    auto entry = table.find(key);
    if (entry != table.end())
        return entry->second;
    // A zone of the system's tz database that the tables don't list (such as
    // the local zone the system reports) is its own key.
    if (LocateZone(found))
        return found;
    return std::wstring();
}

int TimeZoneRegistry::GetZoneBias(const std::wstring& name, const DateTime& utc) {
    if (!utc.IsValid())
        return 0;
    const date::time_zone* zone = ZoneOfName(name);
    // An unknown name and a zone that is on UTC both give 0; callers that must tell them apart can
    // check whether GetZoneKeyName is empty.
    return zone ? BiasAt(*zone, utc) : 0;
}

// Needs the zone's answer for a wall time rather than for a UTC moment, so it asks the zone
// directly instead of using GetZoneBias.
DateTime TimeZoneRegistry::LocalToUtc(const DateTime& local, const std::wstring& name) {
    if (!local.IsValid())
        return local;
    // Taken before the zone lookup, so fractions are dropped even when the zone is unknown.
    const DateTime whole = local.WholeSeconds();
    const date::time_zone* zone = ZoneOfName(name);
    if (!zone)
        return whole;
    // Only relabels the count of seconds as wall-clock time; no offset is applied here.
    const date::local_seconds wall{ToSysSeconds(whole).time_since_epoch()};
    // For a skipped or repeated wall time, first is the reading before the change.
    const date::local_info info = zone->get_info(wall);
    const auto offset = std::chrono::duration_cast<std::chrono::minutes>(info.first.offset);
    // UTC is local minus offset. For 02:30 on 8 March 2026 in Denver, which the change skips,
    // first has -420 minutes, and the result is 09:30 UTC.
    return whole.AddMinutes(-offset.count());
}

DateTime TimeZoneRegistry::UtcToLocal(const DateTime& utc, const std::wstring& name) {
    if (!utc.IsValid())
        return utc;
    // The bias is looked up at the UTC moment, so no hour is skipped or ambiguous in this
    // direction. With a bias of 360, 09:00 UTC becomes 03:00.
    return utc.WholeSeconds().AddMinutes(-GetZoneBias(name, utc));
}

int TimeZoneRegistry::GetZoneDifference(const std::wstring& a, const std::wstring& b,
                                        const DateTime& utc) {
    // The result is how many minutes B's clock is ahead of A's: Chicago against Denver in winter
    // is 360 - 420 = -60, as Denver is an hour behind. A name that can't be resolved counts as
    // bias 0.
    return GetZoneBias(a, utc) - GetZoneBias(b, utc);
}

DateTime TimeZoneRegistry::NthWeekdayOfMonth(int year, int month, int week, int dayOfWeek) {
    if (month < 1 || month > 12)
        return DateTime();
    if (week > 4 || week < 0) {
        // Last such weekday: step back from the first day of the next month.
        DateTime next = month == 12 ? DateTime(year + 1, 1, 1) : DateTime(year, month + 1, 1);
        // A year that the date type doesn't accept ends here as an invalid result.
        if (!next.IsValid())
            return next;
        DateTime day = next.AddMinutes(-24 * 60);
        // For October 2013 and Sunday, this walks from Thursday the 31st back to the 27th. The
        // month test ends the loop even when dayOfWeek is not in 0 to 6.
        while (day.GetDayOfWeek() != dayOfWeek && day.GetMonth() == month)
            day = day.AddMinutes(-24 * 60);
        return day;
    }
    // Week n starts the search at day 1 + 7 * (n - 1), since the seven days from there hold each
    // weekday once. The second Sunday of March 2013 is searched from Friday the 8th and found on
    // the 10th. Week 4 covers days 22 to 28, which exist in every month.
    DateTime day(year, month, week > 1 ? 1 + 7 * (week - 1) : 1);
    // An invalid start date skips the loop and is returned as it is.
    while (day.IsValid() && day.GetDayOfWeek() != dayOfWeek && day.GetMonth() == month)
        day = day.AddMinutes(24 * 60);
    return day;
}

std::wstring TimeZoneRegistry::LocalZoneName() {
    try {
        // Asks the tz library anew on each call, so nothing about the local zone is cached here.
        const date::time_zone* zone = date::current_zone();
        return zone ? WideName(zone->name()) : std::wstring();
    } catch (const std::exception&) {  // no local zone configured
        return std::wstring();
    }
}

// Gives the name the tz library reports for the zone it found, not the text that was passed in.
std::wstring TimeZoneRegistry::IanaZoneName(const std::wstring& name) {
    const date::time_zone* zone = ZoneOfName(name);
    return zone ? WideName(zone->name()) : std::wstring();
}

std::vector<std::wstring> TimeZoneRegistry::ZoneTableNames() {
    std::vector<std::wstring> names;
    // The table is a sorted map, so the names come out in order and without duplicates.
    for (const auto& entry : Registry::Instance().ZoneTable())
        names.push_back(entry.first);
    return names;
}

}  // namespace orva::marketdata
