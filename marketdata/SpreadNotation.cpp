/*
 * Takes a spread's text such as "=1S2012H:2S2012K" apart into symbol ids, counts and contract
 * months, and turns a year and month back into a contract code. The text is cut into legs first,
 * then each leg into symbol and contract code, and the symbols are looked up last. A contract key
 * already holds these parts, so its overload only has to read the months.
 */
#include "marketdata/SpreadNotation.h"

#include <locale>
#include <sstream>
#include <stdexcept>

#include "marketdata/ContractKey.h"
#include "marketdata/SymbolDirectory.h"
#include "marketdata/VMonthCodeTable.h"
#include "platform/Error.h"

namespace orva::marketdata {

namespace {

// A contract text such as "2012H": a 16-bit year, then one character whose
// month number becomes the month.
YearMonth ReadYearMonth(const std::string& code) {
    std::istringstream in(code);
    // Keeps the reading of numbers independent of the program's global locale, which may have its
    // own digit grouping.
    in.imbue(std::locale::classic());
    std::int16_t year = 0;
    char letter = ' ';
    in >> year;
    in.get(letter);
    YearMonth ym;
    ym.year = year;
    ym.month = std::int16_t(VMonthCodeTable::Instance().GetMonthNumber(letter));
    return ym;
}

// Turns both a missing directory and a failed lookup into false, so that the caller can name both
// legs in one message. id is written only on success.
bool LookUpId(const std::string& code, std::int32_t& id) {
    const SymbolDirectory* directory = GetSymbolDirectory();
    if (directory == nullptr)
        return false;
    try {
        id = directory->GetIdBySymbol(code);
        return true;
    } catch (const std::exception&) {
        return false;  // not a symbol of the list: the answer asked for
    }
}

}  // namespace

ParsedSpread SpreadParsedFromSymbol(const std::string& text) {
    if (text.empty() || text[0] != '=')
        ORVA_FAIL("SpreadParsedFromSymbol given an invalid symbol: '" + text + "'");

    std::istringstream in(text);
    in.imbue(std::locale::classic());
    in.ignore(1);
    std::int32_t count1 = 0, count2 = 0;
    std::string leg1, leg2;
    in >> count1;
    std::getline(in, leg1, ':');
    in >> count2;
    std::getline(in, leg2);

    // Five characters of contract code and at least one of symbol. A missing count ends here too:
    // the failed stream leaves the leg texts empty.
    if (leg1.size() < 6 || leg2.size() < 6)
        ORVA_FAIL("SpreadParsedFromSymbol failed to parse symbol strings " + leg1 +
                                 " and " + leg2);

    ParsedSpread parsed;
    // Splits from the right because symbols vary in length: "+EC2012H" gives "2012H" and "+EC".
    parsed.months.leg1 = ReadYearMonth(leg1.substr(leg1.size() - 5));
    parsed.months.leg2 = ReadYearMonth(leg2.substr(leg2.size() - 5));
    const std::string code1 = leg1.substr(0, leg1.size() - 5);
    const std::string code2 = leg2.substr(0, leg2.size() - 5);

    std::int32_t id1 = 0, id2 = 0;
    if (!LookUpId(code1, id1) || !LookUpId(code2, id2))
        ORVA_FAIL("SpreadParsedFromSymbol failed to find commodities for " + code1 +
                                 " and " + code2);
    parsed.legs = SpreadLegs{id1, count1, id2, count2};
    return parsed;
}

ParsedSpread SpreadParsedFromSymbol(const ContractKey& key) {
    if (!key.IsSpread())
        ORVA_FAIL("SpreadParsedFromSymbol given an invalid symbol: '" +
                                 key.BuildTextA() + "'");
    ParsedSpread parsed;
    parsed.legs = SpreadLegs{key.GetSymbolId(), key.GetFirstQuantity(), key.GetSecondSymbolId(),
                             key.GetSecondQuantity()};
    parsed.months.leg1 = ReadYearMonth(key.GetContractCode());
    parsed.months.leg2 = ReadYearMonth(key.GetSecondContractCode());
    return parsed;
}

SpreadLegs SpreadLegsFromSymbol(const std::string& text) {
    return SpreadParsedFromSymbol(text).legs;
}

// Runs the full parse, so both symbols must be known to the directory even though the months do
// not depend on them.
SpreadMonths SpreadMonthsFromSymbol(const std::string& text) {
    return SpreadParsedFromSymbol(text).months;
}

std::string FormatYearMonthCode(const YearMonth& ym) {
    // The year is not padded. Only a four-digit year gives the five-character code that the parser
    // above cuts off.
    std::string code = std::to_string(static_cast<unsigned>(static_cast<int>(ym.year)));
    code += VMonthCodeTable::Instance().GetMonthLetterFromNumber(ym.month);
    return code;
}

}  // namespace orva::marketdata
