#pragma once
// The printed Autopilot results report: up to four sections (Settings,
// Stats, Graph, Trades) in the user's order, each with its title (and, in the
// preview, the arrows that move it), followed on every page by the
// hypothetical-performance disclaimer. One drawing routine on the drawing
// surface serves the preview, the printer (with page breaks) and the image
// export; a recording surface stands in for them in tests.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "autopilot/AutopilotResults.h"
#include "panel/AutopilotEquityGraph.h"
#include "platform/DrawSurface.h"

namespace orva::document {
class COrvaDoc;
}

namespace orva::panel {

enum ReportSection : int { kReportSettings = 0, kReportStats = 1, kReportGraph = 2, kReportTrades = 3 };
inline constexpr int kReportSectionCount = 4;

/// The report's fixed closing text, in capitals, three paragraphs (separated by an empty line).
const std::string& ReportDisclaimer();
const char* ReportSectionTitle(int section);

/// Which sections are printed, and their order (position of each section,
/// always a permutation of 0 to 3).
struct ReportChoice {
    std::array<bool, kReportSectionCount> on{true, true, true, true};
    std::array<int, kReportSectionCount> position{0, 1, 2, 3};
    /// The section at a position.
    int SectionAt(int position) const;
};
/// An arrow of a section: exchanges it with the nearest switched-on section
/// above (up) or below it; false when there is none.
bool MoveReportSection(ReportChoice& choice, int section, bool up);

/// An arrow drawn in the preview: its section, direction and hit rectangle.
struct ReportArrow {
    int section = 0;
    bool up = false;
    platform::Rect rect;
};

/// What the report shows of the current chart's Autopilot.
struct ReportData {
    std::function<double(int)> statistic;
    double initialBalance = 0.0;
    double fee = 0.0;
    std::wstring startDate;
    std::wstring description;  ///< the strategy's description with its indicator parts
    bool useStop = false, useLimit = false, remain = false, useCond = false, trend = false;
    std::wstring trendText;  ///< the trend chart and system, when the strategy trades with the trend
    std::vector<autopilot::AutopilotTrade> trades;
    std::function<std::wstring(double)> formatPrice;
    EquityGraphData graph;          ///< curve, title and system name
    EquityGraphLook graphLook;      ///< the chart's look of the graph (preview)
    platform::LogFont pageFont;     ///< the chart font of the report's text
};

/// The report's data of the current chart of `doc` (its back-test run first
/// when stale); nothing without a book or a current chart.
std::optional<ReportData> ReportDataOfBook(document::COrvaDoc* doc);

/// The Stats section's eight lines.
std::vector<std::string> ReportStatsLines(const ReportData& data);
/// The Settings section's lines, cut from the description by their markers.
std::vector<std::string> ReportSettingsLines(const ReportData& data);

/// Where the report goes: printing gives page breaks and new pages.
class ReportTarget {
public:
    virtual ~ReportTarget() = default;
    virtual platform::DrawSurface& Surface() = 0;
    virtual bool Printing() const = 0;
    /// Ends the page and starts the next (printing only).
    virtual void NextPage() {}
};

struct ReportGeometry {
    platform::Rect page;        ///< where the sections go
    platform::Rect disclaimer;  ///< the disclaimer's block under them
    int scale = 1;              ///< printer pixels per screen pixel
};

/// The disclaimer's block height for a width, measured in the surface.
int ReportDisclaimerHeight(platform::DrawSurface& dc, int width, const platform::LogFont& font);
/// The disclaimer font (6-point Arial).
platform::LogFont ReportDisclaimerFont();
/// The page font of the printer (9-point Arial).
platform::LogFont ReportPrinterPageFont();

/// Draws the switched-on sections in their order and the disclaimer under
/// them (on every page when printing). Returns the preview's arrows; the
/// number of pages is the target's business.
std::vector<ReportArrow> DrawResultsReport(ReportTarget& target, const ReportGeometry& geometry,
                                           const ReportChoice& choice, const ReportData* data);

}  // namespace orva::panel
