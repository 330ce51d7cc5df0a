#pragma once
// What the chart asks of the main window: selecting the option strike in the
// frame's strike list, recomputing the chart view's price-axis width after a
// chart's settings are loaded, and showing an error box. The UI installs an
// implementation at start-up; without one (tests, tools) every call is skipped.
#include <string>

namespace orva::chart {

class ChartHooks {
public:
    virtual ~ChartHooks() = default;
    /// Selects the first item of the main frame's strike list that begins with
    /// `prefix`; false when there is no strike list.
    virtual bool SelectStrikeItem(const std::wstring& prefix) = 0;
    /// The chart view recomputes the width of its price axis (the ruler font may have changed).
    virtual void RecalcAxisWidth() = 0;
    /// Shows an error box.
    virtual void ShowError(const std::wstring& text, const std::wstring& caption) = 0;
};

/// The installed hooks, or null.
ChartHooks* GetChartHooks();
/// Installs hooks (null removes them) and returns the previous ones; the caller keeps ownership.
ChartHooks* SetChartHooks(ChartHooks* hooks);

}  // namespace orva::chart
