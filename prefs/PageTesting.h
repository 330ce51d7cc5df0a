#pragma once
// Test helpers of the settings pages: page services over charts the test
// owns, recording every effect a page asks for.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chart/OrvaChart.h"
#include "document/OrvaChartBlock.h"
#include "platform/Registry.h"
#include "prefs/PageServices.h"
#include "settings/SettingTypes.h"
#include "tools/Tool.h"
#include "tools/ToolFactory.h"

namespace orva::prefs::test {

/// One effect a page asked for, as text: "invalidate 44", "autopilot",
/// "hint 4096", "beep", "axis".
/// Every stored setting of a chart, as the book file writes them, plus the
/// display settings the book does not store.
inline std::string ChartSnapshot(orva::chart::OrvaChart& chart) {
    const auto& s = chart.settings;
    return orva::document::WriteOrvaChartBlock(chart) + std::to_string(s.PRNT_BACKCLR) + "/" +
           std::to_string(s.FULL_LAST) + "/" + std::to_string(s.MONTH_LAST);
}

class RecordingPageServices : public PageServices {
public:
    /// The charts of the "book"; `current` indexes the target (-1: no chart).
    std::vector<orva::chart::OrvaChart*> charts;
    int current = 0;
    bool chartWindow = true;
    std::vector<std::string> calls;

    orva::chart::OrvaChart* TargetChart() override {
        return current >= 0 && current < static_cast<int>(charts.size()) ? charts[static_cast<std::size_t>(current)]
                                                                          : nullptr;
    }
    std::vector<orva::chart::OrvaChart*> BookCharts() override { return charts; }
    void Invalidate(orva::chart::OrvaChart& chart, int seriesId) override {
        chart.InvalidateIndicator(seriesId);
        calls.push_back("invalidate " + std::to_string(seriesId));
    }
    void MarkAutopilot(orva::chart::OrvaChart& chart) override {
        chart.autopilot.MarkDirty(false);
        calls.push_back("autopilot");
    }
    void Hint(int hint) override { calls.push_back("hint " + std::to_string(hint)); }
    void Beep() override { calls.push_back("beep"); }
    bool HasChartWindow() override { return chartWindow; }
    void RecalcAxisWidth() override { calls.push_back("axis"); }
    std::array<bool, 3> hiddenSteps{};
    bool HiddenSequenceStep(int step) override {
        return step >= 0 && step < 3 && hiddenSteps[static_cast<std::size_t>(step)];
    }
    void SetHiddenSequenceStep(int step, bool on) override {
        if (step >= 0 && step < 3) hiddenSteps[static_cast<std::size_t>(step)] = on;
    }

    /// The search progress told (done counts; -1 the end) and after how many reports the user cancels (-1 never).
    std::vector<std::int64_t> progress;
    int cancelAfter = -1;
    bool SearchProgress(std::int64_t done, std::int64_t) override {
        progress.push_back(done);
        return cancelAfter < 0 || static_cast<int>(progress.size()) < cancelAfter;
    }
    void Report(const std::wstring& text) override { calls.push_back("report " + std::string(text.begin(), text.end())); }

    /// The drawing state the tool pages look at (the tool being drawn, the type picked, its next look).
    ToolDrawingState drawing;
    ToolDrawingState DrawingState() override { return drawing; }

    std::string Calls() const {
        std::string out;
        for (const std::string& c : calls) out += (out.empty() ? "" : ", ") + c;
        return out;
    }
};

/// The fixture of the page tests: two charts of a "book" over a settings
/// store in memory, the first the pages' target, and services recording what
/// the pages ask for. A test adds its pages (over `services_`) and loads them.
class TwoChartPageTest : public ::testing::Test {
protected:
    TwoChartPageTest() { services_.charts = {&chart_, &other_}; }
    orva::platform::ScopedMemoryRegistry registry_;
    orva::chart::OrvaChart chart_;
    orva::chart::OrvaChart other_;
    RecordingPageServices services_;
};

/// The same book for the tool pages, with a look for the next tool to draw
/// and tools placed on its charts.
class ToolPageTest : public TwoChartPageTest {
protected:
    /// A tool of the type placed on the chart, selected or not.
    static orva::tools::Tool* Add(orva::chart::OrvaChart& chart, int type, bool selected) {
        orva::tools::Tool* tool = chart.AddTool(orva::tools::MakeTool(&chart, type));
        tool->SetSelected(selected);
        return tool;
    }
    orva::settings::ToolStyle template_;
};

}  // namespace orva::prefs::test
