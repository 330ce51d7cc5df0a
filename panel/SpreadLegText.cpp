/*
 * Turns the choices for two spread legs into a symbol text, builds the list of contract months for
 * a leg and picks the month it starts on. LegMonthFirstYear gives the lower limit for
 * LegMonthItems, whose latest year in turn ends the search in LegDefaultMonthIndex, so they are
 * used in that order. The functions keep no state and take today's date as an argument, so their
 * results depend on the arguments alone.
 */
#include "panel/SpreadLegText.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace orva::panel {

namespace {

constexpr const char kMonthLetters[] = "FGHJKMNQUVXZ";
constexpr const char* kMonthAbbrevs[12] = {"Jan.", "Feb.", "Mar.", "Apr.", "May.", "Jun.",
                                           "Jul.", "Aug.", "Sep.", "Oct.", "Nov.", "Dec."};

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// A first character that is no digit gives 0, but a later one ends the number early: "202Z" gives
// 202.
int YearOfDescription(std::string_view description) {
    if (description.size() < 4) return 0;
    int year = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        char c = description[i];
        if (c < '0' || c > '9') return i == 0 ? 0 : year;
        year = year * 10 + (c - '0');
    }
    return year;
}

}  // namespace

int SpreadLegRatio(std::string_view ratioText) {
    std::string copy(ratioText);
    // Reading stops at the first character that is no digit, so "12abc" gives 12. Text without a
    // number gives 0 and becomes 1, and values too large for an int are held at INT_MAX.
    long value = std::strtol(copy.c_str(), nullptr, 10);
    if (value < 1) return 1;
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

std::string SpreadSymbolText(const SpreadLegChoice& legOne, const SpreadLegChoice& legTwo) {
    std::string text = "=" + std::to_string(SpreadLegRatio(legOne.ratioText));
    if (legOne.commodityChosen && !legOne.code.empty()) {
        text += legOne.code;
        if (legOne.monthChosen) text += legOne.monthName;
    }
    // Leg two with a heading selected still adds its ratio, so two headings give "=1:1".
    if (legTwo.commodityChosen) {
        text += ":" + std::to_string(SpreadLegRatio(legTwo.ratioText));
        if (!legTwo.code.empty()) {
            text += legTwo.code;
            if (legTwo.monthChosen) text += legTwo.monthName;
        }
    }
    return text;
}

std::vector<LegMonthItem> LegMonthItems(const std::vector<LegMonthItem>& contracts, int firstYear,
                                        int& latestYear) {
    latestYear = -1;
    std::map<std::string, std::string> byDescription;
    for (const auto& c : contracts) {
        int year = YearOfDescription(c.description);
        if (year < firstYear) continue;
        // The map puts the descriptions in order, and emplace keeps the first contract when a
        // description comes twice.
        byDescription.emplace(c.description, c.name);
        latestYear = std::max(latestYear, year);
    }
    std::vector<LegMonthItem> items;
    items.reserve(byDescription.size());
    for (auto& [description, name] : byDescription) items.push_back({description, name});
    return items;
}

int LegMonthFirstYear(bool limitHistory, int limitedHistoryYears, int currentYear) {
    // A limit of 5 years in 2024 gives 2020, so the current year counts as one of the five.
    if (limitHistory && limitedHistoryYears != 0) return currentYear - limitedHistoryYears + 1;
    return 0;
}

int LegDefaultMonthIndex(const std::vector<std::string>& descriptions, const LegDefaultInputs& in) {
    if (descriptions.empty()) return -1;
    int year = in.year;
    int month = in.month;  // 1 to 12
    // Keeps month within 1 to 12, which the letter and abbreviation lookups below rely on.
    auto forward = [&] {
        if (++month > 12) {
            month = 1;
            ++year;
        }
    };
    forward();
    // From March, leg one of an energy starts at May. Leg two makes up for it at the end, by steps
    // in the list and not in the calendar.
    if (!in.legTwo && in.energies) forward();
    int index = -1;
    do {
        char prefix[64];
        std::snprintf(prefix, sizeof prefix, "%d%c - %s", year, kMonthLetters[month - 1], kMonthAbbrevs[month - 1]);
        index = -1;
        for (std::size_t i = 0; i < descriptions.size(); ++i) {
            if (StartsWithNoCase(descriptions[i], prefix)) {
                index = static_cast<int>(i);
                break;
            }
        }
        // Moves on before the test, so the loop ends once the next month lies beyond the latest
        // listed year. The first month is searched in any case.
        forward();
    } while (index == -1 && year <= in.latestYear);
    // The steps also apply after a failed search: -1 becomes 0 when both legs share a commodity.
    // The result is not checked against the end of the list.
    if (in.legTwo) {
        if (in.energies) ++index;
        if (in.sameCommodity) ++index;
    }
    return index;
}

}  // namespace orva::panel
