#pragma once
// The studies of a chart, one row each: how the chart computes a study with
// its settings, where its values are kept, how a value is read and what an
// invalidation clears. The lines of each study (indicator id and element)
// come from the engine's id table (indicators/IndicatorIds.h); the chart's
// value lookup, its computed marks and its invalidation all read this table,
// so a study is added or changed in one row.
#include <span>
#include <string_view>

namespace orva::chart {

class OrvaChart;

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
};

class ChartStudyTable {
public:
    /// Every study of the chart.
    static std::span<const ChartStudy> Rows();
    /// The row of a study by name; null when there is none.
    static const ChartStudy* Find(std::string_view name);
};

}  // namespace orva::chart
