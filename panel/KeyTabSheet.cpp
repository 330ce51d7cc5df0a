/*
 * Turns a chart's contract terms into the rows and explanatory paragraph of the Key tab, and
 * carries a typed value back to the symbol or contract month. KeySheetOf reads the chart, converts
 * stored numbers to shown ones and composes the paragraph from the finished row texts.
 * ApplyKeyEdit goes the other way: it parses the text, skips most values that match what is shown,
 * converts to stored units, calls the setter and then writes the symbol file if the symbol reports
 * a change. Both take their conversion from ScaleOf, so a number is read back in the units in
 * which it was displayed. Nothing is cached between calls.
 */
#include "panel/KeyTabSheet.h"

#include <cstdio>
#include <cwctype>

#include "chart/OrvaChart.h"
#include "marketdata/SymbolDirectory.h"
#include "marketdata/VContractMonthFutures.h"
#include "marketdata/VContractMonthOptions.h"
#include "marketdata/VSymbol.h"
#include "marketdata/VSymbolFutures.h"
#include "platform/NumberText.h"
#include "platform/Utf8.h"
#include "settings/RegistryServices.h"

namespace orva::panel {

namespace {

using chart::OrvaChart;
using marketdata::VSymbolFutures;

// The symbol id that keeps its own tic units in ShownTicUnitsText even when hedging is on and its
// group would otherwise give Dollars.
constexpr int kUnhedgedGrainId = 271877;

// The number written with six decimals, then shown in the user's locale form.
std::wstring LocaleNumber(double value, int decimals) {
    // Six decimals is the finest step that survives here, so 0.000001, the least value Minimum
    // Move accepts, still shows, and a much smaller number would read as zero.
    return settings::FormatLocaleNumber(platform::FixedText(value, 6), decimals);
}

// A chart without a symbol, or a symbol without a database, counts as not hedging.
bool HedgingOn(const OrvaChart& chart) {
    const marketdata::VSymbol* symbol = chart.GetSymbol();
    return symbol && symbol->GetDatabase() && symbol->GetDatabase()->IsHedgingEnabled();
}

// Gives null both for a chart without a symbol and for a symbol that is not a futures symbol, so
// callers have to test the result.
VSymbolFutures* FuturesSymbolOf(const OrvaChart& chart) { return dynamic_cast<VSymbolFutures*>(chart.GetSymbol()); }

bool IsSpreadChart(const OrvaChart& chart) { return chart.GetChartType() == chart::chart_type::kSpread; }

// Gathers what the two conversion functions need to know about the chart. Cents mode depends on
// the symbol being a grain, whether or not hedging is on, while the meats flag needs both hedging
// and the group MEATS in exactly that spelling.
KeyShownScale ScaleOf(const OrvaChart& chart) {
    KeyShownScale scale;
    const bool hedging = HedgingOn(chart);
    const VSymbolFutures* futures = FuturesSymbolOf(chart);
    scale.centsMode = futures && futures->IsGrain();
    scale.meatsHedging = hedging && chart.GetGroupText() == L"MEATS";
    // Leg counts of 1 and 2 give 3, so a stored margin of 500 is shown as 1500. For other charts
    // the sum keeps its default.
    if (IsSpreadChart(chart))
        scale.legRatioSum = static_cast<float>(chart.firstLegCount + chart.secondLegCount);
    return scale;
}

// ApplyKeyEdit compares typed contract units with this text too, so retyping the displayed
// Hundredweight does not count as a change.
std::wstring ShownUnitsText(const OrvaChart& chart) {
    if (HedgingOn(chart) && chart.GetGroupText() == L"MEATS") return L"Hundredweight";
    return chart.GetUnitsText();
}

// The overrides apply only while hedging is on; in the other cases the chart's own tic units come
// through.
std::wstring ShownTicUnitsText(const OrvaChart& chart) {
    if (HedgingOn(chart)) {
        const std::wstring group = chart.GetGroupText();
        const marketdata::VSymbol* symbol = chart.GetSymbol();
        const int id = symbol ? symbol->GetId() : 0;
        if ((group == L"GRAINS" || group == L"MEATS") && id != kUnhedgedGrainId) return L"Dollars";
        // For groups other than GRAINS and MEATS the symbol's name decides, and the search is
        // case-sensitive. A GRAINS or MEATS symbol with the excluded id fails both tests and falls
        // through to the chart's text.
        if (group != L"GRAINS" && group != L"MEATS" && symbol &&
            symbol->GetName().find("Cotton") != std::string::npos)
            return L"Dollars";
    }
    return chart.GetTicUnitsText();
}

// An empty text stays empty even when estimated, so no star stands alone in a cell.
std::wstring Marked(const std::wstring& text, bool estimated) {
    return !text.empty() && estimated ? text + L"*" : text;
}

// Pads each part to two digits, so 9:05:00 becomes 09:05:00.
std::wstring TimeText(int h, int m, int s) {
    wchar_t buffer[32];
    std::swprintf(buffer, 32, L"%02d:%02d:%02d", h, m, s);
    return buffer;
}

// Skips the locale step that LocaleNumber applies, so 1250 becomes 1250.00 without a thousands
// separator.
std::wstring Format2(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return platform::Utf8ToWide(buffer);
}

}  // namespace

// Works in three passes: labels for each row, then the values, then the paragraph, which reads the
// values back and so has to come last.
KeySheet KeySheetOf(const OrvaChart& chart) {
    KeySheet sheet;
    const bool spread = IsSpreadChart(chart);
    const int count = KeyRowCount(spread);
    for (int r = 1; r <= count; ++r) {
        const KeyRowInfo& info = KeyRowInfoOf(static_cast<KeyRow>(r));
        // Rows are appended in the order of their numbers, which puts row r at index r - 1. The
        // lambdas set and value below rely on that.
        sheet.rows.push_back({info.row, platform::Utf8ToWide(info.label) + L"  ", L"", info.edit != KeyEdit::ReadOnly});
    }
    // Without data the caller still gets the labels, with empty values and an empty paragraph, and
    // the chart's figures are not read.
    if (!chart.HasData()) return sheet;
    sheet.hasData = true;

    const KeyShownScale scale = ScaleOf(chart);
    // Tick and point value are converted once and used for the rows as well as for the paragraph,
    // so both speak of the same units. For a grain, a stored 0.25 and 50 become 0.0025 and 5000.
    const float tick = KeyShownFromStored(KeyRow::MinimumMove, chart.GetTickSize(), scale);
    const float point = KeyShownFromStored(KeyRow::FullPointValue, chart.GetPointValue(), scale);
    // A chart may have no futures month; then none of the three dates is treated as estimated.
    const marketdata::VContractMonthFutures* month = chart.futuresMonth.get();
    const bool fndEstimated = month && month->IsFirstNoticeDayEstimated();
    const bool ltdEstimated = month && month->IsLastTradingDayEstimated();
    const bool expEstimated = month && month->IsOptionExpirationEstimated();

    // Drops a value whose row lies beyond this chart's count, which keeps a spread's shorter list
    // from being written past its end.
    auto set = [&](KeyRow row, std::wstring value) {
        const int index = static_cast<int>(row) - 1;
        if (index < count) sheet.rows[static_cast<std::size_t>(index)].value = std::move(value);
    };
    const std::wstring units = ShownUnitsText(chart);
    // The abbreviation is added in brackets only when it differs from the units, so a unit that is
    // its own abbreviation is not written twice.
    const std::wstring abbrev = chart.GetUnitAbbrevText();
    set(KeyRow::Symbol, chart.GetSymbolText());
    set(KeyRow::Name, chart.GetSymbolNameText());
    set(KeyRow::Group, chart.GetGroupText());
    set(KeyRow::Exchange, chart.GetExchangeText());
    set(KeyRow::ContractSize, LocaleNumber(chart.GetContractSize(), 2));
    set(KeyRow::ContractUnits, abbrev != units ? units + L" (" + abbrev + L")" : units);
    set(KeyRow::TicSize, platform::Utf8ToWide(KeyTicSizeText(tick)));
    set(KeyRow::MinimumMove, LocaleNumber(tick, KeyMoveDecimals(tick)));
    set(KeyRow::TicUnits, ShownTicUnitsText(chart));
    set(KeyRow::FullPointValue, LocaleNumber(point, 2));
    // The margins go through "%5.2f" first; the locale form drops the padding.
    set(KeyRow::InitialMargin,
        LocaleNumber(std::stod(platform::FixedText(KeyShownFromStored(KeyRow::InitialMargin, chart.GetInitialMargin(), scale), 2)), 2));
    set(KeyRow::MaintenanceMargin,
        LocaleNumber(std::stod(platform::FixedText(
                         KeyShownFromStored(KeyRow::MaintenanceMargin, chart.GetMaintenanceMargin(), scale), 2)),
                     2));
    set(KeyRow::FirstNoticeDay, Marked(chart.GetFirstNoticeDayText(), fndEstimated));
    set(KeyRow::LastTradingDay, Marked(chart.GetLastTradingDayText(), ltdEstimated));
    // The getters fill these through references, and the opening time is turned into text before
    // the closing time overwrites them. Without a symbol both rows stay empty.
    int h = 0, m = 0, s = 0;
    if (const marketdata::VSymbol* symbol = chart.GetSymbol()) {
        symbol->GetMarketOpen(h, m, s);
        set(KeyRow::MarketOpen, TimeText(h, m, s));
        symbol->GetMarketClose(h, m, s);
        set(KeyRow::MarketClose, TimeText(h, m, s));
    }
    // Other chart types that are not spreads still list the options rows, but their values stay
    // empty.
    if (!spread && chart.GetChartType() == chart::chart_type::kContractDaily) {
        const VSymbolFutures* futures = FuturesSymbolOf(chart);
        // These are the same two conditions that ApplyKeyEdit demands before it accepts an options
        // number, so a cell reading "not available" cannot be given one.
        if (!chart.optionsMonth || !futures) {
            for (KeyRow row : {KeyRow::OptionsExpiration, KeyRow::DaysToOptionsExpiration,
                               KeyRow::OptionsStrikeInterval, KeyRow::OptionsMinMove, KeyRow::StrikesAboveBelow})
                set(row, L"not available");
        } else {
            const std::wstring expiration = chart.GetOptionsExpirationText();
            set(KeyRow::OptionsExpiration, Marked(expiration, expEstimated));
            if (!expiration.empty()) {
                // Measured against the date of the chart's current bar, not today's date. With no
                // expiration text the row is left empty.
                const int days = chart.GetOptionsExpirationDate().Compare(chart.GetBarDate(chart.GetCurrentBar()));
                set(KeyRow::DaysToOptionsExpiration, std::to_wstring(days));
            }
            set(KeyRow::OptionsStrikeInterval, LocaleNumber(futures->GetOptionsStrikeInterval(), 6));
            // Options figures are shown as stored, without the cents conversion; only the number
            // of decimals depends on the size, six for 0.25 and two for 5.
            const float minMove = futures->GetOptionsMinMove();
            set(KeyRow::OptionsMinMove, LocaleNumber(minMove, KeyMoveDecimals(minMove)));
            set(KeyRow::StrikesAboveBelow, std::to_wstring(futures->GetStrikesAboveBelow()));
        }
    }

    // Unlike set, this does not compare the row with count, so it may be asked only for rows that
    // a spread sheet has too.
    auto value = [&](KeyRow row) { return sheet.rows[static_cast<std::size_t>(row) - 1].value; };
    const std::wstring contractUnits = value(KeyRow::ContractUnits);
    // The wording reuses the row texts, so the paragraph and the cells cannot disagree. The worth
    // of a tic is the one figure computed here: a tick of 0.0025 and a point value of 5000 give
    // $12.50.
    sheet.paragraph = L"One contract represents " + value(KeyRow::ContractSize) + L" " + contractUnits +
                      L".\n\nA tic, or minimum move is " + value(KeyRow::TicSize) + L" (" +
                      value(KeyRow::MinimumMove) + L") " + value(KeyRow::TicUnits) + L" per " + contractUnits +
                      L" and worth $" + Format2(static_cast<double>(point * tick)) +
                      L" per contract.\n\nA full point movement is 1 (1.00) " + value(KeyRow::TicUnits) + L" per " +
                      contractUnits + L" and worth $" + value(KeyRow::FullPointValue) + L" per contract.";
    if (fndEstimated || ltdEstimated || expEstimated)
        sheet.paragraph += L"\n\n   * -- Indicates a mathematically calculated approximation";
    return sheet;
}

// An early return leaves changed false and skips the file. A break leads to the write step at the
// end, which looks at out.changed again, so an unchanged value may use either.
KeyEditOutcome ApplyKeyEdit(OrvaChart& chart, KeyRow row, const std::string& text) {
    KeyEditOutcome out;
    if (!chart.HasData()) return out;
    const KeyRowInfo& info = KeyRowInfoOf(row);
    marketdata::VSymbol* symbol = chart.GetSymbol();
    if (!symbol) return out;
    VSymbolFutures* futures = FuturesSymbolOf(chart);
    const KeyShownScale scale = ScaleOf(chart);
    // The wide form serves for comparing with the chart's texts; the symbol's setters take UTF-8.
    const std::wstring wide = platform::Utf8ToWide(text);

    switch (info.edit) {
        case KeyEdit::ReadOnly: return out;
        case KeyEdit::Text: {
            if (text.empty()) return out;
            if (row == KeyRow::Name && wide != chart.GetSymbolRawNameText()) {
                symbol->SetName(text);
                out.changed = true;
            } else if (row == KeyRow::Group) {
                // Group tests such as the one in ScaleOf compare with upper-case names, so a typed
                // "meats" has to become MEATS to be recognised. It also means that the current
                // group typed in lower case is no change.
                std::wstring upper = wide;
                for (auto& c : upper) c = static_cast<wchar_t>(std::towupper(c));
                if (upper != chart.GetGroupText()) {
                    symbol->SetGroup(platform::WideToUtf8(upper));
                    out.changed = true;
                }
            } else if (row == KeyRow::Exchange && wide != chart.GetExchangeText()) {
                symbol->SetExchange(text);
                out.changed = true;
            } else if (row == KeyRow::ContractUnits && wide != ShownUnitsText(chart)) {
                symbol->SetUnits(text);
                out.changed = true;
            } else if (row == KeyRow::TicUnits && wide != chart.GetTicUnitsText()) {
                symbol->SetTicUnits(text);
                out.changed = true;
            }
            break;
        }
        case KeyEdit::Number: {
            const auto parsed = ParseKeyNumber(row, text);
            // The message may be empty here, as for a 0 or a text without a number; the caller
            // then has nothing to show.
            if (!parsed.value) {
                out.message = parsed.message;
                return out;
            }
            // Narrowed to float because the chart's figures are floats: 0.1 as a double would
            // differ from the same figure held as a float, and the comparison below is exact.
            const float typed = static_cast<float>(*parsed.value);
            float shown = 0;
            switch (row) {
                // Taken without conversion, because the chart already gives this size in shown
                // units.
                case KeyRow::ContractSize: shown = chart.GetContractSize(); break;
                case KeyRow::MinimumMove: shown = KeyShownFromStored(row, chart.GetTickSize(), scale); break;
                case KeyRow::FullPointValue: shown = KeyShownFromStored(row, symbol->GetPointValue(), scale); break;
                case KeyRow::InitialMargin: shown = KeyShownFromStored(row, chart.GetInitialMargin(), scale); break;
                case KeyRow::MaintenanceMargin:
                    shown = KeyShownFromStored(row, chart.GetMaintenanceMargin(), scale);
                    break;
                // The 0 for a missing futures symbol cannot equal an accepted number, which is
                // positive, so the code goes on to the second switch and returns there.
                case KeyRow::OptionsStrikeInterval: shown = futures ? futures->GetOptionsStrikeInterval() : 0; break;
                case KeyRow::OptionsMinMove: shown = futures ? futures->GetOptionsMinMove() : 0; break;
                default: break;
            }
            if (typed == shown) break;
            // Undoes the display conversion: 0.005 typed for a grain's tick is stored as 0.5, and
            // a margin of 3000 on a spread with a leg sum of 3 as 1000.
            const float stored = KeyStoredFromShown(row, typed, scale);
            switch (row) {
                case KeyRow::ContractSize: symbol->SetContractSize(stored); break;
                case KeyRow::MinimumMove: symbol->SetTickSize(stored); break;
                case KeyRow::FullPointValue: symbol->SetPointValue(stored); break;
                case KeyRow::InitialMargin: symbol->SetInitialMargin(stored); break;
                case KeyRow::MaintenanceMargin: symbol->SetMaintenanceMargin(stored); break;
                case KeyRow::OptionsStrikeInterval:
                case KeyRow::OptionsMinMove:
                    if (!chart.optionsMonth || !futures) return out;
                    if (row == KeyRow::OptionsStrikeInterval) futures->SetOptionsStrikeInterval(stored);
                    else futures->SetOptionsMinMove(stored);
                    break;
                default: return out;
            }
            out.changed = true;
            break;
        }
        case KeyEdit::WholeNumber: {
            const auto parsed = ParseKeyWholeNumber(row, text);
            if (!parsed.value) {
                out.message = parsed.message;
                return out;
            }
            if (!chart.optionsMonth || !futures) return out;
            // The parser has kept the count between 1 and 1,000, so the cast loses nothing. There
            // is no comparison with the present count, so typing the same one again is reported as
            // a change.
            futures->SetStrikesAboveBelow(static_cast<int>(*parsed.value));
            out.changed = true;
            break;
        }
        case KeyEdit::Date: {
            const auto parsed = ParseKeyDate(text);
            if (!parsed.value) {
                out.message = parsed.message;
                return out;
            }
            // Typed as month, day, year but passed as year, month, day: 5/23/1974 becomes 1974, 5,
            // 23.
            const auto date = marketdata::VDate::FromYmd(parsed.value->year, parsed.value->month, parsed.value->day);
            // The dates belong to the contract month rather than the symbol. If the chart has no
            // such month, the edit ends without a change or a message.
            marketdata::VContractMonthFutures* month = chart.futuresMonth.get();
            if (row == KeyRow::FirstNoticeDay && month) {
                month->SetFirstNoticeDay(date);
                out.changed = true;
            } else if (row == KeyRow::LastTradingDay && month) {
                month->SetLastTradingDay(date);
                out.changed = true;
            } else if (row == KeyRow::OptionsExpiration && chart.optionsMonth && chart.optionsMonth->GetUnderlying()) {
                // The expiration is set on the underlying of the options month, not on the options
                // month itself, so both links have to exist.
                chart.optionsMonth->GetUnderlying()->SetOptionExpirationDay(date);
                out.changed = true;
            }
            break;
        }
        case KeyEdit::Time: {
            const auto parsed = ParseKeyTime(text);
            if (!parsed.value) {
                out.message = parsed.message;
                return out;
            }
            // The symbol keeps its time for a time past the end of the day (24:00).
            if (row == KeyRow::MarketOpen)
                symbol->SetMarketOpen(parsed.value->hour, parsed.value->minute, parsed.value->second);
            else
                symbol->SetMarketClose(parsed.value->hour, parsed.value->minute, parsed.value->second);
            out.changed = true;
            break;
        }
    }
    // The symbol is asked as well because a date goes to a contract month and need not alter the
    // symbol. Symbols that are not futures are changed in memory only.
    if (out.changed && futures && futures->IsChanged()) {
        // The setter is not undone when the write fails, so changed stays true beside writeError
        // and a caller has to look at both.
        if (!futures->WriteSymbolFile())
            out.writeError = "The symbol file " + futures->FilePath(".sym").string() +
                             " could not be written; the file on disk keeps its previous contents. The change "
                             "holds until the program ends.";
    }
    return out;
}

}  // namespace orva::panel
