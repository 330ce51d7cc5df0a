/*
 * Checks the zone tables, the biases and the conversions against the real tz database, which must
 * therefore be available when the tests run. The cases first settle how names resolve, then test
 * both sides of each daylight saving change in Denver, a southern zone, differences between zones,
 * invalid input and the weekday rule. Times are compared as text so that a failure shows the whole
 * date and time.
 */
#include "marketdata/TimeZoneRegistry.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace orva::marketdata {
namespace {

// Invalid times get a word of their own, so a case can expect one and a failure names it.
std::string Text(const DateTime& t) {
    if (!t.IsValid())
        return "invalid";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", t.GetYear(), t.GetMonth(),
                  t.GetDay(), t.GetHour(), t.GetMinute(), t.GetSecond());
    return buffer;
}

// Suitable for ASCII names only, as each wide character is cut to a char.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

TEST(TimeZoneRegistry, NamesResolveToKeyNames) {
    struct Case {
        const wchar_t* name;
        const wchar_t* key;
    };
    // The case of the expected key shows which row matched: locations give mixed case and key
    // names give upper case. Eastern time is the exception, with mixed case for both.
    const Case cases[] = {
        {L"america/new_york", L"Eastern Standard Time"},
        {L"Eastern Standard Time", L"Eastern Standard Time"},
        {L"ASIA/KARACHI", L"West Asia Standard Time"},
        {L"AMERICA/CHICAGO", L"Central Standard Time"},
        {L"Mountain Standard Time", L"MOUNTAIN STANDARD TIME"},
        {L"central america standard time", L"CENTRAL AMERICA STANDARD TIME"},
        // The name the system reports for its local zone.
        {L"America/Denver", L"MOUNTAIN STANDARD TIME"},
        // A zone of the tz database that the tables don't list is its own key.
        {L"Europe/Vienna", L"Europe/Vienna"},
        {L"Nowhere Standard Time", L""},
        {L"", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Narrow(TimeZoneRegistry::GetZoneKeyName(c.name)), Narrow(c.key))
            << Narrow(c.name);
    EXPECT_EQ(Narrow(TimeZoneRegistry::FindKeyByStandardName(L"America/Denver")),
              "Mountain Standard Time");
    // Compared as wide strings because the name isn't ASCII. It matches no table and must come
    // back unchanged.
    EXPECT_TRUE(TimeZoneRegistry::FindKeyByStandardName(L"Hora est\u00e1ndar") == L"Hora est\u00e1ndar");
    EXPECT_EQ(TimeZoneRegistry::GetZoneBias(L"Nowhere Standard Time", DateTime(2026, 1, 15, 12)), 0);
}

TEST(TimeZoneRegistry, EveryTableNameReachesTheTzDatabase) {
    const std::vector<std::wstring> names = TimeZoneRegistry::ZoneTableNames();
    // 80 locations, 74 distinct upper-case key names and the one extra key name make 155. Adding a
    // location with a new key raises this by two, and one with a known key by one.
    EXPECT_EQ(names.size(), 155u);
    std::set<std::wstring> keys;
    for (const std::wstring& name : names) {
        keys.insert(TimeZoneRegistry::GetZoneKeyName(name));
        EXPECT_FALSE(TimeZoneRegistry::IanaZoneName(name).empty()) << Narrow(name);
    }
    EXPECT_EQ(Narrow(TimeZoneRegistry::IanaZoneName(L"Mountain Standard Time")), "America/Denver");
    // Karachi shares its key with Tashkent, so the way through the key name ends at Asia/Tashkent.
    EXPECT_EQ(Narrow(TimeZoneRegistry::IanaZoneName(L"ASIA/KARACHI")), "Asia/Tashkent");
}

// "Mountain Standard Time" follows America/Denver: daylight saving from the
// second Sunday in March 2:00 MST (09:00 UTC) to the first Sunday in November
// 2:00 MDT (08:00 UTC).
TEST(TimeZoneRegistry, MountainBiasAroundBothChanges) {
    struct Case {
        const char* name;
        DateTime utc;
        int bias;
    };
    // The pairs one minute apart pin the exact moment of each change: 420 is UTC-7 in winter and
    // 360 is UTC-6 in summer.
    const Case cases[] = {
        {"mid January", DateTime(2026, 1, 15, 12), 420},
        {"mid July", DateTime(2026, 7, 15, 12), 360},
        {"minute before spring change", DateTime(2026, 3, 8, 8, 59), 420},
        {"spring change", DateTime(2026, 3, 8, 9, 0), 360},
        {"minute before autumn change", DateTime(2026, 11, 1, 7, 59), 360},
        {"autumn change", DateTime(2026, 11, 1, 8, 0), 420},
        {"second Sunday of March 2013", DateTime(2013, 3, 10, 9, 0), 360},
        {"day before it", DateTime(2013, 3, 9, 9, 0), 420},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimeZoneRegistry::GetZoneBias(L"Mountain Standard Time", c.utc), c.bias) << c.name;
}

TEST(TimeZoneRegistry, MountainConversionsAroundBothChanges) {
    const std::wstring zone = L"Mountain Standard Time";
    struct Case {
        const char* name;
        DateTime local;
        const char* utc;
    };
    // Each expected value is the wall time plus 7 hours in standard time or 6 in daylight time.
    // The repeated 01:30 in November takes 6 hours and gives 07:30.
    const Case toUtc[] = {
        {"21:00 before spring change", DateTime(2026, 3, 7, 21), "2026-03-08 04:00:00"},
        {"21:00 after spring change", DateTime(2026, 3, 8, 21), "2026-03-09 03:00:00"},
        {"first daylight hour", DateTime(2026, 3, 8, 3), "2026-03-08 09:00:00"},
        {"skipped hour reads as standard", DateTime(2026, 3, 8, 2, 30), "2026-03-08 09:30:00"},
        {"21:00 before autumn change", DateTime(2026, 10, 31, 21), "2026-11-01 03:00:00"},
        {"repeated hour reads as daylight", DateTime(2026, 11, 1, 1, 30), "2026-11-01 07:30:00"},
        {"first standard hour", DateTime(2026, 11, 1, 2), "2026-11-01 09:00:00"},
        {"21:00 after autumn change", DateTime(2026, 11, 1, 21), "2026-11-02 04:00:00"},
        {"fractions are dropped", DateTime(2026, 1, 15, 12, 0, 5, 750), "2026-01-15 19:00:05"},
    };
    for (const Case& c : toUtc)
        EXPECT_EQ(Text(TimeZoneRegistry::LocalToUtc(c.local, zone)), c.utc) << c.name;

    // Uses the same struct the other way round: here the field local holds the UTC input and utc
    // the expected wall time.
    const Case toLocal[] = {
        {"minute before spring change", DateTime(2026, 3, 8, 8, 59), "2026-03-08 01:59:00"},
        {"spring change", DateTime(2026, 3, 8, 9, 0), "2026-03-08 03:00:00"},
        {"minute before autumn change", DateTime(2026, 11, 1, 7, 59), "2026-11-01 01:59:00"},
        {"autumn change", DateTime(2026, 11, 1, 8, 0), "2026-11-01 01:00:00"},
    };
    for (const Case& c : toLocal)
        EXPECT_EQ(Text(TimeZoneRegistry::UtcToLocal(c.local, zone)), c.utc) << c.name;
}

// Zones east of Greenwich have a negative bias: Sydney is UTC+11 in its summer (-660) and UTC+10
// in July (-600). January and December fall in two different daylight periods.
TEST(TimeZoneRegistry, SouthernZoneDaylightSpansTheTurnOfTheYear) {
    const std::wstring zone = L"AUSTRALIA/SYDNEY";
    EXPECT_EQ(TimeZoneRegistry::GetZoneBias(zone, DateTime(2026, 1, 15, 12)), -660);
    EXPECT_EQ(TimeZoneRegistry::GetZoneBias(zone, DateTime(2026, 7, 15, 12)), -600);
    EXPECT_EQ(TimeZoneRegistry::GetZoneBias(zone, DateTime(2026, 12, 15, 12)), -660);
}

TEST(TimeZoneRegistry, ZoneDifference) {
    // 360 for Chicago minus 420 for Denver gives -60.
    const DateTime winter(2026, 1, 15, 12);
    EXPECT_EQ(TimeZoneRegistry::GetZoneDifference(L"AMERICA/CHICAGO", L"Mountain Standard Time", winter),
              -60);
    // Europe and America change on different days: in between the gap is an hour shorter.
    EXPECT_EQ(TimeZoneRegistry::GetZoneDifference(L"EUROPE/LONDON", L"AMERICA/NEW_YORK", winter), -300);
    // On 20 March New York is already on daylight time with a bias of 240 while London is still at
    // 0, so the gap is 240 instead of 300.
    EXPECT_EQ(TimeZoneRegistry::GetZoneDifference(L"EUROPE/LONDON", L"AMERICA/NEW_YORK",
                                                  DateTime(2026, 3, 20, 12)),
              -240);
}

TEST(TimeZoneRegistry, InvalidTimesComeBackUnchanged) {
    const DateTime invalid;
    EXPECT_FALSE(TimeZoneRegistry::LocalToUtc(invalid, L"Mountain Standard Time").IsValid());
    EXPECT_FALSE(TimeZoneRegistry::UtcToLocal(invalid, L"Mountain Standard Time").IsValid());
    // 2026 is not a leap year, so the date type itself must reject 29 February.
    EXPECT_FALSE(DateTime(2026, 2, 29).IsValid());
    // A valid time with an unknown zone takes the other early way out and keeps its value.
    EXPECT_EQ(Text(TimeZoneRegistry::LocalToUtc(DateTime(2026, 5, 1, 10), L"no such zone")),
              "2026-05-01 10:00:00");
}

TEST(TimeZoneRegistry, NthWeekdayOfMonth) {
    struct Case {
        int year, month, week, dayOfWeek;
        const char* expected;
    };
    // The December rows make the last-weekday search start from 1 January of the next year, and 31
    // December 2013 is itself a Tuesday, so that row needs no step back. Week 0 must give the same
    // day as week 1, and month 13 is invalid.
    const Case cases[] = {
        {2013, 3, 2, 0, "2013-03-10 00:00:00"},
        {2013, 11, 1, 0, "2013-11-03 00:00:00"},
        {2013, 10, 5, 0, "2013-10-27 00:00:00"},
        {2013, 11, 0, 0, "2013-11-03 00:00:00"},
        {2013, 12, 5, 0, "2013-12-29 00:00:00"},
        {2013, 12, -1, 2, "2013-12-31 00:00:00"},
        {2026, 3, 4, 6, "2026-03-28 00:00:00"},
        {2026, 13, 1, 0, "invalid"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(TimeZoneRegistry::NthWeekdayOfMonth(c.year, c.month, c.week, c.dayOfWeek)),
                  c.expected)
            << c.year << "/" << c.month << " week " << c.week << " day " << c.dayOfWeek;
}

}  // namespace
}  // namespace orva::marketdata
