/*
 * Builds an engine from the user profile and moves its strategy between memory, the profile and
 * the chart file. Two tables drive the storage: one lists the profile's binary values, the other
 * the chart file's tagged text lines, and both reach the strategy through member pointers, so
 * reading and writing share one list. What is read goes straight into the strategy and is then
 * brought into range by ClampStrategy. Loading a named strategy also clears the calculated flag,
 * which tells whether the stored statistics still match the settings.
 */
#include "autopilot/AutopilotEngine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>

#include "marketdata/TagDate.h"
#include "platform/NumberText.h"
#include "platform/Utf8.h"
#include "settings/RegistryServices.h"
#include "settings/TaggedText.h"

namespace orva::autopilot {
namespace {

using orva::marketdata::VDate;
using S = AutopilotStrategy;

// Today in local time. The C library counts years from 1900 and months from 0, so tm_year 115 with
// tm_mon 2 is March 2015. If the conversion fails, the date is 1 January 2000.
orva::marketdata::VDate SystemToday() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) return VDate::FromYmd(2000, 1, 1);
    return VDate::FromYmd(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

// One source shared by all engines, kept in a function-local static so that it is ready on first
// use, even for an engine built during program start. It is returned by reference because
// SetDateSource assigns through it.
AutopilotEngine::DateSource& CurrentDateSource() {
    static AutopilotEngine::DateSource source = &SystemToday;
    return source;
}

// ---------------------------------------------------------------------------
// The ranges a stored strategy is brought into on reading.
struct IntRange {
    std::int32_t S::*field;
    std::int32_t low;
    std::int32_t high;
};
constexpr std::int32_t kMaxCount = 1000000;  // bars, tics and contracts beyond any chart
// Each low bound must not exceed its high bound, as std::clamp requires. The two profit thresholds
// may be negative, since an exit can be set at a loss such as -2 tics. TrendChartId and TrendTime
// have no row and keep the value that was read.
constexpr IntRange kIntRanges[] = {
    {&S::Qty, 1, kMaxCount},
    {&S::System, 0, kNoSystem},
    {&S::TrailingStop, 0, 5},
    {&S::StopStyle, 0, 2},
    {&S::EntryType, 0, 2},
    {&S::PercentQtyMax, 1, kMaxCount},
    {&S::AboveBelow, 1, kMaxCount},
    {&S::TakeSides, 0, 3},
    {&S::System2, 0, kNoSystem},
    {&S::WithinBars, 0, kMaxCount},
    {&S::WithinBars2, 0, kMaxCount},
    {&S::ThrustPts, 1, kMaxCount},
    {&S::ThrustBars, 1, kMaxCount},
    {&S::NonActivePts, 1, kMaxCount},
    {&S::NonActiveBars, 1, kMaxCount},
    {&S::GapPts, 1, kMaxCount},
    {&S::ProfitPts, -kMaxCount, kMaxCount},
    {&S::ProfitBars, 1, kMaxCount},
    {&S::ProfitBars2, 1, kMaxCount},
    {&S::ProfitPts2, -kMaxCount, kMaxCount},
    {&S::Profit2Bars, 1, kMaxCount},
    {&S::Profit2Bars2, 1, kMaxCount},
    {&S::MartingaleDampNr, 1, kMaxCount},
    {&S::TrendSystem, 0, kNoSystem},
};
// Limits the stop and limit amounts to 0 through 1e9, and the fee and initial balance to the same
// size on either side of zero.
constexpr double kMaxAmount = 1e9;

// ---------------------------------------------------------------------------
// A field of the strategy or the engine, for the two storage tables.
enum class Kind { Int, Bool, Double, StartDate, Balance, Fee, TrendSymbol, Martingale };
// Just the pointer that matches `kind` is set; the others stay null and must not be used, so code
// has to look at `kind` first.
struct FieldRef {
    Kind kind;
    std::int32_t S::*i = nullptr;
    bool S::*b = nullptr;
    double S::*d = nullptr;
};
constexpr FieldRef I(std::int32_t S::*f) { return {Kind::Int, f, nullptr, nullptr}; }
constexpr FieldRef B(bool S::*f) { return {Kind::Bool, nullptr, f, nullptr}; }
constexpr FieldRef D(double S::*f) { return {Kind::Double, nullptr, nullptr, f}; }
// For values that are not a plain number or flag of the strategy, such as the engine's own
// StartDate or the trend symbol's text. They carry no member pointer, and SerializeTags handles
// each by its kind.
constexpr FieldRef K(Kind k) { return {k, nullptr, nullptr, nullptr}; }

// The tag ties a line to its field in saved charts, so renaming one makes older files lose that
// setting on reading. TradeTime and TrendTime have no line here and live in the profile alone,
// while the trend chart's id and symbol are stored here alone.
struct BlockLine {
    const char* tag;  // without the brackets
    FieldRef field;
};
// The chart file's 47 lines, in their fixed order.
const BlockLine kBlockLines[] = {
    {"AP_QTY", I(&S::Qty)},
    {"AP_PRCQTY", B(&S::UsePercentQty)},
    {"AP_PRCQTYMAX", I(&S::PercentQtyMax)},
    {"AP_SYSTEM", I(&S::System)},
    {"AP_TRAIL", I(&S::TrailingStop)},
    {"AP_BRKEVEN", B(&S::UseBreakEven)},
    {"AP_ISSTP", B(&S::UseStop)},
    {"AP_ISLMT", B(&S::UseLimit)},
    {"AP_STOP", I(&S::StopStyle)},
    {"AP_STOPAMT", D(&S::StopAmount)},
    {"AP_LMTAMT", D(&S::LimitAmount)},
    {"AP_MKTSIG", B(&S::UseMktSignal)},
    {"AP_ABVBLW", I(&S::AboveBelow)},
    {"AP_REMAIN", B(&S::Remain)},
    {"AP_SIDES", I(&S::TakeSides)},
    {"AP_HTDFILTER", B(&S::UseBarsBackFilter)},
    {"AP_EXTHTD", B(&S::UseHtdExit)},
    {"AP_CONDIND", B(&S::UseCond)},
    {"AP_SYSTEM2", I(&S::System2)},
    {"AP_BARSP", I(&S::WithinBars)},
    {"AP_BARSN", I(&S::WithinBars2)},
    {"AP_LMTSTYLE", B(&S::LimitStyle)},
    {"AP_ISTHRUST", B(&S::UseThrust)},
    {"AP_THRUSTP", I(&S::ThrustPts)},
    {"AP_THRUSTB", I(&S::ThrustBars)},
    {"AP_ISGAP", B(&S::UseGap)},
    {"AP_GAP", I(&S::GapPts)},
    {"AP_ISPROFIT", B(&S::UseProfit)},
    {"AP_PROFITP", I(&S::ProfitPts)},
    {"AP_PROFITB", I(&S::ProfitBars)},
    {"AP_STARTDT", K(Kind::StartDate)},
    {"AP_BAL", K(Kind::Balance)},
    {"AP_FEE", K(Kind::Fee)},
    {"AP_USEMARTIN", K(Kind::Martingale)},
    {"AP_MARTINDAMP", I(&S::MartingaleDampNr)},
    {"AP_LMTSIG", I(&S::EntryType)},
    {"AP_TTSYSTEM", I(&S::TrendSystem)},
    {"AP_TTCHARTID", I(&S::TrendChartId)},
    {"AP_TTCHARTSYM", K(Kind::TrendSymbol)},
    {"AP_ISNONACTIVE", B(&S::UseNonActive)},
    {"AP_NONACTIVEP", I(&S::NonActivePts)},
    {"AP_NONACTIVEB", I(&S::NonActiveBars)},
    {"AP_PROFITB2", I(&S::ProfitBars2)},
    {"AP_ISPROFIT2", B(&S::UseProfit2)},
    {"AP_PROFIT2P", I(&S::ProfitPts2)},
    {"AP_PROFIT2B", I(&S::Profit2Bars)},
    {"AP_PROFIT2B2", I(&S::Profit2Bars2)},
};

// The stored width follows the field's kind, not the prefix of the name: BOOL_TAKE_SIDES,
// BOOL_TRAILING_STOP and BOOL_USE_LIMIT_ENTRY are four-byte integers. Changing a kind makes
// LoadStrategy pass over values saved at the old width.
struct ProfileSetting {
    const char* name;
    FieldRef field;
};
// A named strategy's 42 settings, in the order they are written and read.
const ProfileSetting kProfileSettings[] = {
    {"BOOL_TRAILING", B(&S::UseStop)},
    {"BOOL_LIMIT", B(&S::UseLimit)},
    {"BOOL_TRADE_TIME", B(&S::TradeTime)},
    {"BOOL_USE_MKT_SIGNAL", B(&S::UseMktSignal)},
    {"BOOL_USE_PERCENT_QTY", B(&S::UsePercentQty)},
    {"BOOL_USE_BREAK_EVEN", B(&S::UseBreakEven)},
    {"BOOL_USE_BB_FILTER", B(&S::UseBarsBackFilter)},
    {"BOOL_USE_HTD_EXIT", B(&S::UseHtdExit)},
    {"BOOL_USE_COND", B(&S::UseCond)},
    {"BOOL_LIMIT_STYLE", B(&S::LimitStyle)},
    {"BOOL_USE_THRUST", B(&S::UseThrust)},
    {"BOOL_USE_GAP", B(&S::UseGap)},
    {"BOOL_USE_PROFIT", B(&S::UseProfit)},
    {"BOOL_USE_PROFIT2", B(&S::UseProfit2)},
    {"BOOL_USE_NONACTIVE", B(&S::UseNonActive)},
    {"BOOL_USE_LIMIT_ENTRY", I(&S::EntryType)},
    {"VAL_STOP_STYLE", I(&S::StopStyle)},
    {"VAL_TRAILING_AMOUNT", D(&S::StopAmount)},
    {"VAL_LIMIT_AMOUNT", D(&S::LimitAmount)},
    {"BOOL_TRAILING_STOP", I(&S::TrailingStop)},
    {"BOOL_TAKE_SIDES", I(&S::TakeSides)},
    {"VAL_ABOVEBELOW", I(&S::AboveBelow)},
    {"VAL_QTY", I(&S::Qty)},
    {"VAL_PERCENT_QTY_MAX", I(&S::PercentQtyMax)},
    {"VAL_SYSTEM", I(&S::System)},
    {"VAL_SYSTEM_2", I(&S::System2)},
    {"VAL_WITHIN_BARS", I(&S::WithinBars)},
    {"VAL_WITHIN_BARS2", I(&S::WithinBars2)},
    {"VAL_THRUST_PTS", I(&S::ThrustPts)},
    {"VAL_THRUST_BARS", I(&S::ThrustBars)},
    {"VAL_GAP_PTS", I(&S::GapPts)},
    {"VAL_PROFIT_PTS", I(&S::ProfitPts)},
    {"VAL_PROFIT_BARS", I(&S::ProfitBars)},
    {"VAL_PROFIT_BARS2", I(&S::ProfitBars2)},
    {"VAL_PROFIT_PTS2", I(&S::ProfitPts2)},
    {"VAL_PROFIT2_BARS", I(&S::Profit2Bars)},
    {"VAL_PROFIT_BARS2_2", I(&S::Profit2Bars2)},
    {"VAL_MARTINGALE_DAMPNR", I(&S::MartingaleDampNr)},
    {"VAL_TT_TIME", I(&S::TrendTime)},
    {"VAL_TT_SYSTEM", I(&S::TrendSystem)},
    {"VAL_NONACTIVE_PTS", I(&S::NonActivePts)},
    {"VAL_NONACTIVE_BARS", I(&S::NonActiveBars)},
};

// ---------------------------------------------------------------------------
// Numbers of the chart file: the leading number of a value, as far as it goes.

std::string_view SkipBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    // Still a view of the caller's characters, and empty when there was nothing but blanks.
    return text;
}

// Reads an optional sign and then digits up to the first other character: " -12abc" gives -12, and
// a text without leading digits gives 0.
std::int32_t LeadingInt(std::string_view text) {
    text = SkipBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        // The cap of 2^40 keeps the multiplication from overflowing on a long run of digits, yet
        // lies above the 32-bit range, so the clamp below still ends at the limit: 99999999999999
        // gives 2147483647.
        value = std::min<long long>(value * 10 + (c - '0'), 1LL << 40);
    }
    if (negative) value = -value;
    return static_cast<std::int32_t>(std::clamp<long long>(value, std::numeric_limits<std::int32_t>::min(),
                                                           std::numeric_limits<std::int32_t>::max()));
}

double LeadingDouble(std::string_view text) {
    text = SkipBlanks(text);
    // std::from_chars accepts neither leading blanks nor a plus sign, so both are removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Covers a text without a number, a number too large for a double, and "inf" or "nan", which
    // std::from_chars does parse. Callers can therefore count on a finite result.
    if (error != std::errc() || !std::isfinite(value)) return 0.0;
    (void)end;
    return value;
}

// One line of the block, for example "<AP_QTY>1</AP_QTY>" followed by a carriage return and line
// feed.
std::string Line(const char* tag, const std::string& value) {
    return std::string("<") + tag + ">" + value + "</" + tag + ">\r\n";
}

}  // namespace

// ---------------------------------------------------------------------------

std::wstring SystemName(std::int32_t system) {
    // The position is the system number kept in profiles and chart files, so entries must not be
    // moved; unused numbers hold an empty string to keep the later ones in place.
    static const wchar_t* const kNames[28] = {
        L"CRS",  L"HTD",  L"ZIGZAG", L"",    L"PSAR", L"MACD", L"SSTO", L"RSI",  L"CCI", L"% B",
        L"AD",   L"CMF",  L"DMI",    L"FSTO", L"KST", L"MFI",  L"MOM",  L"PPO",  L"PVO", L"% R",
        L"SRSI", L"TRIX", L"ULT",    L"MA",   L"",    L"ATR",  L"CANDL", L""};
    if (system < 0 || system > 27) return {};
    return kNames[system];
}

std::wstring CleanStrategyName(const std::wstring& name) {
    std::wstring clean;
    for (wchar_t c : name) {
        // Skips the control characters below 0x20, DEL and the range 0x80 to 0x9f. As this comes
        // before the length test, dropped characters do not count towards the limit.
        if (c < 0x20 || c == 0x7f || (c >= 0x80 && c < 0xa0)) continue;
        if (clean.size() == kMaxStrategyNameLength) break;
        clean.push_back(c);
    }
    return clean;
}

void ClampStrategy(AutopilotStrategy& s) {
    const AutopilotStrategy defaults;
    for (const IntRange& r : kIntRanges) s.*r.field = std::clamp(s.*r.field, r.low, r.high);
    for (double S::*field : {&S::StopAmount, &S::LimitAmount}) {
        // Needed before the clamp, because comparisons with NaN are false and std::clamp would
        // hand it back unchanged. An infinity also gets the default rather than the upper limit,
        // while -5 becomes 0.
        if (!std::isfinite(s.*field))
            s.*field = defaults.*field;
        else
            s.*field = std::clamp(s.*field, 0.0, kMaxAmount);
    }
    // Agrees with the chart file, where the martingale line is written as "0" and ignored on
    // reading.
    s.UseMartingale = false;
}

// ---------------------------------------------------------------------------

AutopilotEngine::DateSource AutopilotEngine::SetDateSource(DateSource source) {
    // Copied before the assignment below overwrites the shared value, so a test can put the old
    // source back afterwards.
    DateSource previous = CurrentDateSource();
    // A null source brings back the system clock, so Today() has a function to call in either
    // case.
    CurrentDateSource() = source != nullptr ? source : &SystemToday;
    return previous;
}

orva::marketdata::VDate AutopilotEngine::Today() { return CurrentDateSource()(); }

AutopilotEngine::AutopilotEngine() {
    StartDate = Today();
    // The profile's fee and initial balance, each only when stored at its full width.
    for (auto [name, target] : {std::pair{"VAL_CHART_TRADE_ANANLYSIS_FEES", &Fee},
                                std::pair{"VAL_CHART_TRADE_ANANLYSIS_INITBAL", &InitialBalance}}) {
        const std::string bytes = orva::settings::GetStringFromRegistry(kAutopilotProfileKey, name,
                                                                        orva::platform::RegRoot::CurrentUser, true);
        double value = 0.0;
        // The value is the raw bytes of a double. Any other length, including the empty result of
        // a missing value, leaves the member at its default.
        if (bytes.size() != sizeof value) continue;
        std::memcpy(&value, bytes.data(), sizeof value);
        if (std::isfinite(value)) *target = std::clamp(value, -kMaxAmount, kMaxAmount);
    }
    // Resets first, because loading a named strategy leaves a field alone when its value is
    // missing; such fields then hold the factory setting.
    LoadStrategy(L"");
    const std::string slotBytes = orva::settings::GetStringFromRegistry(
        kAutopilotProfileKey, "AP_STRATEGY_DEFAULT", orva::platform::RegRoot::CurrentUser, true);
    // Fails the range test below, so without a well-formed slot number the factory strategy stays.
    std::int32_t slot = -1;
    if (slotBytes.size() == sizeof slot) std::memcpy(&slot, slotBytes.data(), sizeof slot);
    // The default is found in two steps: the slot number leads to a name, and the name to the
    // settings. Slot 2 reads "AP_STRATEGY_2"; if that holds "Breakout", the settings come from
    // values starting with "AP_STRATEGY_Breakout_".
    if (slot >= 0 && slot < kMaxStrategySlots) {
        const std::wstring name = CleanStrategyName(orva::platform::Utf8ToWide(orva::settings::GetStringFromRegistry(
            kAutopilotProfileKey, "AP_STRATEGY_" + std::to_string(slot), orva::platform::RegRoot::CurrentUser, true)));
        if (!name.empty()) {
            LoadStrategy(name);
            // LoadStrategy does not set the name, so it is recorded here.
            strategy.StrategyName = name;
        }
    }
    ResetStatistics();
    calculated_ = false;
}

AutopilotEngine::~AutopilotEngine() = default;

void AutopilotEngine::ResetStatistics() {
    stats_.fill(0.0);
    // The one statistic that starts at 1 instead of 0.
    stats_[kMaxDrawdownQty] = 1.0;
}

// With AutoRecalc off and no force, the old results go on counting as calculated. A true result
// means the request was accepted, not that the state changed: it is also returned when the results
// were already stale.
bool AutopilotEngine::MarkDirty(bool force) {
    if (!AutoRecalc && !force) return false;
    calculated_ = false;
    return true;
}

double AutopilotEngine::StoredStatistic(int index) const {
    // Answered from the live setting before the array is consulted, so a changed fee shows at
    // once, without a new run.
    if (index == kFeePerSide) return Fee;
    if (index < 0 || index >= kStatisticCount) return 0.0;
    return stats_[static_cast<std::size_t>(index)];
}

// ---------------------------------------------------------------------------
// Named strategies

std::string AutopilotEngine::StrategyValueName(const std::wstring& name, const char* setting) {
    // For the name "Breakout" and the setting "VAL_QTY" this gives "AP_STRATEGY_Breakout_VAL_QTY".
    return "AP_STRATEGY_" + orva::platform::WideToUtf8(name) + "_" + setting;
}

std::vector<std::string> AutopilotEngine::StrategySettingNames() {
    std::vector<std::string> names;
    for (const ProfileSetting& s : kProfileSettings) names.emplace_back(s.name);
    return names;
}

void AutopilotEngine::LoadStrategy(const std::wstring& name) {
    if (name.empty()) {
        // Returns without touching the calculated flag, so a caller that resets a strategy after a
        // run has to mark the results stale itself.
        strategy.ResetSettings();
        return;
    }
    // The byte count is the check on each value: 1 for a flag, 4 for an integer, 8 for a double.
    // On a mismatch the field keeps what the previous strategy had, so for a clean start load the
    // empty name first, as the constructor does.
    for (const ProfileSetting& setting : kProfileSettings) {
        const std::string bytes = orva::settings::GetStringFromRegistry(
            kAutopilotProfileKey, StrategyValueName(name, setting.name), orva::platform::RegRoot::CurrentUser, true);
        const FieldRef& f = setting.field;
        if (f.kind == Kind::Bool) {
            if (bytes.size() == 1) strategy.*f.b = bytes[0] != 0;
        } else if (f.kind == Kind::Int) {
            if (bytes.size() == 4) std::memcpy(&(strategy.*f.i), bytes.data(), 4);
        } else if (f.kind == Kind::Double) {
            if (bytes.size() == 8) std::memcpy(&(strategy.*f.d), bytes.data(), 8);
        }
    }
    // Runs once after all fields are in, so a stored Qty of 0 becomes 1.
    ClampStrategy(strategy);
    calculated_ = false;
}

// Stores the fields as they stand, without clamping; that happens on loading. The slot entries
// that list strategy names are not written here.
bool AutopilotEngine::SaveStrategy(const std::wstring& name) const {
    if (name.empty()) return true;
    bool written = true;
    for (const ProfileSetting& setting : kProfileSettings) {
        const FieldRef& f = setting.field;
        const std::string valueName = StrategyValueName(name, setting.name);
        bool ok = true;
        if (f.kind == Kind::Bool) {
            // Written as one explicit byte, 0 or 1, to match the length that LoadStrategy insists
            // on for a flag.
            const unsigned char byte = strategy.*f.b ? 1 : 0;
            ok = orva::settings::SetValToRegistry(kAutopilotProfileKey, valueName, &byte, 1);
        } else if (f.kind == Kind::Int) {
            ok = orva::settings::SetValToRegistry(kAutopilotProfileKey, valueName, &(strategy.*f.i), 4);
        } else if (f.kind == Kind::Double) {
            ok = orva::settings::SetValToRegistry(kAutopilotProfileKey, valueName, &(strategy.*f.d), 8);
        }
        // The write has already happened when this is evaluated, so one failure makes the result
        // false without stopping the remaining settings.
        written = written && ok;
    }
    return written;
}

// ---------------------------------------------------------------------------
// The chart file's block

std::string AutopilotEngine::SerializeTags(int version, const std::string& text) {
    // The exact text "<GET>" selects writing, and `version` plays no part then.
    if (text == "<GET>") {
        std::string out;
        // Room for a typical block to avoid regrowth; a longer one still fits.
        out.reserve(1700);
        for (const BlockLine& line : kBlockLines) {
            const FieldRef& f = line.field;
            std::string value;
            switch (f.kind) {
                case Kind::Int: value = std::to_string(strategy.*f.i); break;
                case Kind::Bool: value = strategy.*f.b ? "1" : "0"; break;
                case Kind::Double: value = orva::platform::FixedText(strategy.*f.d, 6); break;
                case Kind::StartDate: value = orva::settings::FormatTagDate(StartDate); break;
                case Kind::Balance: value = orva::platform::FixedText(InitialBalance, 6); break;
                case Kind::Fee: value = orva::platform::FixedText(Fee, 6); break;
                case Kind::TrendSymbol: value = orva::platform::WideToUtf8(strategy.TrendChartSymbol); break;
                case Kind::Martingale: value = "0"; break;
            }
            out += Line(line.tag, value);
        }
        return out;
    }
    if (version < 12) return {};
    // One cursor serves all lookups, and the tags are asked for in the order in which they are
    // written.
    int cursor = 0;
    for (const BlockLine& line : kBlockLines) {
        const std::string value = orva::settings::ExtractTagValue(text, std::string("<") + line.tag + ">", cursor);
        // A tag that is not found leaves its field unchanged, so a block with fewer lines can
        // still be read.
        if (value == orva::settings::kTagError) continue;
        const FieldRef& f = line.field;
        switch (f.kind) {
            // A tag that is present but holds no number gives 0, which ClampStrategy then corrects
            // where 0 is out of range: an empty AP_QTY ends as 1.
            case Kind::Int: strategy.*f.i = LeadingInt(value); break;
            case Kind::Bool: strategy.*f.b = LeadingInt(value) != 0; break;
            case Kind::Double: strategy.*f.d = LeadingDouble(value); break;
            case Kind::StartDate: {
                const VDate date = orva::settings::ParseTagDate(value);
                // An unset date changes neither the start date nor the pending flag, so the next
                // run still starts at the chart's first bar if it was going to.
                if (!date.IsUnset()) {
                    StartDate = date;
                    StartDatePending = false;  // the saved start date holds over the first bar
                }
                break;
            }
            // Balance and fee belong to the engine and are not reached by ClampStrategy, so they
            // are limited here. No NaN test is needed, as LeadingDouble returns finite numbers.
            case Kind::Balance: InitialBalance = std::clamp(LeadingDouble(value), -kMaxAmount, kMaxAmount); break;
            case Kind::Fee: Fee = std::clamp(LeadingDouble(value), -kMaxAmount, kMaxAmount); break;
            case Kind::TrendSymbol:
                // The symbol gets the same treatment as a strategy name: control characters
                // removed and at most kMaxStrategyNameLength characters kept.
                strategy.TrendChartSymbol = CleanStrategyName(orva::platform::Utf8ToWide(value));
                break;
            case Kind::Martingale: break;
        }
    }
    // Brings the fields just read into range. The calculated flag stays as it was, unlike in
    // LoadStrategy, so the caller decides whether the results still hold.
    ClampStrategy(strategy);
    return {};
}

}  // namespace orva::autopilot
