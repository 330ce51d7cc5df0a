#pragma once
// What a settings page asks of the program: the chart it edits (the active
// book's current chart), the book's other charts, and the effects of a
// change (invalidate a series, mark the Autopilot, update the views, beep).
// BookPageServices is the program's: it works on the active book document;
// the frame installs what only a window can do (the beep, the Autopilot results bar, the price axis).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "document/ViewHints.h"
#include "prefs/ToolPageFrame.h"

namespace orva::chart {
class OrvaChart;
}
namespace orva::document {
class COrvaDoc;
}

namespace orva::prefs {

class PageServices {
public:
    virtual ~PageServices() = default;
    /// The current chart of the active book; null without a book or a chart.
    virtual orva::chart::OrvaChart* TargetChart() = 0;
    /// Every chart of the active book, in the book's order (the current one included).
    virtual std::vector<orva::chart::OrvaChart*> BookCharts() = 0;
    /// Drops the cached series of the group of that series id.
    virtual void Invalidate(orva::chart::OrvaChart& chart, int seriesId) = 0;
    /// Marks the chart's Autopilot results for recalculation (without forcing)
    /// and has the main window refresh its Autopilot results bar.
    virtual void MarkAutopilot(orva::chart::OrvaChart& chart) = 0;
    /// Sends a view-update hint to the active book's views.
    virtual void Hint(int hint) = 0;
    /// The information beep of a corrected entry.
    virtual void Beep() = 0;
    /// Whether the main window shows a chart window (the ruler font's handlers
    /// change nothing without one).
    virtual bool HasChartWindow() = 0;
    /// The chart window measures its price axis again (a ruler font changed).
    virtual void RecalcAxisWidth() = 0;
    /// Where the user is in drawing (the tool pages' targets).
    virtual ToolDrawingState DrawingState() = 0;
    /// The active book's hidden-sequence steps (0, 1, 2); false and nothing without a book.
    virtual bool HiddenSequenceStep(int step) = 0;
    virtual void SetHiddenSequenceStep(int step, bool on) = 0;
    /// A long search tells how many of its trials are done (-1 once it has
    /// ended); false when the user cancels it.
    virtual bool SearchProgress(std::int64_t done, std::int64_t total) = 0;
    /// Tells the user why something asked for could not be done.
    virtual void Report(const std::wstring& text) = 0;
};

/// The program's services, over the active book document.
class BookPageServices : public PageServices {
public:
    /// What the windows provide; an empty function does nothing (the axis
    /// width then counts as without a chart window).
    struct FrameHooks {
        std::function<void()> beep;
        std::function<void()> refreshAutopilot;  ///< "QVNPRO_REFRESH_AP" to the main window
        std::function<bool()> hasChartWindow;
        std::function<void()> recalcAxisWidth;
        std::function<bool(std::int64_t done, std::int64_t total)> searchProgress;  ///< shows a search's progress
        std::function<ToolDrawingState()> drawingState;  ///< the tool being drawn, the type picked, the template
    };
    BookPageServices() = default;
    explicit BookPageServices(FrameHooks hooks) : hooks_(std::move(hooks)) {}
    void SetFrameHooks(FrameHooks hooks) { hooks_ = std::move(hooks); }

    orva::chart::OrvaChart* TargetChart() override;
    std::vector<orva::chart::OrvaChart*> BookCharts() override;
    void Invalidate(orva::chart::OrvaChart& chart, int seriesId) override;
    void MarkAutopilot(orva::chart::OrvaChart& chart) override;
    void Hint(int hint) override;
    void Beep() override;
    bool HasChartWindow() override;
    void RecalcAxisWidth() override;
    ToolDrawingState DrawingState() override;
    bool HiddenSequenceStep(int step) override;
    void SetHiddenSequenceStep(int step, bool on) override;
    bool SearchProgress(std::int64_t done, std::int64_t total) override;
    void Report(const std::wstring& text) override;

private:
    FrameHooks hooks_;
};

/// Where the user is in drawing on a book: the tool being placed with the
/// mouse (the book's pending tool, which the chart window places), the tool
/// type picked (-1 for none) and, while the look the book keeps for the next
/// tool belongs to that type, that look. Nothing without a book.
ToolDrawingState DocumentDrawingState(orva::document::COrvaDoc* doc);

/// The program's one instance (the pages and hosts of the Preferences tab share it).
BookPageServices& ProgramPageServices();

}  // namespace orva::prefs
