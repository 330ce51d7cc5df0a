/*
 * Builds the row list, cell texts, colours, footnote and column widths of an account statistics
 * table. An integer row kind ties the pieces together: the same number picks a label, a place in
 * the row order, a figure in each value column and a colour, so a new kind has to be entered in
 * each switch that concerns it. A caller gets rows from BuildStatsRowTable, passes each row's id
 * and label to StatsCellText, and feeds the resulting text to StatsLook or StatsRowLook. Figures
 * are read from the account in StatsContext on each call and nothing is cached here; the hedging
 * flag, hedging side and row choice live in stored settings.
 */
#include "panel/AccountStats.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "chart/OrvaChart.h"
#include "platform/Cents.h"
#include "platform/NumberText.h"
#include "platform/Registry.h"
#include "platform/Utf8.h"
#include "settings/ProgSettings.h"
#include "settings/RegistryServices.h"
#include "settings/SettingIds.h"
#include "trading/OrvaAccount.h"

namespace orva::panel {

namespace {

// Packs red into the lowest byte and blue into the third, so (150, 0, 0) becomes 0x000096. Parts
// are not clamped: each must be 0 to 255, or its bits spill into the next colour.
constexpr std::uint32_t StatsRgb(int r, int g, int b) {
    return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) | (static_cast<std::uint32_t>(b) << 16);
}

// Sides other than 0 and 1 fall to the neutral word, so an unexpected stored value still gives a
// readable label.
const char* StatsSideWord(int side) {
    switch (side) {
        case 0: return "Sales";
        case 1: return "Purchases";
        default: return "Transactions";
    }
}

const char* StatsSideSuffix(int side) {
    switch (side) {
        case 0: return "/Sold";
        case 1: return "/Bought";
        default: return "";
    }
}

/// "%.2f" of the dollars rounded to the cent, in the user's number format with 2 decimals.
std::wstring StatsMoney(double dollars) {
    return settings::FormatLocaleNumber(platform::CentsText(dollars), 2);
}
/// "%d" in the user's number format with 0 decimals.
std::wstring StatsCount(long long n) { return settings::FormatLocaleNumber(std::to_string(n), 0); }
// Zero counts are printed too rather than left blank, so both sides of the pair stay visible.
std::wstring StatsPair(long long a, long long b) { return L"Long " + StatsCount(a) + L" / Short " + StatsCount(b); }

// Starts hidden because its total repeats the dollar change of kind 33 and adds the percentage to
// it.
constexpr int kStatsDailyPercentRow = 35;

}  // namespace

// The leading spaces are the indentation that sets a row under its heading, so they must survive
// edits. The hedging flag changes the wording of kinds 1, 4 and 7 to 10, while side matters to
// kinds 23 and 34. An unknown kind gives an empty label.
std::wstring StatsLabel(int kind, bool hedging, int side) {
    switch (kind) {
        case 0: return L"Accounting Date";
        case 1: return hedging ? L"    Open Futures P/L" : L"  Open Futures P/L";
        case 4: return hedging ? L"    Open Options P/L" : L"  Open Options P/L";
        case 7: return hedging ? L"  Total Open Financial P/L" : L"Total Open P/L";
        case 8: return hedging ? L"  Total Closed Financial P/L" : L"Total Realized P/L";
        case 9: return hedging ? L"Futures Cash Account" : L"Cash Balance";
        case 10: return hedging ? L"Financial Account Equity" : L"Account Equity";
        case 11: return L"Margin Requirements";
        case 12: return L"  Futures";
        case 13: return L"  Options";
        case 14: return L"  Total";
        case 15: return L"Usable Margin";
        case 16: return L"Net Open Positions";
        case 17: return L"  Futures";
        case 18: return L"  Call Options";
        case 19: return L"  Put Options";
        case 20: return L"Open Commodities Cost";
        case 21: return L"    Open Physical P/L";
        case 22: return L"    Closed Physical P/L";
        case 23: return L"    Physical " + platform::Utf8ToWide(StatsSideWord(side));
        case 24: return L"Physical P/L Subtotal";
        case 25: return L"Physical Cash Account";
        case 26: return L"Physical Account Equity";
        case 27: return L"  Physical";
        case 28: return L"Physical Commodities";
        case 29: return L"Financial Commodities";
        case 30: return L"Financial P/L Subtotal ";
        case 31: return L"Overall Account Equity";
        case 32: return L"  Financial";
        case 33: return L"Daily P/L Change";
        case 34: return L"% Hedged" + platform::Utf8ToWide(StatsSideSuffix(side));
        case 35: return L"Daily P/L Change (%)";
        case 36: return L"Unpriced Net Position";
        default: return {};
    }
}

// The order here is the default order of display. Hedging swaps the separate margin and option
// rows (12 to 14 and 17 to 19) for physical rows and combined figures, so a kind can have a label
// and a value yet be absent from one of the two lists.
std::vector<int> StatsRowKinds(bool hedging) {
    if (hedging) return {0, 28, 20, 21, 23, 22, 24, 25, 26, 29, 1, 4, 7, 8, 30, 9, 10, 11, 15, 31, 33, 35, 34, 16, 27, 32, 36};
    return {0, 1, 4, 7, 8, 9, 10, 33, 35, 11, 12, 13, 14, 15, 16, 17, 18, 19};
}

std::vector<ListRowDef> BuildStatsRowTable(bool hedging, int side) {
    std::vector<ListRowDef> rows;
    for (int kind : StatsRowKinds(hedging)) {
        ListRowDef row;
        // The kind serves as the row id, which is what lets a row be handed straight back to
        // StatsCellText. Renumbering a kind would also change the ids given to LoadRowSetup.
        row.id = kind;
        row.shown = kind != kStatsDailyPercentRow;
        row.label = StatsLabel(kind, hedging, side);
        rows.push_back(std::move(row));
    }
    // The rows built above are the defaults that LoadRowSetup receives, under the same table name
    // that ResetStatsRowChoice uses for its registry value.
    return LoadRowSetup(kStatsTableName, std::move(rows), true);
}

bool StoredHedgingFlag() {
    // Starting from zero means a read that stores nothing leaves hedging off.
    std::uint8_t flag = 0;
    settings::GetProgVal(settings::setting::IS_HEDGING_ENABLED, &flag, sizeof flag);
    return flag != 0;
}

int StoredHedgingSide() { return settings::GetProgInt(settings::setting::HEDGING_SIDE); }

// Removes just the registry value; a row table built earlier keeps its rows until
// BuildStatsRowTable runs again.
void ResetStatsRowChoice() {
    platform::GetRegistry().DeleteValue(platform::RegRoot::CurrentUser, kRowChooserKey,
                                        std::string(kStatsTableName) + "_SHOW_ROWS");
}

namespace {

/// A cell that depends on the current chart's kind: the value for a
/// contract chart, the long-term or spread chart's words, empty otherwise.
template <typename Value>
std::wstring StatsChartDependent(const StatsContext& c, Value value) {
    // The value is a callable so that it runs for a daily contract chart alone. A missing chart
    // counts as type 0, which must stay different from kContractDaily, because the callable for
    // kind 27 dereferences the chart without a check.
    const int type = c.chart ? c.chart->GetChartType() : 0;
    switch (type) {
        case chart::chart_type::kContractDaily: return value();
        case chart::chart_type::kLongTermWeekly: return L"Weekly Long Term";
        case chart::chart_type::kLongTermMonthly: return L"Monthly Long Term";
        case chart::chart_type::kSpread: return L"Spread Chart";
        default: return {};
    }
}

/// Whole futures equivalents: "%.0f", then the user's format with no decimals.
std::wstring StatsWhole(double n) { return settings::FormatLocaleNumber(platform::FixedText(n, 0), 0); }

struct StatsDailyChange {
    double change = 0.0;
    double percent = 0.0;
};
// Compares equity now with equity at the bar before, for both kind 33 and kind 35. With 10,500
// today, 10,000 before and 300 transferred in, the change is 200 and the percentage 2.
StatsDailyChange StatsDailyChangeOf(const StatsContext& c) {
    const trading::OrvaAccount& a = *c.account;
    double today = a.GetAccountValueByKind(0);
    double before = a.GetAccountValueByKind(4);
    // The day sums go onto both sides of the comparison, and the transfers are asked for with the
    // same flag, so the three figures cover the same accounts.
    if (c.hedging) {
        today += a.GetDaySum(true);
        before += a.GetDaySum(false);
    }
    StatsDailyChange d;
    // Money deposited or withdrawn since the bar before is no profit or loss.
    d.change = today - before - a.GetTransfersSinceBarBefore(c.hedging);
    // An account with nothing in it before reports 0 percent instead of dividing by zero.
    d.percent = before != 0.0 ? d.change * 100.0 / before : 0.0;
    return d;
}

// Figures for the current chart. For profit and loss and day values, the selector here is one
// above its counterpart in StatsTotalText, such as 3 against 2 for open futures; margins use true
// here and false there. Kinds that have no figure for a single chart, such as cash balances, come
// out empty.
std::wstring StatsThisChartText(const StatsContext& c, int kind) {
    const trading::OrvaAccount& a = *c.account;
    switch (kind) {
        case 1: return StatsMoney(a.GetOpenPLByKind(3));
        case 4: return StatsMoney(a.GetOpenPLByKind(5));
        case 7: return StatsMoney(a.GetOpenPLByKind(1));
        case 8: return StatsMoney(a.GetClosedPLByKind(1));
        // Without hedging this row is a heading over kinds 12 to 14, which carry the figures, so
        // its cell stays blank.
        case 11: return c.hedging ? StatsMoney(a.GetMarginTotal(true)) : std::wstring();
        // Futures margin is what remains of the total after options: 5,000 less 1,200 shows 3,800.
        // If options exceed the total, the cell shows zero rather than a negative margin.
        case 12: return StatsMoney(std::max(0.0, a.GetMarginTotal(true) - a.GetOptionsMargin(true)));
        case 13: return StatsMoney(a.GetOptionsMargin(true));
        case 14: return StatsMoney(a.GetMarginTotal(true));
        case 17:
            return StatsChartDependent(c, [&] {
                // The sign of the net count carries the side: -5 reads as short 5, and a flat
                // position leaves the cell blank.
                const std::int64_t n = a.GetCountByKind(2);
                if (n > 0) return L"Long " + StatsCount(n);
                if (n < 0) return L"Short " + StatsCount(-static_cast<long long>(n));
                return std::wstring();
            });
        case 18: return StatsPair(a.GetCountByKind(4), a.GetCountByKind(8));
        case 19: return StatsPair(a.GetCountByKind(6), a.GetCountByKind(10));
        case 20: return StatsMoney(a.GetDayValueA(1));
        case 21: return StatsMoney(a.GetOpenPLByKind(7));
        case 22: return StatsMoney(a.GetClosedPLByKind(7));
        case 23: return StatsMoney(a.GetDayValueB(1));
        case 24: return StatsMoney(a.GetOpenPLByKind(7) + a.GetClosedPLByKind(7));
        case 27:
            return StatsChartDependent(c, [&] {
                const std::int64_t u = a.GetCountByKind(14);
                if (u == 0) return std::wstring(L"No Position");
                // The volume's sign decides the side, and the contract count is negated for a
                // short so that the word alone carries the direction. A volume of -10,000 with -2
                // contracts reads as short 2, followed by the unit and the volume.
                const long long contracts = u > 0 ? a.GetCountByKind(13) : -a.GetCountByKind(13);
                const std::wstring text = StatsCount(contracts) + L" " + c.chart->GetUnitAbbrevText() + L" (" +
                                          settings::FormatShortVolume(std::to_string(u)) + L")";
                return (u > 0 ? L"Long " : L"Short ") + text;
            });
        case 30: return StatsMoney(a.GetOpenPLByKind(1) + a.GetClosedPLByKind(1));
        case 32:
            return StatsChartDependent(c, [&] {
                const std::int64_t n = a.GetCountByKind(2);
                // The net futures count goes to one side alone: -3 adds 3 to the shorts and
                // nothing to the longs.
                const double plus = n > 0 ? n : 0, minus = n < 0 ? -static_cast<double>(n) : 0;
                double longs = 0, shorts = 0;
                if (c.hedging) {
                    // Options are grouped by market direction, not by bought or sold: long calls
                    // (4) and short puts (10) gain from a rise, short calls (8) and long puts (6)
                    // from a fall. The hedged totals may be fractional and are rounded after
                    // adding, so 1.4 and 1.4 show as 3.
                    longs = a.GetTotalByKind(4) + a.GetTotalByKind(10) + plus;
                    shorts = a.GetTotalByKind(8) + a.GetTotalByKind(6) + minus;
                } else {
                    longs = a.GetCountByKind(4) + a.GetCountByKind(10) + plus;
                    shorts = a.GetCountByKind(8) + a.GetCountByKind(6) + minus;
                }
                return L"Long " + StatsWhole(longs) + L" / Short " + StatsWhole(shorts);
            });
        case 34: {
            // The value is a fraction, so 0.45 shows as 45%. With no chart it shows 0%.
            const double hedged = c.chart ? a.GetSymbolPositionValue(c.chart->GetContractKey()) : 0.0;
            return platform::Utf8ToWide(platform::FixedText(hedged * 100.0, 0)) + L"%";
        }
        case 36: return StatsChartDependent(c, [&] { return a.GetPositionText(); });
        default: return {};
    }
}

// Figures for the whole account, including cash, equity and daily change, which the chart column
// leaves empty.
std::wstring StatsTotalText(const StatsContext& c, int kind) {
    const trading::OrvaAccount& a = *c.account;
    switch (kind) {
        case 0: return platform::Utf8ToWide(a.GetDate().Format(1));
        case 1: return StatsMoney(a.GetOpenPLByKind(2));
        case 4: return StatsMoney(a.GetOpenPLByKind(4));
        case 7: return StatsMoney(a.GetOpenPLByKind(0));
        case 8: return StatsMoney(a.GetClosedPLByKind(0));
        case 9: return StatsMoney(a.GetAccountValueByKind(2));
        case 10: return StatsMoney(a.GetAccountValueByKind(0));
        case 11: return c.hedging ? StatsMoney(a.GetMarginTotal(false)) : std::wstring();
        case 12: return StatsMoney(std::max(0.0, a.GetMarginTotal(false) - a.GetOptionsMargin(false)));
        case 13: return StatsMoney(a.GetOptionsMargin(false));
        case 14: return StatsMoney(a.GetMarginTotal(false));
        case 15: return StatsMoney(a.GetAccountValueByKind(1));
        case 17: return StatsPair(a.GetCountByKind(0), a.GetCountByKind(1));
        case 18: return StatsPair(a.GetCountByKind(3), a.GetCountByKind(7));
        case 19: return StatsPair(a.GetCountByKind(5), a.GetCountByKind(9));
        case 20: return StatsMoney(a.GetDayValueA(0));
        case 21: return StatsMoney(a.GetOpenPLByKind(6));
        case 22: return StatsMoney(a.GetClosedPLByKind(6));
        case 23: return StatsMoney(a.GetDayValueB(0));
        case 24: return StatsMoney(a.GetOpenPLByKind(6) + a.GetClosedPLByKind(6));
        case 25: return StatsMoney(a.GetAccountValueByKind(3));
        // Physical equity is the day value, the open physical result and the physical cash of kind
        // 25: 40,000, 1,500 and 8,500 give 50,000. Kind 31 repeats this sum and adds the financial
        // equity of kind 10, so the two must be changed together.
        case 26: return StatsMoney(a.GetDayValueA(0) + a.GetOpenPLByKind(6) + a.GetAccountValueByKind(3));
        case 27: return StatsPair(a.GetCountByKind(11), a.GetCountByKind(12));
        case 30: return StatsMoney(a.GetOpenPLByKind(0) + a.GetClosedPLByKind(0));
        case 31:
            return StatsMoney(a.GetDayValueA(0) + a.GetOpenPLByKind(6) + a.GetAccountValueByKind(3) +
                              a.GetAccountValueByKind(0));
        case 32: {
            double longs = 0, shorts = 0;
            if (c.hedging) {
                // Uses the same grouping by direction as the chart column, with long and short
                // futures already held as separate counts.
                longs = a.GetCountByKind(0) + a.GetTotalByKind(3) + a.GetTotalByKind(9);
                shorts = a.GetCountByKind(1) + a.GetTotalByKind(7) + a.GetTotalByKind(5);
            } else {
                longs = a.GetCountByKind(0) + a.GetCountByKind(3) + a.GetCountByKind(5);
                shorts = a.GetCountByKind(1) + a.GetCountByKind(7) + a.GetCountByKind(9);
            }
            return L"Long " + StatsWhole(longs) + L" / Short " + StatsWhole(shorts);
        }
        case 33: return StatsMoney(StatsDailyChangeOf(c).change);
        case 34:
            // A default-built key takes the place of the chart's contract key used in the other
            // column.
            return platform::Utf8ToWide(platform::FixedText(a.GetSymbolPositionValue(marketdata::ContractKey()) * 100.0, 0)) +
                   L"%";
        case 35: {
            const StatsDailyChange d = StatsDailyChangeOf(c);
            return StatsMoney(d.change) + L" (" + platform::Utf8ToWide(platform::FixedText(d.percent, 2)) + L"%)";
        }
        default: return {};
    }
}

}  // namespace

// Picks the source by column. The label comes from the caller's row, not from StatsLabel, and
// without an account even the description is blank.
std::wstring StatsCellText(const StatsContext& context, int kind, int column, const std::wstring& label) {
    if (context.account == nullptr) return {};
    switch (column) {
        case kStatsDescription:
            // The star refers to the first note of StatsFootnote. Both test hedging and the delta
            // totals, and must keep doing so, or a star could appear without its explanation.
            if (context.hedging && context.account->HasOptionDeltaTotals() && (kind == 32 || kind == 34 || kind == 36))
                return label + L" *";
            return label;
        case kStatsThisChart: return StatsThisChartText(context, kind);
        case kStatsTotal: return StatsTotalText(context, kind);
        default: return {};
    }
}

// Background and heading depend on the kind and the stored hedging flag; the text affects the text
// colour alone, and just for profit and loss kinds. Zero or blank amounts keep the default colour.
StatsCellLook StatsLook(int kind, bool storedHedging, const std::wstring& text) {
    StatsCellLook look;
    const std::uint32_t green = StatsRgb(205, 237, 206), purple = StatsRgb(177, 160, 199), blue = StatsRgb(197, 217, 241);
    switch (kind) {
        case 0: look.background = green; break;
        case 10: look.background = storedHedging ? purple : green; break;
        case 26:
        case 28:
        case 36:
            if (storedHedging) look.background = blue;
            break;
        case 29:
            if (storedHedging) look.background = purple;
            break;
        case 31:
            if (storedHedging) look.background = green;
            break;
        default: break;
    }
    look.heading = kind == 0 || kind == 10 || kind == 26 || kind == 31 || kind == 36;
    switch (kind) {
        case 1: case 4: case 7: case 8: case 21: case 22: case 24: case 30:
            // Searching the whole text also catches number formats that put the minus sign after
            // the digits.
            if (text.find(L'-') != std::wstring::npos) {
                look.textColor = StatsRgb(150, 0, 0);
            } else {
                // The number at the start of the text, read as a C-locale decimal.
                const std::string utf8 = platform::WideToUtf8(text);
                // Just the sign of the result matters, so it does no harm that 1,250.00 stops at
                // the comma and reads as 1.
                if (std::strtod(utf8.c_str(), nullptr) > 0.0) look.textColor = StatsRgb(0, 128, 0);
            }
            break;
        default: break;
    }
    return look;
}

// Gives one look to a whole row. The empty text is enough for background and heading, which do not
// depend on values.
StatsCellLook StatsRowLook(int kind, bool storedHedging, const std::vector<std::wstring>& valueTexts) {
    StatsCellLook look = StatsLook(kind, storedHedging, std::wstring());
    for (std::size_t i = 0; i < valueTexts.size(); ++i) {
        const std::uint32_t colour = StatsLook(kind, storedHedging, valueTexts[i]).textColor;
        // The first value sets the colour and a differing one resets it to 0. The reset holds:
        // after red and green, a third red value differs from 0 and sets 0 again.
        if (i == 0) look.textColor = colour;
        else if (colour != look.textColor) look.textColor = 0;
    }
    return look;
}

// No value means there is no account, while an empty string means there is an account with nothing
// to explain. When both notes apply, they are separated by a line break.
std::optional<std::wstring> StatsFootnote(const StatsContext& context) {
    if (context.account == nullptr) return std::nullopt;
    std::wstring note;
    if (context.hedging && context.account->HasOptionDeltaTotals())
        note = L"* Any options position is converted to its futures position equivalent using delta and is "
               L"rounded to the nearest whole financial position.";
    // Once a futures fill has closed another, the two ways of pairing them can
    // give different gains: say which one each figure uses.
    const auto& records = context.account->FillRecords();
    // One fill with a closing entry is enough to bring in the note.
    if (std::any_of(records.begin(), records.end(), [](const trading::FillRecord& r) { return !r.closings.empty(); })) {
        if (!note.empty()) note += L"\n";
        note += kRealizedRuleNote;
    }
    return note;
}

// The description gets a fixed width scaled by screen density, and the value columns share what is
// left. With width 605, 96 pixels per inch and 3 columns shown, 600 less 150 leaves 450, so each
// value column gets 225 less 2, or 223.
std::vector<ListColumnDef> StatsColumns(int width, int listWidth, int pixelsPerInch, int shownCount) {
    // A width of 0 means none was given, so the list's own width is used.
    const int available = width != 0 ? width - 5 : listWidth - 1;
    const double scale = static_cast<double>(pixelsPerInch) / 96.0;
    const int description = static_cast<int>(150 * scale);
    int value = 10;
    // shownCount includes the description, hence the subtraction. The check above keeps the
    // divisor from reaching zero, and the floor of 10 keeps columns visible when the window is
    // narrower than the description.
    if (shownCount > 1) value = std::max(10, (available - description) / (shownCount - 1) - 2);
    auto column = [](int id, int w, int align, const wchar_t* heading, const wchar_t* text) {
        ListColumnDef c;
        c.id = id;
        // The id doubles as the starting position, so the ids must stay consecutive from 0 in
        // display order.
        c.position = id;
        c.width = w;
        c.align = align;
        c.shown = true;
        c.heading = heading;
        c.description = text;
        c.spare = -1;
        return c;
    };
    return {column(0, description, 0, L"Description", L"The row description"),
            column(1, value, 2, L"This Chart", L"Current visible open chart"),
            column(2, value, 2, L"Total", L"All open charts")};
}

}  // namespace orva::panel
