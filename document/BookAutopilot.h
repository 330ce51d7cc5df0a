#pragma once
// The Autopilot of a book's current chart as the Autopilot windows reach it:
// the chart's engine, and a full back-test over the chart with the book
// around it (trend charts found by their instance id), the account's order
// markers for "Show Orders" and the program's message box for what the run
// reports. The back-test runs only when the engine's results are stale, so a
// repaint that reads many statistics runs it at most once.
#include <cstdint>
#include <memory>

#include "autopilot/AutopilotEngine.h"

namespace orva::autopilot {
class AutopilotBook;
struct AutopilotRunContext;
}
namespace orva::chart {
class OrvaChart;
}

namespace orva::document {

class COrvaDoc;

/// Everything a back-test of a book's chart reads: the chart's view with the
/// studies of its strategy computed, the book around it (trend charts found
/// by id, their views made when first asked for), the program's message box
/// and, when asked, the account's order markers.
class BookAutopilotContext {
public:
    BookAutopilotContext(COrvaDoc& doc, chart::OrvaChart& chart, bool withOrders);
    ~BookAutopilotContext();
    BookAutopilotContext(const BookAutopilotContext&) = delete;
    BookAutopilotContext& operator=(const BookAutopilotContext&) = delete;

    const autopilot::AutopilotRunContext& Get() const;
    const autopilot::AutopilotBook* Book() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

class BookAutopilot {
public:
    /// The current chart of `doc`; a null book or a book without a current
    /// chart gives nothing (every answer below is then empty or 0).
    explicit BookAutopilot(COrvaDoc* doc);
    ~BookAutopilot();
    BookAutopilot(const BookAutopilot&) = delete;
    BookAutopilot& operator=(const BookAutopilot&) = delete;

    COrvaDoc* Doc() const { return doc_; }
    chart::OrvaChart* Chart() const { return chart_; }
    autopilot::AutopilotEngine* Engine() const;

    /// Runs the back-test when the results are stale; false without a chart.
    /// While back-tests are held, the results stay as they are.
    bool EnsureCalculated();
    /// Holds every back-test of the windows while a parameter search scores
    /// its trials (the windows keep painting the last results meanwhile).
    class HoldRuns {
    public:
        HoldRuns();
        ~HoldRuns();
        HoldRuns(const HoldRuns&) = delete;
        HoldRuns& operator=(const HoldRuns&) = delete;
    };
    static bool RunsHeld();
    /// Statistic `index` of the results (running them first when stale).
    double Statistic(int index);
    /// The point value and tick size of the chart (single precision, as the
    /// results are shown; a tick size stored as -n is 1/n); 0 without a chart.
    float PointValue() const;
    float TickSize() const;
    /// A chart's point value and tick size as above.
    struct TicValue {
        float pointValue = 0.0f;
        float tickSize = 0.0f;
    };
    static TicValue TicOf(const chart::OrvaChart& chart);

    /// Marks the results stale (`force` as AutopilotEngine::MarkDirty) and,
    /// when they were marked, has the account make the chart's order markers
    /// anew. False without a chart or when nothing was marked.
    bool MarkDirty(bool force);

private:
    COrvaDoc* doc_ = nullptr;
    chart::OrvaChart* chart_ = nullptr;
};

}  // namespace orva::document
