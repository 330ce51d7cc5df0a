#pragma once
// The `IndicatorId` vocabulary: the number under which the chart asks for one
// line, the study that computes it and the line's place in the study's output
// group.
#include <optional>
#include <span>
#include <string_view>

namespace orva::indicators {

/// Stands for every id when the chart invalidates its series.
inline constexpr int kAllIndicatorIds = 133;
/// The highest id that names a line.
inline constexpr int kLastIndicatorId = 131;

/// The line ids that other code names (the rest are read through the table).
namespace line {
enum LineId : int {
    kRsi = 22,
    kAlligatorJaws = 32,
    kKeltnerMiddle = 33,
    kIchimokuTenkan = 36,
    kCandlePatterns = 37,  ///< the pattern code of a bar; reading it runs the scan
    kVolumeByPrice = 38,
    kAtrStop = 39,
    kHistoricalAverage1 = 68,
    kHistoricalAverage2 = 69,
    kParabolicSar = 72,
    kKeltnerUpper = 84,
    kKeltnerLower = 85,
    kAlligatorTeeth = 86,
    kAlligatorLips = 87,
    kRibbonOverlayFirst = 99,  ///< the Ribbon overlay's eight lines are 99 to 106
    kIchimokuKijun = 124,
    kIchimokuChikou = 125,
    kIchimokuSpanA = 126,
    kIchimokuSpanB = 127,
    kCandlePatternAverage1 = 128,
    kCandlePatternAverage2 = 129,
    kVolumeByPriceProfile = 130,
};
}  // namespace line

/// One line: its id, the study (the routine's name in the routine table, or the
/// name of a study computed outside the engine) and its element.
struct IndicatorLine {
    int id;
    std::string_view study;
    int element;
};

/// Every id that names a line, in the order of the study table.
std::span<const IndicatorLine> IndicatorLines();

/// The line of an id; empty for the ids that answer -1 (5, 11, 15, 26, 29, 73
/// to 76 and every id not listed, 133 included).
std::optional<IndicatorLine> FindIndicatorLine(int id);

}  // namespace orva::indicators
