/*
 * Holds the fixed table of statistics columns, loads and saves which of them are shown, and turns
 * raw statistics into cell texts. The column number ties these together: it indexes the table and
 * the flags, is the byte position in the stored value and selects the case in StatsCellText, so
 * all of them must keep the same order. A position in the visible list is a different number,
 * because hidden columns take up none; StatsColumnOfListColumn translates it into the column
 * number StatsCellText expects. Statistics are fetched through the source's callback for each text
 * and are not kept here.
 */
#include "panel/AutopilotStatsColumns.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "autopilot/AutopilotEngine.h"
#include "autopilot/AutopilotResults.h"
#include "platform/Cents.h"
#include "platform/NumberText.h"
#include "settings/RegistryServices.h"

namespace orva::panel {

namespace {

using orva::platform::FixedText;
namespace st = orva::autopilot;

// Widens one char at a time, which is right for ASCII text only; the plus-minus sign further down
// is therefore a wide literal.
std::wstring StatsWide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

/// A count as the list shows it: truncated toward zero to 32 bits.
std::int32_t StatsCount(double value) {
    // NaN and the infinities show as 0. The range checks come before the cast because converting a
    // double that does not fit into 32 bits is undefined behaviour; larger values stop at the
    // limits.
    if (!std::isfinite(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

// The sign follows the dollar mark: -250 becomes "$-250.00".
std::wstring StatsDollars(double value) { return L"$" + StatsWide(platform::CentsText(value)); }

/// One tic's worth of money (point value x tick size in single precision);
/// "N/A" where the chart has no tic value.
std::wstring StatsMoneyInTics(double amount, const StatsTextSource& s) {
    // For amounts already in money. With a point value of 50 and a tick size of 0.25 a tic is
    // worth 12.50, so 125 gives "10 tics".
    const float tic = s.pointValue * s.tickSize;
    // Either factor being 0 makes the tic worth 0, and the division below would have no meaning.
    if (tic == 0.0f) return L"N/A";
    return StatsWide(FixedText(amount / static_cast<double>(tic), 0)) + L" tics";
}

// For values in price points, which the point value first turns into money: 0.25 points x 50 /
// 12.50 is 1 tic. Passing money here would count the point value twice.
std::wstring StatsPriceInTics(double value, const StatsTextSource& s) {
    const float tic = s.pointValue * s.tickSize;
    if (tic == 0.0f) return L"N/A";
    return StatsWide(FixedText(value * static_cast<double>(s.pointValue) / static_cast<double>(tic), 0)) + L" tics";
}

}  // namespace

const std::array<StatsColumnInfo, kStatsColumnCount>& StatsColumns() {
    // Built once, on the first call. The row order is part of the stored format: moving a row or
    // inserting one before the end would give the bytes of existing profiles to other columns.
    static const std::array<StatsColumnInfo, kStatsColumnCount> kColumns{{
        {L"No. RT Trades", 90, L" No. RT Trades", L"Number of round turn trades.", true},
        {L"Risk vs. Reward", 105, L" Risk vs. Reward", L"Risk versus Reward.", false},
        {L"Repeated Wins", 100, L" Repeated Wins", L"Max number of repeated wins in a row.", true},
        {L"Repeated Losses", 110, L" Repeated Losses", L"Max number of repeated losses in a row.", true},
        {L"Max Drawdown", 100, L" Max Drawdown", L"Largest single unrealized draw down.", true},
        {L"Max Acct. Draw", 100, L" Max Acct. Draw", L"Max reduction on original principal balance.", false},
        {L"Biggest Win", 90, L" Biggest Win", L"Largest single realized gain.", true},
        {L"Biggest Loss", 90, L" Biggest Loss", L"Largest single realized loss.", true},
        {L"Total Wins", 90, L" Total Wins", L"Total number of winning trades.", false},
        {L"Total Losses", 90, L" Total Losses", L"Total number of losing trades.", false},
        {L"Profitable Days", 100, L" Profitable Days", L"Total number of profitable days.", true},
        {L"Losing Days", 90, L" Losing Days", L"Total number of losing days.", true},
        {L"Total Fees", 110, L" Total Fees", L"Total fees and/or commissions.", true},
        {L"Profit Factor", 90, L" Profit Factor", L"Gross profit divided by gross loss.", false},
        {L"Expected Return", 115, L" Expected Return", L"The expected return in percentage.", false},
        {L"Return Volatility", 105, L" Return Volatility", L"Standard Deviation(Sigma) Return Volatility.", false},
        {L"Sharpe Ratio", 90, L" Sharpe Ratio", L"The expected return divided by Volatility.", false},
        {L"Trades Needed", 100, L" Trades Needed", L"The trades needed to be 99.9% accurate.", false},
        {L"% Gain", 70, L" % Gain", L"Percent gain from initial balance.", true},
        {L"Closed P/L", 90, L" Closed P/L", L"Closed or realized profit or loss.", true},
        {L"Open P/L", 90, L" Open P/L", L"Open or unrealized profit or loss.", true},
        {L"Total P/L", 90, L" Total P/L", L"Total profit or loss.", true},
    }};
    return kColumns;
}

StatsColumnFlags DefaultStatsColumnFlags() {
    StatsColumnFlags flags{};
    for (int c = 0; c < kStatsColumnCount; ++c) flags[c] = StatsColumns()[c].shownByDefault;
    return flags;
}

StatsColumnFlags ReadStatsColumnFlags() {
    // Starting from the defaults covers a value that is absent or short, as the loop below
    // overwrites only the flags it has bytes for.
    StatsColumnFlags flags = DefaultStatsColumnFlags();
    const std::string bytes = orva::settings::GetStringFromRegistry(
        orva::autopilot::kAutopilotProfileKey, kStatsColumnsValue, orva::platform::RegRoot::CurrentUser, true);
    // This check also keeps the loop inside the array.
    if (bytes.size() > static_cast<std::size_t>(kStatsColumnCount)) return flags;
    // Byte 0 is taken as stored, so a 0 there hides the first column; only the writer forces it to
    // 1.
    for (std::size_t i = 0; i < bytes.size(); ++i) flags[i] = bytes[i] != 0;
    return flags;
}

bool WriteStatsColumnFlags(const StatsColumnFlags& flags) {
    // Copied into bytes of exactly 0 or 1, so the stored form does not depend on how bool is laid
    // out.
    std::array<unsigned char, kStatsColumnCount> bytes{};
    for (int c = 0; c < kStatsColumnCount; ++c) bytes[c] = flags[c] ? 1 : 0;
    // Comes after the copy loop so that it overrides whatever flags[0] holds.
    bytes[0] = 1;
    return orva::settings::SetValToRegistry(orva::autopilot::kAutopilotProfileKey, kStatsColumnsValue, bytes.data(),
                                            bytes.size());
}

int StatsColumnOfListColumn(const StatsColumnFlags& flags, int listColumn) {
    if (listColumn < 0) return -1;
    int shown = 0;
    for (int c = 0; c < kStatsColumnCount; ++c) {
        // Hidden columns do not advance the count. With the default flags, list column 1 skips the
        // hidden column 1 and returns 2.
        if (!flags[c]) continue;
        if (shown == listColumn) return c;
        ++shown;
    }
    return -1;
}

int ScaledColumnWidth(int width96, int ppiX) {
    const float factor = static_cast<float>(ppiX) / 96.0f;
    // The cast drops the fraction: 125 pixels at 144 per inch are 187.5 and give 187.
    return static_cast<int>(static_cast<float>(width96) * factor);
}

// Row 0 mostly holds a count or an amount in tics, row 1 the matching money, share or ratio.
// Columns that have only one figure leave row 0 empty.
std::wstring StatsCellText(int column, int row, const StatsTextSource& s) {
    if (row != 0 && row != 1) return {};
    // A source without a callback reads as 0 throughout, so the cells still get their zero or
    // "N/A" texts instead of an exception from an empty std::function.
    auto stat = [&s](int index) { return s.statistic ? s.statistic(index) : 0.0; };
    auto count = [&](int index) { return StatsWide(std::to_string(StatsCount(stat(index)))); };
    const bool top = row == 0;
    switch (column) {
    case 0: {
        if (top) return count(st::kTradeCount);
        // The share is taken from the truncated counts, the same whole numbers the cells show: 2
        // wins of 3 trades give "2 (66.7%) win".
        const std::int32_t trades = StatsCount(stat(st::kTradeCount));
        const std::int32_t wins = StatsCount(stat(st::kWinCount));
        // No trades: no share of wins to show (0.0% rather than a division by zero).
        const double share = trades != 0 ? static_cast<double>(wins) / static_cast<double>(trades) * 100.0 : 0.0;
        return StatsWide(std::to_string(wins)) + L" (" + StatsWide(FixedText(share, 1)) + L"%) win";
    }
    case 1: {
        if (top) return {};
        const double rr = stat(st::kRiskReward);
        // Checked before the reciprocal below, which would divide by 0.
        if (rr == 0.0) return L"N/A";
        // The smaller side is written as 1, so 0.5 reads "1 : 2.0" and 2 reads "2.0 : 1".
        if (rr < 1.0) return L"1 : " + StatsWide(FixedText(1.0 / rr, 1));
        return StatsWide(FixedText(rr, 1)) + L" : 1";
    }
    case 2: return top ? count(st::kMaxWinStreak) : StatsDollars(stat(st::kWinStreakAmount));
    case 3: return top ? count(st::kMaxLossStreak) : StatsDollars(stat(st::kLossStreakAmount));
    case 4:
        // Drawdown has separate statistics for points and for money, so the tics come from the
        // points.
        return top ? StatsPriceInTics(stat(st::kMaxDrawdownPoints), s) : StatsDollars(stat(st::kMaxDrawdown));
    // Both rows use the same money statistic, hence the conversion from money instead of from
    // points.
    case 5: return top ? StatsMoneyInTics(stat(st::kMaxAccountDraw), s) : StatsDollars(stat(st::kMaxAccountDraw));
    case 6: return top ? StatsPriceInTics(stat(st::kBiggestWinPoints), s) : StatsDollars(stat(st::kBiggestWin));
    case 7: return top ? StatsPriceInTics(stat(st::kBiggestLossPoints), s) : StatsDollars(stat(st::kBiggestLoss));
    case 8: return top ? count(st::kWinCount) : StatsDollars(stat(st::kGrossProfit));
    case 9: return top ? count(st::kLossCount) : StatsDollars(stat(st::kGrossLoss));
    case 10: return top ? count(st::kProfitableDays) : StatsDollars(stat(st::kProfitableDaysAmount));
    case 11: return top ? count(st::kLosingDays) : StatsDollars(stat(st::kLosingDaysAmount));
    case 12:
        // Shows the trade count and the fee per side, as in "Trades(3)*2.50"; the amount in row 1
        // is a statistic of its own and is not computed from this text.
        if (top) return L"Trades(" + count(st::kTradeCount) + L")*" + StatsWide(FixedText(stat(st::kFeePerSide), 2));
        return StatsDollars(stat(st::kTotalFees));
    case 13: {
        if (top) return {};
        const double loss = stat(st::kGrossLoss);
        if (loss == 0.0) return L"N/A";
        // Gross loss may come as a negative amount, so its magnitude is used: 300 against -200
        // gives 1.50.
        return StatsWide(FixedText(stat(st::kGrossProfit) / std::fabs(loss), 2));
    }
    case 14: {
        const double expected = stat(st::kExpectedReturn);
        const double margin = stat(st::kExpectedReturnMargin);
        // An expected return equal to its margin still counts as favorable; only a lower end below
        // 0 does not.
        if (top) return expected - margin < 0.0 ? L"Unfavorable" : L"Favorable";
        return StatsWide(FixedText(expected, 2)) + L"% \u00B1" + StatsWide(FixedText(margin, 2)) + L"%";
    }
    case 15: return top ? std::wstring() : StatsWide(FixedText(stat(st::kReturnVolatility), 2)) + L"%";
    case 16: {
        if (top) return {};
        const double volatility = stat(st::kReturnVolatility);
        // Without volatility the ratio has no value.
        if (volatility == 0.0) return L"N/A";
        return StatsWide(FixedText(stat(st::kExpectedReturn) / volatility, 2));
    }
    case 17: {
        if (top) return {};
        const double volatility = stat(st::kReturnVolatility);
        // Grows with the square of the volatility: 2 gives 4 x 5.41 = 21.64, shown as "22".
        return StatsWide(FixedText(volatility * volatility * 5.41, 0));
    }
    case 18:
        if (top) return {};
        // A balance of 0 has no percentage, so a fixed text stands in for the division.
        if (s.initialBalance == 0.0) return L"0.00%";
        return StatsWide(FixedText(stat(st::kTotalPL) / s.initialBalance * 100.0, 2)) + L"%";
    // The three P/L columns pair a statistic in points, shown as tics, with a separate one in
    // money.
    case 19: return top ? StatsPriceInTics(stat(st::kClosedPoints), s) : StatsDollars(stat(st::kClosedPL));
    case 20: return top ? StatsPriceInTics(stat(st::kOpenPoints), s) : StatsDollars(stat(st::kOpenPL));
    case 21: return top ? StatsPriceInTics(stat(st::kTotalPoints), s) : StatsDollars(stat(st::kTotalPL));
    default: return {};
    }
}

}  // namespace orva::panel
