// The one-line description of a strategy on its chart: contract and margin,
// system, quantity, entry, stop, limit, exits and the indicator's parameters.
#include <cstdarg>
#include <cstdio>
#include <cwchar>

#include "autopilot/AutopilotChart.h"
#include "autopilot/AutopilotEngine.h"

namespace orva::autopilot {
namespace {

/// printf-style formatting into a wide string (texts here stay well below the buffer).
std::wstring Format(const wchar_t* format, ...) {
    // The size is passed in characters, not bytes, and includes the closing zero, so a text can
    // have up to 1023 characters.
    wchar_t buffer[1024];
    va_list args;
    va_start(args, format);
    const int n = std::vswprintf(buffer, sizeof buffer / sizeof buffer[0], format, args);
    va_end(args);
    // vswprintf gives a negative number when the text does not fit or cannot be converted. The
    // result is then empty, so the caller's whole section drops out of the line instead of being
    // cut short.
    return n < 0 ? std::wstring() : std::wstring(buffer, static_cast<std::size_t>(n));
}

}  // namespace

// Picks the text by system number and fills it with the chart's parameters by position. The
// positions mean something different for each system, so a change in the order of SystemParameters
// must be matched here.
std::wstring AutopilotEngine::DescribeIndicator(const AutopilotChart& chart, std::int32_t system) const {
    if (system < 0 || system == 3 || system > 22) return {};
    const IndicatorParameters p = chart.SystemParameters(system);
    // These three readers give 0, 0.0 or false for a missing position, so a short or empty
    // parameter list still yields a text. They also fix the argument types: Format cannot check
    // them, and %d needs an int and %.2f a double.
    auto i = [&](std::size_t k) { return k < p.ints.size() ? p.ints[k] : 0; };
    auto r = [&](std::size_t k) { return k < p.reals.size() ? p.reals[k] : 0.0; };
    auto on = [&](std::size_t k) { return k < p.switches.size() && p.switches[k]; };
    // Used by the texts of systems 6 and 13. For other systems the first switch has another
    // meaning, such as the first filter of system 1 or the extra smoothing of system 5.
    const wchar_t* simple = on(0) ? L"Simple" : L"Exponential";
    switch (system) {
        case 0: return Format(L"Crest Lines: [%d,%d]", i(0), i(1));
        case 1: {
            const wchar_t* mark = p.variant == 0 ? L"(T)" : (p.variant == 1 ? L"(P)" : L"(A)");
            std::wstring filters;
            const wchar_t* names[] = {L"Filter Inside Days ", L"Filter Higher/Lower ", L"Filter Higher/High, Lower/Low ",
                                      L"Filter Arrows on all color changes "};
            // The names end in a space, so those switched on can simply be joined in this order.
            for (std::size_t k = 0; k < 4; ++k)
                if (on(k)) filters += names[k];
            // The stored sensitivity is shown reversed: a stored 30 appears as 70.
            return Format(L"Herd Tide %ls %d %ls", mark, 100 - i(0), filters.c_str());
        }
        case 2: return Format(L"Zig Zag: [%4.2f]  ", r(0));
        case 4: return Format(L"Parabolic Sar: [%d,%d,%d] ", i(0), i(1), i(2));
        case 5: {
            // The bands appear only with the second switch on; otherwise the empty text leaves no
            // gap in the line.
            const std::wstring bands = on(1) ? Format(L" w/  MACDBB [%d,%.2f]", i(3), r(0)) : std::wstring();
            return Format(L"MACD: [%d,%d] Trigger: [%d] %ls%ls", i(0), i(1), i(2),
                          on(0) ? L"Extra Smoothing" : L"Standard", bands.c_str());
        }
        case 6:
            return Format(L"SSTO: [%d] %%K: [%d] %%D: [%d] Thresh: [%.2f,%.2f] %ls", i(0), i(1), i(2), r(0), r(1),
                          simple);
        case 7: return Format(L"RSI: [%d] Thresh: [%.2f,%.2f]", i(0), r(0), r(1));
        case 8: return Format(L"CCI: [%d] Thresh: [%.2f,%.2f]", i(0), r(0), r(1));
        case 9: return Format(L"%% B: [%d]", i(0));
        case 10: return Format(L"ADMA: [%d]", i(0));
        case 11: return Format(L"CMF: [%d]", i(0));
        case 12:
            // The second period is shown only when above 1. Periods 14 and 3 with threshold 25
            // give "DMI: [14,3] Thresh: [25.00]"; with a second period of 1 it is "DMI: [14]
            // Thresh: [25.00]".
            return i(1) > 1 ? Format(L"DMI: [%d,%d] Thresh: [%.2f]", i(0), i(1), r(0))
                            : Format(L"DMI: [%d] Thresh: [%.2f]", i(0), r(0));
        case 13: return Format(L"FSTO: %%K: [%d] %%D: [%d] Thresh: [%.2f,%.2f] %ls", i(0), i(1), r(0), r(1), simple);
        case 14: return Format(L"KST: [%d,%d,%d,%d,%d]", i(0), i(1), i(2), i(3), i(4));
        case 15: return Format(L"MFI: [%d] Thresh: [%.2f,%.2f]", i(0), r(0), r(1));
        case 16: return Format(L"MOM: [%d] MOMMA: [%d]", i(0), i(1));
        case 17: return Format(L"PPO: [%d,%d,%d]", i(0), i(1), i(2));
        case 18: return Format(L"PVO: [%d,%d,%d]", i(0), i(1), i(2));
        case 19: return Format(L"%% R: [%d] Thresh: [%.2f,%.2f]", i(0), r(0), r(1));
        case 20: return Format(L"SRSI: [%d] Thresh: [%.2f,%.2f]", i(0), r(0), r(1));
        case 21: return Format(L"TRIX: [%d,%d]", i(0), i(1));
        case 22: return Format(L"ULT: [%d,%d,%d] Thresh: [%.2f,%.2f]", i(0), i(1), i(2), r(0), r(1));
        default: return {};
    }
}

// Builds the line from left to right, each part depending on the strategy's switches. A part that
// is switched off is mostly left out, while some leave a fixed text, such as "No Trailing". The
// chart supplies the contract, the margin and the indicator parameters.
std::wstring AutopilotEngine::Describe(const AutopilotChart& chart) const {
    const AutopilotStrategy& s = strategy;
    std::wstring line = Format(L"Autopilot - Symbol: %ls - Margin: $%.2f", chart.ContractText().c_str(),
                               chart.InitialMargin());
    std::wstring system = SystemName(s.System);
    if (s.UseCond)
        system += Format(L" w/ %ls - %d and + %d as Condition", SystemName(s.System2).c_str(), s.WithinBars2,
                         s.WithinBars);
    // Qty is a percentage or a plain count depending on UsePercentQty: 10 with a maximum of 5
    // reads "10% Max: 5", otherwise just "10".
    const std::wstring quantity =
        s.UsePercentQty ? Format(L"%d%% Max: %d", s.Qty, s.PercentQtyMax) : Format(L"%d", s.Qty);
    std::wstring entry;
    // With a market entry the order kind, the distance and the gap rule are not mentioned. The
    // thrust and inactive market conditions below are added for both kinds of entry.
    if (s.UseMktSignal) {
        entry = L"Market Order";
    } else {
        const std::wstring gap = s.UseGap ? Format(L" w/ Market orders when gaps %d.", s.GapPts) : std::wstring();
        // Any type other than limit and MIT is described as a stop. A limit with a distance of 2
        // reads "Limit Entry +/- 2 tics of high/low of signal bar".
        const wchar_t* kind = s.EntryType == kEntryLimit ? L"Limit" : (s.EntryType == kEntryMit ? L"MIT" : L"Stop");
        entry = Format(L"%ls Entry +/- %d %ls of high/low of signal bar%ls", kind, s.AboveBelow, L"tics", gap.c_str());
    }
    if (s.UseThrust)
        entry += Format(L" w/ Thrust prev. greater than %d %ls in %d bars.", s.ThrustPts, L"tics", s.ThrustBars);
    if (s.UseNonActive)
        entry += Format(L" w/ Inactive Market prev. less than %d %ls in %d bars.", s.NonActivePts, L"tics",
                        s.NonActiveBars);
    switch (s.TakeSides) {
        case kSidesBoth: entry += L" Take Both Pos."; break;
        case kSidesLong: entry += L" Take Long Pos."; break;
        case kSidesShort: entry += L" Take Short Pos."; break;
        default: entry += L" Use Trend."; break;
    }
    line += Format(L"  System: %ls  Qty: %ls; Entry Strategy: %ls;", system.c_str(), quantity.c_str(), entry.c_str());
    if (s.UseStop) {
        std::wstring unit;
        if (s.StopStyle == kStopTics)
            unit = L"tics";
        else if (s.StopStyle == kStopBarsBack)
            unit = Format(L"bars back%ls", s.UseBarsBackFilter ? L" w/ Filter" : L"");
        else
            unit = L"dollars back";
        const wchar_t* trailing = L"No Trailing";
        switch (s.TrailingStop) {
            case kTrailContinuous: trailing = L"Continuous Trailing"; break;
            case kTrailPsar: trailing = L"PSAR Trailing"; break;
            case kTrailHerdTide: trailing = L"HTD Blue Light Trailing"; break;
            case kTrailAtrStop: trailing = L"ATR Stop Trailing"; break;
            default: break;
        }
        // Break even is mentioned only together with a trailing stop. An amount of 2 in bars back
        // with the filter, PSAR trailing and break even gives "Stop Style: 2.0 bars back w/ Filter
        // w/ PSAR Trailing and Break Even;".
        line += Format(L" Stop Style: %.1f %ls w/ %ls%ls;", s.StopAmount, unit.c_str(), trailing,
                       s.UseBreakEven && s.TrailingStop > 0 ? L" and Break Even" : L"");
    }
    if (s.UseLimit) {
        // In tics the amount is cut to a whole number, so 12.9 shows as 12; in dollars it keeps
        // two decimals.
        line += s.LimitStyle ? Format(L" Limit Style: %d %ls;", static_cast<int>(s.LimitAmount), L"tics")
                             : Format(L" Limit Style: %.2f Dollars;", s.LimitAmount);
    }
    line += s.Remain ? L" Don't Exit On Signals" : L" Exit On Signals";
    if (s.UseProfit)
        line += Format(L" w/ Exit if not profitable %d %ls within %d and %d bars.", s.ProfitPts, L"tics", s.ProfitBars,
                       s.ProfitBars2);
    // Both branches end in a semicolon, because this closes the exit section begun with the text
    // about signals.
    line += s.UseProfit2 ? Format(L" w/ Exit if greater profit than %d %ls within %d and %d bars.;", s.ProfitPts2,
                                  L"tics", s.Profit2Bars, s.Profit2Bars2)
                         : std::wstring(L";");
    // The second system's parameters are looked up on the same chart as the first's. The text
    // stays empty without a condition, so the line then ends after the main indicator.
    const std::wstring conditional =
        s.UseCond ? Format(L" Conditional Ind.: %ls;", DescribeIndicator(chart, s.System2).c_str()) : std::wstring();
    line += Format(L" Indicator: %ls;%ls", DescribeIndicator(chart, s.System).c_str(), conditional.c_str());
    return line;
}

}  // namespace orva::autopilot
