#pragma once
// Test helpers of the chart window: a book chart over a real chart of
// generated daily bars, drawn in distinct colours on white.
#include <memory>
#include <string>

#include "chart/ChartTestFixtures.h"
#include "chart/OrvaChart.h"
#include "document/BookChart.h"
#include "document/OrvaBookChart.h"
#include "platform/DrawSurface.h"

namespace orva::chartview::test {

using orva::platform::Color;
using orva::platform::MakeColor;

inline const Color kViewBackground = MakeColor(255, 255, 255);
inline const Color kViewDarkGrid = MakeColor(0, 0, 255);
inline const Color kViewLightGrid = MakeColor(200, 255, 200);
inline const Color kViewUp = MakeColor(0, 160, 0);
inline const Color kViewDown = MakeColor(220, 0, 0);
inline const Color kViewNoChange = MakeColor(0, 0, 0);

/// A book chart over a real chart of `bars` weekday bars, the last bar current:
/// open-high-low-close bars 6 pixels apart at 96 pixels per inch, a dark grid
/// line every 8 bars, no day lines or date columns. The chart operations are
/// the program's own (OrvaBookChart); only the texts, the block and the data
/// reload, which need the symbol database, are the test's.
class TestBookChart : public orva::document::BookChart {
public:
    explicit TestBookChart(int bars) : real_(std::make_unique<orva::chart::OrvaChart>()), chart_(real_.Chart()) {
        month_.AddWeekdayBars(bars);
        month_.BindTo(chart_);
        chart_.CURRENT_DATE = bars - 1;
        orva::chart::ChartSettings& s = chart_.settings;
        s.TICK_STYLE = 0;  // open-high-low-close bars
        s.GRID_VALUES[0] = 16;  // 6 pixels a bar at 96 pixels per inch
        s.GRID_BOLD_VALUES[0] = 8;
        s.THICK_TICKS = 0;
        s.COLOR_CHART_BKG = kViewBackground;
        s.SHOW_GRID_LIGHT = 1;
        s.GRID_PEN_LIGHT = orva::platform::LogPen{0, {1, 0}, kViewLightGrid};
        s.SHOW_GRID_DARK = 1;
        s.GRID_PEN_DARK = orva::platform::LogPen{0, {1, 0}, kViewDarkGrid};
        s.SHOW_DAY_WEEK = 0;
        s.SHOW_FND = s.SHOW_LTD = s.SHOW_OPEXP = 0;
        s.SHOW_SWTC = 0;
        s.TICK_CMP_FROM = 3;  // previous close
        s.TICK_PEN_UP = orva::platform::LogPen{0, {1, 0}, kViewUp};
        s.TICK_PEN_DN = orva::platform::LogPen{0, {1, 0}, kViewDown};
        s.TICK_PEN_NC = orva::platform::LogPen{0, {1, 0}, kViewNoChange};
        s.AUTOSCALE = 1;
        s.SHOW_BUYSELL = 0;  // no room for signal markers around the bars
        s.F9_TOGGLE = 0;     // no header line over the bars and the grid
        s.SHOW_CUSOR_PRICE = 0;
        s.SHOW_LAST_LINE = 0;
    }

    orva::chart::OrvaChart* GetOrvaChart() override { return &chart_; }
    orva::chart::OrvaChart& Chart() { return chart_; }
    /// The bars' records, for tests that shape the prices.
    std::vector<orva::marketdata::VDataRecInterval>& Records() { return month_.Records(); }
    bool IsValid() const override { return true; }
    const orva::marketdata::ContractKey& GetContractKey() const override { return chart_.contractKey; }
    std::wstring GetContractText() const override { return L"ZC2014Z"; }
    int GetChartType() const override { return chart_.TYPE; }
    std::string WriteBlock(int) const override { return "<ERROR>"; }
    void ReleaseData() override {}
    void ReloadData() override {}
    std::wstring GetSymbolRawNameText() const override { return L"ZC"; }
    std::wstring GetGroupText() const override { return L"GRAINS"; }
    std::wstring GetExchangeText() const override { return L"CBOT"; }
    int CompareTo(const BookChart&) const override { return 0; }

    // The program's own chart operations.
    void SetLoadedFromBook() override { real_.SetLoadedFromBook(); }
    void RequestViewRestore() override { real_.RequestViewRestore(); }
    int GetBarCount() const override { return real_.GetBarCount(); }
    int GetCurrentBar() const override { return real_.GetCurrentBar(); }
    void SetCurrentBar(int bar) override { real_.SetCurrentBar(bar); }
    bool IsStudyShown(int study) const override { return real_.IsStudyShown(study); }
    void SetStudyShown(int study, bool shown) override { real_.SetStudyShown(study, shown); }
    int GetSelectedStudy() const override { return real_.GetSelectedStudy(); }
    void SetSelectedStudy(int study) override { real_.SetSelectedStudy(study); }
    int NextShownStudy(int study) const override { return real_.NextShownStudy(study); }
    bool GetShowAll() const override { return real_.GetShowAll(); }
    void SetShowAll(bool all) override { real_.SetShowAll(all); }
    void PrepareOSV() override { real_.PrepareOSV(); }
    void PrepareSTRK() override { real_.PrepareSTRK(); }
    std::vector<orva::document::OptionStrikeChoice> GetOptionStrikes() const override {
        return real_.GetOptionStrikes();
    }
    std::wstring FormatPrice(double price) const override { return real_.FormatPrice(price); }
    void SetOsvStrike(const orva::document::OptionStrikeChoice& choice) override { real_.SetOsvStrike(choice); }
    int GetInstanceId() const override { return real_.GetInstanceId(); }
    bool IsOverlayShown(int code) const override { return real_.IsOverlayShown(code); }
    void SetOverlayShown(int code, bool shown) override { real_.SetOverlayShown(code, shown); }
    bool GetShowForce() const override { return real_.GetShowForce(); }
    void DeselectAllTools() override { real_.DeselectAllTools(); }
    void SetDataEdited(unsigned char edited) override { real_.SetDataEdited(edited); }
    bool IsNotYetPainted() const override { return real_.IsNotYetPainted(); }
    bool MarkAutopilotDirty(bool force) override { return real_.MarkAutopilotDirty(force); }
    void InvalidateIndicator(int id) override { real_.InvalidateIndicator(id); }
    int UncarriedTools() const override { return real_.UncarriedTools(); }
    int UncarriedStrategies() const override { return real_.UncarriedStrategies(); }
    void TakeToolsOf(BookChart& duplicate) override { real_.TakeToolsOf(duplicate); }

private:
    orva::chart::test::MonthFixture month_;  // outlives the chart, which reads its bars
    orva::document::OrvaBookChart real_;
    orva::chart::OrvaChart& chart_;
};

}  // namespace orva::chartview::test
