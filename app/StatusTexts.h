#pragma once
// The texts the main frame shows about the current chart: the seven panes of
// its status bar (the date, open, high, low and close of one bar, the study
// value there and the price under the mouse), the study value text that the
// status bar and the current price bar share, and the current price bar's
// headers and its "Last" and "Cursor" rows. The frame hands in where the
// mouse is; everything else comes from the chart.
#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace orva::chart {
class OrvaChart;
}  // namespace orva::chart

namespace orva::app {

/// The status bar's panes after the message pane, in order.
struct StatusPane {
    int id;
    const char* sizingText;  ///< the pane is as wide as this text in the bar's font
};
namespace status_pane {
inline constexpr int kDate = 32866;
inline constexpr int kOpen = 32871;
inline constexpr int kHigh = 32867;
inline constexpr int kLow = 32870;
inline constexpr int kClose = 32865;
inline constexpr int kStudy = 32868;
inline constexpr int kPrice = 32872;
}  // namespace status_pane
std::span<const StatusPane> StatusPanes();

/// The bar the panes describe: the one under the mouse while the mouse is
/// over the chart window and left of the current bar (bar 0 when the bar
/// under the mouse is negative), else the current bar.
struct StatusBarPick {
    int bar = 0;
    bool fromCursor = false;
    bool operator==(const StatusBarPick&) const = default;
};
StatusBarPick PickStatusBar(bool mouseOverChart, int barUnderMouse, int currentBar);

/// The six bar panes, in the order of StatusPanes() without the price pane.
struct StatusPaneTexts {
    std::wstring date, open, high, low, close, study;
    bool operator==(const StatusPaneTexts&) const = default;
};
/// The bar panes for a chart and a picked bar; all empty without a chart.
StatusPaneTexts FormatStatusPanes(orva::chart::OrvaChart* chart, StatusBarPick pick);
/// The price pane: "P: " and the price in the chart's price format.
std::wstring FormatPricePane(const orva::chart::OrvaChart& chart, double price);

/// What the study value text reads of a chart at one bar.
struct StudyReadings {
    std::function<double(int id)> value;  ///< the indicator value of an id at the bar
    bool showAsDx = false;                ///< the DMI panel shows its DX line
    int macdType = 0;                     ///< 0 the standard MACD
    bool invertWpr = false;               ///< %R is shown inverted
    bool statusVoi = false;               ///< the status bar shows open interest, not volume
    double volume = 0, openInterest = 0;
    std::optional<int> cotFigure;         ///< the COT figure of the bar; none when no report is that late
    bool hasOptions = false;              ///< the chart has options data
    bool strikeFound = false;             ///< the chosen strike is in the options data
    double optionPrice = 0;               ///< the option's price at the bar
    double optionTheoretical = 0;         ///< its theoretical price
    bool optionEstimated = false;         ///< the price is not a market quote
};
/// The selected study's value as text, its label in front unless `valueOnly`.
std::wstring FormatStudyValue(int study, const StudyReadings& readings, bool valueOnly);
/// The same read from a chart at a bar (0 or more); empty without a chart.
std::wstring FormatStudyValue(orva::chart::OrvaChart* chart, int bar, bool valueOnly);
/// What FormatStudyValue reads of the chart at the bar.
StudyReadings ReadStudy(orva::chart::OrvaChart& chart, int bar);

/// The current price bar's texts. Columns: price, date, open, high, low,
/// close, indicator.
struct PriceBarTexts {
    /// Headers of the open, high, low, close and indicator columns.
    std::array<std::wstring, 5> headers;
    std::array<std::wstring, 7> last;    ///< the current bar
    std::array<std::wstring, 7> cursor;  ///< the bar under the mouse
};
/// The bar's texts for a chart (null: the plain headers and empty values);
/// `cursorBar` the bar under the mouse (negative counts as 0), `cursorPrice`
/// the price there.
PriceBarTexts FormatPriceBar(orva::chart::OrvaChart* chart, int cursorBar, float cursorPrice);
/// The indicator column's header: the short name of the chart's selected study.
std::wstring StudyShortName(const orva::chart::OrvaChart& chart);

}  // namespace orva::app
