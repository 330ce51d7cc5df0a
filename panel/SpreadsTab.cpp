/*
 * Supplies the data and actions behind a tab for spread charts. One part fills the month list of a
 * leg from the symbol database and the history settings. Another takes a spread typed as text,
 * completes its codes, parses it, adds the missing leg charts and then opens the spread, or
 * explains why the text was refused. The rest lists the book's spread charts in the stored sort
 * order, describes their rows and legs, and deletes them once the user has agreed.
 */
#include "panel/SpreadsTab.h"

#include <algorithm>
#include <cwctype>
#include <ctime>
#include <exception>
#include <optional>

#include "chart/OrvaChart.h"
#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"
#include "marketdata/SpreadNotation.h"
#include "marketdata/VContractMonthFutures.h"
#include "marketdata/VSymbolDatabase.h"
#include "marketdata/VSymbolFutures.h"
#include "panel/ChartsList.h"
#include "panel/CommodityListEntry.h"
#include "platform/Utf8.h"
#include "settings/ProgSettings.h"
#include "settings/SettingIds.h"
#include "trading/OrvaAccount.h"

namespace orva::panel {

namespace {

/// The book's question "Confirm Chart Deletion".
constexpr int kConfirmChartDeletion = 0;

// Empty for a book chart without a chart object, so sorting and listing need no check of their
// own.
std::wstring DisplayName(const document::BookChart& chart) {
    const chart::OrvaChart* c = document::ChartObjectOf(&chart);
    return c ? c->GetContractDisplayName(2) : std::wstring();
}

}  // namespace

std::vector<SpreadCommodityItem> SpreadCommodityItems(marketdata::VSymbolDatabase& db, bool& anySymbol) {
    return CommodityComboItems(db, true, anySymbol);
}

// Ignores case and returns the first match. An empty text would be the start of every item, so it
// is turned away first and gives -1.
int FindItemStartingWith(const std::vector<std::wstring>& texts, const std::wstring& text) {
    if (text.empty()) return -1;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::wstring& t = texts[i];
        if (t.size() < text.size()) continue;
        bool same = true;
        for (std::size_t k = 0; k < text.size() && same; ++k)
            same = std::towlower(static_cast<wint_t>(t[k])) == std::towlower(static_cast<wint_t>(text[k]));
        if (same) return static_cast<int>(i);
    }
    return -1;
}

// The C library counts years from 1900 and months from 0, hence the two additions.
void UtcYearMonth(int& year, int& month) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    year = utc.tm_year + 1900;
    month = utc.tm_mon + 1;
}

SpreadLegMonths SpreadMonthsFor(marketdata::VSymbolDatabase& db, const std::string& code, bool legTwo,
                                bool sameCommodity, int todayYear, int todayMonth) {
    SpreadLegMonths out;
    auto* symbol = dynamic_cast<marketdata::VSymbolFutures*>(db.FindBySymbol(code));
    // The cast also gives null for a symbol that is not a futures symbol, so that case throws as
    // well as an unknown code.
    if (!symbol) throw std::runtime_error("No symbol of the code " + code);
    std::uint8_t limit = 0;
    std::int32_t years = 5;
    settings::GetProgVal(settings::setting::LIMIT_HISTORY, &limit, sizeof limit);
    settings::GetProgVal(settings::setting::LIMITED_HISTORY, &years, sizeof years);
    std::vector<LegMonthItem> contracts;
    for (auto it = symbol->ContractsBegin(); it != symbol->ContractsEnd(); ++it)
        contracts.push_back({it->second->GetDescription(0), it->second->GetName()});
    int latestYear = -1;
    // This call sets latestYear, which the default month search below needs as its end, so the
    // list has to be built first.
    out.items = LegMonthItems(contracts, LegMonthFirstYear(limit != 0, years, todayYear), latestYear);
    std::vector<std::string> descriptions;
    // Copied in list order, so that the index found among the descriptions is also the index in
    // out.items.
    for (const LegMonthItem& item : out.items) descriptions.push_back(item.description);
    LegDefaultInputs in;
    in.year = todayYear;
    in.month = todayMonth;
    in.legTwo = legTwo;
    in.energies = symbol->GetGroup() == "ENERGIES";
    in.sameCommodity = sameCommodity;
    in.latestYear = latestYear;
    out.defaultIndex = LegDefaultMonthIndex(descriptions, in);
    return out;
}

namespace {

/// A spread text's parts as typed: "=" ratio leg ":" ratio leg.
struct SpreadTextParts {
    std::string ratio[2];
    std::string leg[2];
};

// Splits at the first colon and takes the leading digits of each half as its ratio:
// "=1@W2027H:2@C2027N" gives the ratios "1" and "2" and the legs "@W2027H" and "@C2027N". Ratios
// and legs may come out empty; judging them is left to SpreadTextProblem.
std::optional<SpreadTextParts> SplitSpreadText(const std::string& text) {
    const std::size_t colon = text.find(':');
    if (text.empty() || text[0] != '=' || colon == std::string::npos) return std::nullopt;
    SpreadTextParts parts;
    // The text starts with "=", so the colon is at position 1 or later and colon - 1 cannot wrap
    // below zero.
    const std::string halves[2] = {text.substr(1, colon - 1), text.substr(colon + 1)};
    for (int i = 0; i < 2; ++i) {
        std::size_t digits = 0;
        while (digits < halves[i].size() && halves[i][digits] >= '0' && halves[i][digits] <= '9') ++digits;
        parts.ratio[i] = halves[i].substr(0, digits);
        parts.leg[i] = halves[i].substr(digits);
    }
    return parts;
}

/// Four digits and a futures month letter, as "2027H".
bool IsContractMonthText(const std::string& text) {
    if (text.size() != 5) return false;
    for (std::size_t i = 0; i < 4; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return std::string("FGHJKMNQUVXZ").find(text[4]) != std::string::npos;
}

constexpr const char* kSpreadForm =
    " A spread is written =<ratio><code><year><month letter>:<ratio><code><year><month letter>, for example "
    "=1@W2027H:1@W2027N.";

}  // namespace

// Lets the user leave out the "@" of a code. If the database knows "@W" but not "W",
// "=1W2027H:1W2027N" becomes "=1@W2027H:1@W2027N". A code that is known as typed is left alone,
// and text that does not split into two legs comes back unchanged.
std::string SpreadTextWithKnownCodes(const marketdata::VSymbolDatabase& db, const std::string& text) {
    std::optional<SpreadTextParts> parts = SplitSpreadText(text);
    if (!parts) return text;
    for (std::string& leg : parts->leg) {
        // The month takes the last five characters, so a leg needs at least six to have a code at
        // all.
        if (leg.size() < 6) continue;
        const std::string code = leg.substr(0, leg.size() - 5);
        if (db.SymbolWithCode(code) == nullptr && db.SymbolWithCode("@" + code) != nullptr) leg = "@" + leg;
    }
    return "=" + parts->ratio[0] + parts->leg[0] + ":" + parts->ratio[1] + parts->leg[1];
}

// Returns the first problem found, checking leg one completely before leg two, and an empty text
// when both legs pass. An empty result means that the form and the codes are right, not that the
// contracts exist.
std::string SpreadTextProblem(const marketdata::VSymbolDatabase& db, const std::string& text) {
    const std::string quoted = "\"" + text + "\"";
    const std::optional<SpreadTextParts> parts = SplitSpreadText(text);
    if (!parts) return quoted + " is not a spread symbol." + kSpreadForm;
    const char* const names[2] = {"Leg one", "Leg two"};
    for (int i = 0; i < 2; ++i) {
        const std::string& leg = parts->leg[i];
        if (parts->ratio[i].empty())
            return quoted + ": " + names[i] + " has no ratio (the number of contracts before its code)." + kSpreadForm;
        // The length is tested first because the subtraction would wrap around for a leg shorter
        // than five characters and substr would throw.
        if (leg.size() < 6 || !IsContractMonthText(leg.substr(leg.size() - 5)))
            return quoted + ": " + names[i] + " \"" + leg + "\" is not a code followed by a year and a month letter." +
                   kSpreadForm;
        const std::string code = leg.substr(0, leg.size() - 5);
        if (db.SymbolWithCode(code) == nullptr) return quoted + ": no commodity has the code \"" + code + "\".";
    }
    return {};
}

// For callers that need only success or failure; the reason is dropped.
bool OpenSpreadFromText(document::COrvaDoc& book, const std::string& text) {
    std::string problem;
    return OpenSpreadFromText(book, text, problem);
}

// On false, problem holds a message when the text could not be parsed, but stays empty when the
// text was fine and the spread chart itself did not open.
bool OpenSpreadFromText(document::COrvaDoc& book, const std::string& typed, std::string& problem) {
    problem.clear();
    // Sent before the text is parsed, so the views get this hint even when the text is then
    // refused.
    if (book.GetCurrentChart()) book.UpdateAllViews(orva::document::hint::kBeforeChartChange);
    const std::string text = SpreadTextWithKnownCodes(marketdata::TheSymbolDatabase(), typed);
    marketdata::ParsedSpread parsed;
    try {
        parsed = marketdata::SpreadParsedFromSymbol(text);
    } catch (const std::exception&) {
        // Not a spread of known symbols: nothing opens; the caller may say why.
        problem = SpreadTextProblem(marketdata::TheSymbolDatabase(), text);
        // The parser can refuse a text in which SpreadTextProblem finds nothing wrong. This
        // message quotes the text as the user typed it, without any added "@".
        if (problem.empty()) problem = "\"" + typed + "\" names no spread of known commodities.";
        return false;
    }
    const std::string codeOne = marketdata::FormatYearMonthCode(parsed.months.leg1);
    const std::string codeTwo = marketdata::FormatYearMonthCode(parsed.months.leg2);
    // The charts of both legs are added ahead of the spread. A leg already in the book is not
    // added again.
    for (const marketdata::ContractKey& leg : {marketdata::ContractKey(parsed.legs.symbolId1, codeOne),
                                              marketdata::ContractKey(parsed.legs.symbolId2, codeTwo)}) {
        if (book.FindChartByName(leg)) continue;
        // A leg chart that cannot be built is skipped; the spread still opens.
        if (book.AddChart(leg)) {
            book.UpdateAllViews(document::hint::kRedraw);
            book.UpdateAllViews(document::hint::kShowCurrentBar);
        }
    }
    // The key takes its counts and symbol ids from the parsed result and not from the text, so
    // different spellings of one spread lead to the same chart.
    const marketdata::ContractKey spread(parsed.legs.count1, parsed.legs.symbolId1, codeOne, parsed.legs.count2,
                                         parsed.legs.symbolId2, codeTwo);
    const bool opened = OpenChart(&book, spread);
    // Sent whether or not the spread opened, since leg charts may have been added in the meantime.
    book.UpdateAllViews(document::hint::kChartChanged);
    if (opened) book.SetModifiedFlag(true);
    return opened;
}

// The result is a separate, sorted list; the order of the charts in the book is not touched.
std::vector<document::BookChart*> SpreadChartsOf(const document::COrvaDoc& book) {
    std::vector<document::BookChart*> charts;
    for (document::BookChart* c : book.Charts())
        if (c && c->GetChartType() == chart::chart_type::kSpread) charts.push_back(c);
    const ChartsSort sort = StoredChartsSort();
    // Compares by the stored sort key: 1 is the group, 2 the exchange, 3 the contract key, and
    // other values go straight to the display name. Ties in group or exchange are also settled by
    // display name, while equal contract keys return 0 at once.
    auto compare = [&sort](const document::BookChart* a, const document::BookChart* b) {
        int r = 0;
        switch (sort.key) {
            case 1: r = CompareUtf16(a->GetGroupText(), b->GetGroupText()); break;
            case 2: r = CompareUtf16(a->GetExchangeText(), b->GetExchangeText()); break;
            case 3: {
                const auto& ka = a->GetContractKey();
                const auto& kb = b->GetContractKey();
                return ka < kb ? -1 : (ka == kb ? 0 : 1);
            }
            default: break;
        }
        return r != 0 ? r : CompareUtf16(DisplayName(*a), DisplayName(*b));
    };
    std::stable_sort(charts.begin(), charts.end(), [&](const document::BookChart* a, const document::BookChart* b) {
        // Descending order swaps the arguments rather than negating the result, so equal charts
        // still compare as not less, as the sort requires. Being stable, it leaves such charts in
        // book order in both directions.
        return sort.ascending ? compare(a, b) < 0 : compare(b, a) < 0;
    });
    return charts;
}

std::wstring SpreadListText(const document::BookChart& chart, int columnId) {
    if (columnId == 0) return DisplayName(chart);
    if (columnId == 1) return chart.GetContractKey().GetText();
    return {};
}

// A position of either sign selects image 1; only a quantity of zero gives image 0.
int SpreadRowImage(const document::COrvaDoc& book, const document::BookChart& chart) {
    return book.GetAccount().GetPositionQuantity(chart.GetContractKey()) != 0 ? 1 : 0;
}

// The ratios are copied even when a contract is not found; the texts of that leg then keep their
// initial values.
SpreadChartLegs SpreadLegsOfChart(const document::BookChart& chart) {
    SpreadChartLegs legs;
    const marketdata::SpreadLegContracts found =
        marketdata::TheSymbolDatabase().GetSpreadLegContracts(chart.GetContractKey());
    legs.ratioOne = found.firstCount;
    legs.ratioTwo = found.secondCount;
    if (found.firstContract) {
        // A contract without a symbol leaves the commodity name unset but still gives its month.
        if (const marketdata::VSymbol* s = found.firstContract->GetSymbol()) legs.commodityOne = platform::Utf8ToWide(s->GetName());
        legs.monthOne = found.firstContract->GetDescription(0);
    }
    if (found.secondContract) {
        if (const marketdata::VSymbol* s = found.secondContract->GetSymbol()) legs.commodityTwo = platform::Utf8ToWide(s->GetName());
        legs.monthTwo = found.secondContract->GetDescription(0);
    }
    return legs;
}

bool DeleteSpreadCharts(document::COrvaDoc& book, const std::vector<document::BookChart*>& charts) {
    // An empty list returns before the question, so the user is not asked about deleting nothing.
    // Any answer other than 1 leaves the book as it was.
    if (charts.empty() || book.AskUser(kConfirmChartDeletion) != 1) return false;
    for (document::BookChart* chart : charts) book.RemoveChart(chart);
    // The views are told once, after the last chart has been removed, and not once for each chart.
    book.UpdateAllViews(document::hint::kChartDisplay);
    book.SetModifiedFlag(true);
    return true;
}

}  // namespace orva::panel
