#pragma once
// The display and study settings that a chart holds itself, one member per
// setting, named by its chart-block tag (or by its program value when the chart
// block does not store it). Numbered families (thresholds, Quartz Nine pens)
// are arrays indexed by the family number. The members are listed once in
// ChartSettingMembers.inc; the table of ChartSettingsTable.h binds each to its
// program value.
#include <array>
#include <cstdint>
#include <string>

#include "settings/SettingTypes.h"

namespace orva::chart {

struct ChartSettings {
#define MEMBER(name, ...) __VA_ARGS__ name{};
#include "chart/ChartSettingMembers.inc"
#undef MEMBER
    /// Force index shown (the chart block stores it; no program value).
    std::uint8_t SHOW_FORCE = 0;
    /// Vertical scale of the price area, set by the chart view when it scales
    /// the chart to the visible bars (the chart block stores it; no program value).
    float CHART_HEIGHT = 0.0f;
};

}  // namespace orva::chart
