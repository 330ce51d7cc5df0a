#pragma once
// The studies of a chart, one row each: how the chart computes a study with
// its settings, where its values are kept, how a value is read, what an
// invalidation clears, where its shown switch is kept and which Autopilot
// system trades its signals. The lines of each study (indicator id and element)
// come from the engine's id table (indicators/IndicatorIds.h); the chart's
// value lookup, its computed marks and its invalidation all read this table,
// so a study is added or changed in one row.
#include <cstdint>
#include <span>
#include <string_view>

#include "autopilot/AutopilotChart.h"
#include "chart/ChartSettings.h"

namespace orva::chart {

class OrvaChart;

/// Where a study's shown switch is kept: a byte of the chart's settings, or
/// the flag a settings record keeps under a tag (OrvaChart::RecordShowFlag).
/// Neither: the study has no switch of its own.
struct StudySwitch {
    std::uint8_t ChartSettings::*own = nullptr;
    std::string_view recordTag;
};

/// The Autopilot signal system that trades a study's signals.
struct StudySystem {
    /// The system's number; -1: the study is no system.
    std::int32_t number = -1;
    /// The study gives signals only as a strategy's trend system (the ATR stop).
    bool trendOnly = false;
    /// Reads the study once so that it is computed from the chart's settings
    /// and its signals are marked (null: its invalidation id is read at bar 0).
    void (*read)(OrvaChart&) = nullptr;
    /// The study's settings as the system's parameters (null: none).
    orva::autopilot::IndicatorParameters (*parameters)(const OrvaChart&) = nullptr;
};

struct ChartStudy {
    /// The study's name: the name its lines carry in the id table (a study
    /// read through an accessor of its own has no lines).
    std::string_view name;
    /// The id whose computed mark stands for the whole study (the MACD's
    /// study number); -1: each line's own id is marked.
    int computedId = -1;
    /// Ids besides the study's own lines whose invalidation clears it.
    std::span<const int> alsoInvalidatedBy;
    /// Lines served past the last bar (the seasonal study's calendar).
    bool pastLastBar = false;
    /// The second argument of a read is a row number, not a bar (volume by price).
    bool keyedByRow = false;
    /// Computed on contract daily charts only; other charts answer -1, or 0
    /// for the element named by zeroElement.
    bool contractDailyOnly = false;
    /// The element that answers 0 (not -1) where it has no value; -1: none.
    int zeroElement = -1;
    /// Runs the study's routine with the chart's settings (null: computed by its accessor).
    void (*compute)(OrvaChart&) = nullptr;
    /// The element at a bar (or row); -1 past the stored series.
    float (*read)(const OrvaChart&, int bar, int element) = nullptr;
    /// Empties the study's series, working series and computed flags.
    void (*clear)(OrvaChart&) = nullptr;
    /// After bars were appended: marks a study read through an accessor of
    /// its own for computing again, keeping its series (null: the study's
    /// line ids are unmarked).
    void (*markStale)(OrvaChart&) = nullptr;
    /// The study's panel number (its number in the Indicators menu); -1: no panel.
    int panel = -1;
    /// The overlay's code (the id of its shown setting); -1: no overlay.
    int overlay = -1;
    /// The switch that shows the panel or overlay.
    StudySwitch shown;
    /// The Autopilot system of the study.
    StudySystem system;
};

class ChartStudyTable {
public:
    /// Every study of the chart.
    static std::span<const ChartStudy> Rows();
    /// The row of a study by name; null when there is none.
    static const ChartStudy* Find(std::string_view name);
    /// The row of a panel number, of an overlay code; null when there is none.
    static const ChartStudy* FindPanel(int panel);
    static const ChartStudy* FindOverlay(int overlay);
    /// The row of an Autopilot system as a main (or trend) system; null for a
    /// number without a study.
    static const ChartStudy* FindSystem(std::int32_t system, bool forTrend);
    /// The id whose invalidation clears the study: its first line, or for a
    /// study without lines the first id that clears it; -1 when none.
    static int InvalidationId(const ChartStudy& study);
    /// The study's shown switch; false (and no change) for a study without one.
    static bool IsShown(const OrvaChart& chart, const ChartStudy& study);
    static void SetShown(OrvaChart& chart, const ChartStudy& study, bool shown);
};

}  // namespace orva::chart
