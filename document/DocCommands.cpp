/*
 * Maps command ids to what they act on and to the charts they are meant for. Two constant tables
 * hold the rows, one for indicators and one for overlays, and each row carries an id, a kind, a
 * target, a chart limit and a hint flag. Lookups return a pointer to a row, or null when nothing
 * matches. They don't test the limit, so a found row says nothing about the current chart; the
 * row's limit has to be passed to ChartMeetsLimit for that. The tables are compile-time constants,
 * so returned pointers and spans stay valid for the whole run.
 */
#include "document/DocCommands.h"

#include <algorithm>
#include <array>

#include "document/BookChart.h"
#include "tools/ToolChart.h"

namespace orva::document {

namespace {

using K = CommandKind;
using L = ChartLimit;

// The hint flag has no default, so each toggle row must state it, while an omitted limit means any
// chart.
constexpr DocCommand Toggle(int id, int study, bool hinted, L limit = L::Any) {
    return {id, K::StudyToggle, study, limit, hinted};
}
// Settings rows have no study or code, so their target is -1. Many rows share that value, which
// means target alone can't identify a row.
constexpr DocCommand Settings(int id, L limit = L::Any) { return {id, K::Settings, -1, limit, false}; }
constexpr DocCommand Overlay(int id, int code, L limit = L::Any) { return {id, K::OverlayToggle, code, limit, false}; }

// The array's type and length are deduced from its rows, which is why the rows built without a
// helper must spell out DocCommand. Ids are not in ascending order (32969 follows 32978), so a
// binary search would miss rows. A toggle and its settings page have separate limits: on a
// long-term monthly chart the COT toggle 32959 passes, but its settings page 32823 does not.
constexpr std::array kIndicatorCommands{
    // Indicator panels: command, study, sends the study-toggled hint, charts.
    Toggle(32954, 0, true, L::NotSpread),    // AD
    Toggle(32955, 1, true),                  // ATR
    Toggle(32956, 2, false),                 // BW
    Toggle(32957, 3, true),                  // CCI
    Toggle(32958, 4, true, L::NotSpread),    // CMF
    Toggle(32959, 5, false, L::NotSpread),   // COT
    Toggle(32960, 6, true),                  // DMI
    Toggle(32962, 7, true),                  // FSTO
    Toggle(32963, 8, false),                 // GTR
    Toggle(32964, 9, false),                 // HVOL
    Toggle(32965, 10, true),                 // KST
    Toggle(32966, 11, true),                 // MACD
    Toggle(32967, 12, true),                 // MFI
    Toggle(32968, 13, true),                 // MOM
    Toggle(32970, 14, false, L::NotSpread),  // OBV
    Toggle(32973, 15, false, L::ContractDailyWithStrikes),  // OSV
    Toggle(32975, 16, true),                 // PPO
    Toggle(32976, 17, true),                 // % R
    Toggle(32977, 18, true),                 // % B
    Toggle(32969, 19, false, L::ContractDaily),  // PROB
    Toggle(32978, 20, true, L::NotSpread),   // PVO
    Toggle(32979, 21, true),                 // ROC
    Toggle(32980, 22, true),                 // RSI
    Toggle(32981, 23, false, L::ContractDaily),  // SEAS
    Toggle(32982, 24, true),                 // SRSI
    Toggle(32983, 25, true),                 // SSTO
    Toggle(32984, 26, false, L::ContractDailyWithStrikes),  // STRK
    Toggle(32985, 27, true),                 // TRIX
    Toggle(32986, 28, true),                 // ULT
    Toggle(32811, 29, false, L::NotSpread),  // VOI
    Toggle(33911, 35, false, L::ContractDaily),  // QZ9
    DocCommand{32971, K::SecondVolume, 29, L::NotSpread, false},
    // View mode, strike box, force flag.
    DocCommand{32773, K::ViewAll, -1, L::Any, false},
    DocCommand{32774, K::ViewOne, -1, L::Any, false},
    DocCommand{32974, K::StrikeCombo, -1, L::ContractDailyWithStrikes, false},
    DocCommand{32961, K::ShowForce, -1, L::Any, false},
    // Indicator settings pages.
    Settings(32797, L::NotSpread),           // AD
    Settings(32798), Settings(32813),
    Settings(32823, L::NotSpreadOrMonthly),  // COT
    Settings(32833), Settings(32849), Settings(32861), Settings(32876), Settings(32879),
    Settings(32888, L::ContractDaily),       // OSV strike
    Settings(32890, L::ContractDaily),       // OSV
    Settings(32896, L::ContractDaily),       // PROB
    Settings(32897), Settings(32910), Settings(32912),
    Settings(32914, L::ContractDaily),       // SEAS
    Settings(32929, L::ContractDaily),       // STRK
    Settings(32987, L::NotSpread),           // VOI
    Settings(33814), Settings(33824), Settings(33825), Settings(33826), Settings(33827), Settings(33828),
    Settings(33834), Settings(33850), Settings(33862), Settings(33877), Settings(33880), Settings(33889),
    Settings(33891),
    Settings(33915, L::ContractDaily),       // QZ9
};

// Codes here share the target field with study numbers but are a separate numbering, told apart by
// the OverlayToggle kind. No id appears in both tables, so an id resolves in at most one of them.
constexpr std::array kOverlayCommands{
    // Overlay toggles: command, code (the id of the overlay's default shown setting), charts.
    Overlay(33912, 183),                    // Crest Lines
    Overlay(33913, 182),                    // Herd Tide
    Overlay(33914, 643),                    // Candlestick AR
    Overlay(33917, 191),                    // Ribbon
    Overlay(33918, 359),                    // Alligator
    Overlay(33919, 119),                    // Bollinger Bands
    Overlay(33920, 165),                    // Donchian Channels
    Overlay(33921, 136, L::NotSpread),      // Historical Averages
    Overlay(33922, 608),                    // Ichimoku Kinko Hyo
    Overlay(33923, 368),                    // Keltner Bands
    Overlay(33924, 104, L::ContractDaily),  // Pivot Points Daily
    Overlay(33925, 105, L::ContractDaily),  // Pivot Points Weekly
    Overlay(33926, 106, L::ContractDaily),  // Pivot Points Monthly
    Overlay(33927, 77),                     // Moving Averages
    Overlay(33928, 141),                    // Parabolic SAR
    Overlay(33953, 700),                    // ATR Stop
    Overlay(33929, 120),                    // 10 x 8 MAC
    Overlay(33930, 690, L::NotSpread),      // Volume By Price
    Overlay(33931, 243),                    // Zig Zag
    // Overlay settings pages.
    Settings(33935), Settings(33936), Settings(33937), Settings(33938), Settings(33939), Settings(33940),
    Settings(33941, L::NotSpread),          // HIST
    Settings(33942), Settings(33943),
    Settings(33944, L::ContractDaily), Settings(33945, L::ContractDaily), Settings(33946, L::ContractDaily),
    Settings(33947), Settings(33948), Settings(33949),
    Settings(33950, L::NotSpread),          // VBP
    Settings(33951), Settings(33952),
};

// Linear scan where the first match wins, so ids must stay unique within a table. The returned
// pointer refers to the array behind the span, not to the span, so it outlives this call.
const DocCommand* FindIn(std::span<const DocCommand> table, int id) {
    const auto it = std::find_if(table.begin(), table.end(), [id](const DocCommand& c) { return c.id == id; });
    return it == table.end() ? nullptr : &*it;
}

}  // namespace

std::span<const DocCommand> IndicatorCommands() { return kIndicatorCommands; }
std::span<const DocCommand> OverlayCommands() { return kOverlayCommands; }
// Searches the indicator table only: 33911 is found, while 33912 gives null because it is an
// overlay row.
const DocCommand* FindIndicatorCommand(int id) { return FindIn(kIndicatorCommands, id); }
const DocCommand* FindOverlayCommand(int id) { return FindIn(kOverlayCommands, id); }

// Goes from a study number back to its toggle row, or null if there is none, as for 30 to 34.
const DocCommand* FindStudyToggle(int study) {
    const auto it = std::find_if(kIndicatorCommands.begin(), kIndicatorCommands.end(), [study](const DocCommand& c) {
        // The kind test matters because targets repeat: 29 is also the target of SecondVolume row
        // 32971, and -1 would otherwise match ViewAll. With it, study 29 gives 32811 and -1 gives
        // null.
        return c.kind == CommandKind::StudyToggle && c.target == study;
    });
    return it == kIndicatorCommands.end() ? nullptr : &*it;
}

bool ChartMeetsLimit(const BookChart& chart, ChartLimit limit) {
    const int type = chart.GetChartType();
    switch (limit) {
        case ChartLimit::Any: return true;
        // Excludes by type, so a chart type added later would pass here, whereas the ContractDaily
        // limits would refuse it.
        case ChartLimit::NotSpread: return type != orva::tools::chart_type::kSpread;
        case ChartLimit::NotSpreadOrMonthly: return type != orva::tools::chart_type::kSpread && type != orva::tools::chart_type::kLongTermMonthly;
        case ChartLimit::ContractDaily: return type == orva::tools::chart_type::kContractDaily;
        case ChartLimit::ContractDailyWithStrikes:
            // Strikes are read only once the type matches. A daily contract chart with an empty
            // strike list is refused, so OSV toggle 32973 fails there although its settings page
            // 32890 passes.
            return type == orva::tools::chart_type::kContractDaily && !chart.GetOptionStrikes().empty();
    }
    // Reached only for a value outside the listed limits, which is refused on every chart.
    return false;
}

}  // namespace orva::document
