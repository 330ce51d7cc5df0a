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
