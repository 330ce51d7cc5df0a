#pragma once
// The small values that identify a two-legged spread, and the spread symbol
// notation: "=", leg-1 count, leg-1 contract text (symbol code, four-digit
// year, month letter), ":", leg-2 count and leg-2 contract text, for example
// "=1C2012H:1C2012N" (one March 2012 corn against one July 2012 corn).
//
// Symbol codes are turned into ids through the installed symbol directory
// (SymbolDirectory::GetIdBySymbol).
#include <cstdint>
#include <string>

namespace orva::marketdata {

class ContractKey;

/// A contract month: the full year and the month 1 to 12 (0 when a letter was
/// not a month letter).
struct YearMonth {
    std::int16_t year = 0;
    std::int16_t month = 0;

    friend bool operator==(const YearMonth&, const YearMonth&) = default;
    friend bool operator<(const YearMonth& a, const YearMonth& b) {
        return a.year != b.year ? a.year < b.year : a.month < b.month;
    }
};

/// The months of the two legs; the key of a spread symbol's contract months.
struct SpreadMonths {
    YearMonth leg1;
    YearMonth leg2;

    friend bool operator==(const SpreadMonths&, const SpreadMonths&) = default;
    /// By the leg-1 month, then the leg-2 month.
    friend bool operator<(const SpreadMonths& a, const SpreadMonths& b) {
        return a.leg1 == b.leg1 ? a.leg2 < b.leg2 : a.leg1 < b.leg1;
    }
    /// Equal in the same order or with the legs swapped.
    bool SameMonths(const SpreadMonths& other) const {
        return (leg1 == other.leg1 && leg2 == other.leg2) ||
               (leg1 == other.leg2 && leg2 == other.leg1);
    }
};

/// The two legs of a spread: a count of contracts of one symbol against a count
/// of another (or the same) symbol. Identifies a spread symbol.
struct SpreadLegs {
    std::int32_t symbolId1 = 0;
    std::int32_t count1 = 0;
    std::int32_t symbolId2 = 0;
    std::int32_t count2 = 0;

    /// Swapped legs name the same spread: equal when the legs match in either order.
    friend bool operator==(const SpreadLegs& a, const SpreadLegs& b) {
        return (a.symbolId1 == b.symbolId1 && a.count1 == b.count1 && a.symbolId2 == b.symbolId2 &&
                a.count2 == b.count2) ||
               (a.symbolId1 == b.symbolId2 && a.count1 == b.count2 && a.symbolId2 == b.symbolId1 &&
                a.count2 == b.count1);
    }
    /// By leg 1, then leg 2, each leg by symbol id, then count (swapped legs
    /// are different keys here).
    friend bool operator<(const SpreadLegs& a, const SpreadLegs& b) {
        if (a.symbolId1 != b.symbolId1) return a.symbolId1 < b.symbolId1;
        if (a.count1 != b.count1) return a.count1 < b.count1;
        if (a.symbolId2 != b.symbolId2) return a.symbolId2 < b.symbolId2;
        return a.count2 < b.count2;
    }
};

/// The result of parsing a spread: its legs and its months.
struct ParsedSpread {
    SpreadLegs legs;
    SpreadMonths months;
};

/// Parses the spread notation. Throws std::runtime_error:
/// "SpreadParsedFromSymbol given an invalid symbol: '<text>'" without the leading "=";
/// "SpreadParsedFromSymbol failed to parse symbol strings <leg 1> and <leg 2>"
/// when a leg text is shorter than 6 characters;
/// "SpreadParsedFromSymbol failed to find commodities for <code 1> and <code 2>"
/// when a symbol code is unknown.
ParsedSpread SpreadParsedFromSymbol(const std::string& text);

/// The legs and months of a spread key, without any lookup; throws the
/// invalid-symbol error (quoting the key's text) for a key that is not a spread.
ParsedSpread SpreadParsedFromSymbol(const ContractKey& key);

SpreadLegs SpreadLegsFromSymbol(const std::string& text);
SpreadMonths SpreadMonthsFromSymbol(const std::string& text);

/// The year as an unsigned decimal number followed by its month letter
/// ("2012H"); a blank as letter for a month outside 1 to 12.
std::string FormatYearMonthCode(const YearMonth& ym);

}  // namespace orva::marketdata
