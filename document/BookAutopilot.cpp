#include "document/BookAutopilot.h"

#include <memory>
#include <optional>
#include <vector>

#include "autopilot/AutopilotChart.h"
#include "autopilot/AutopilotSimulation.h"
#include "chart/OrvaChart.h"
#include "chart/OrvaChartAutopilot.h"
#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"
#include "platform/Prompt.h"
#include "trading/AccountAutopilotOrders.h"

namespace orva::document {

// The two helpers of a run's context are in this namespace, not an unnamed
// one: the context's Impl holds them, and a class with linkage whose members
// are of an unnamed namespace's types could not be one class in two units
// (gcc says so where this file is compiled in a batch with others).

/// The book as a run sees it: the current chart's view, and a view of any
/// other chart made when the run first asks for it by its instance id.
class BookAutopilotCharts : public autopilot::AutopilotBook {
public:
    BookAutopilotCharts(COrvaDoc& doc, const chart::OrvaChartAutopilot& current,
                        const autopilot::AutopilotStrategy& strategy)
        : doc_(doc), current_(current), strategy_(strategy) {}

    const autopilot::AutopilotChart* FindChartById(std::int32_t id) const override {
        for (const auto& [chartId, view] : views_)
            if (chartId == id) return view.get();
        for (BookChart* c : doc_.Charts()) {
            if (c->GetInstanceId() != id) continue;
            if (c == doc_.GetCurrentChart()) return &current_;
            chart::OrvaChart* chart = ChartObjectOf(c);
            if (chart == nullptr) return nullptr;
            views_.emplace_back(id, std::make_unique<chart::OrvaChartAutopilot>(*chart, strategy_));
            return views_.back().second.get();
        }
        return nullptr;
    }

private:
    COrvaDoc& doc_;
    const chart::OrvaChartAutopilot& current_;
    const autopilot::AutopilotStrategy& strategy_;
    mutable std::vector<std::pair<std::int32_t, std::unique_ptr<chart::OrvaChartAutopilot>>> views_;
};

/// What a run reports goes to the program's message box.
class BookAutopilotNotifier : public autopilot::AutopilotNotifier {
public:
    void Report(const std::wstring& text, const std::wstring& caption) override {
        platform::ShowMessageBox(text, caption, platform::kMbOk, platform::PromptOwner::MainWindow);
    }
};

struct BookAutopilotContext::Impl {
    Impl(COrvaDoc& doc, chart::OrvaChart& chart, bool withOrders)
        : view(chart, chart.autopilot.strategy), book(doc, view, chart.autopilot.strategy) {
        context.chart = &view;
        context.book = &book;
        context.notifier = &notifier;
        if (withOrders) {
            orders.emplace(doc.GetAccount());
            context.orders = &*orders;
        }
    }
    const chart::OrvaChartAutopilot view;
    BookAutopilotCharts book;
    BookAutopilotNotifier notifier;
    std::optional<trading::AccountAutopilotOrders> orders;
    autopilot::AutopilotRunContext context;
};

BookAutopilotContext::BookAutopilotContext(COrvaDoc& doc, chart::OrvaChart& chart, bool withOrders)
    : impl_(std::make_unique<Impl>(doc, chart, withOrders)) {}
BookAutopilotContext::~BookAutopilotContext() = default;
const autopilot::AutopilotRunContext& BookAutopilotContext::Get() const { return impl_->context; }
const autopilot::AutopilotBook* BookAutopilotContext::Book() const { return &impl_->book; }

BookAutopilot::BookAutopilot(COrvaDoc* doc) : doc_(doc) {
    if (doc_ != nullptr) chart_ = ChartObjectOf(doc_->GetCurrentChart());
}

BookAutopilot::~BookAutopilot() = default;

autopilot::AutopilotEngine* BookAutopilot::Engine() const { return chart_ != nullptr ? &chart_->autopilot : nullptr; }

namespace {
int gBookAutopilotHolds = 0;  // the user-interface thread's nested holds
}  // namespace

BookAutopilot::HoldRuns::HoldRuns() { ++gBookAutopilotHolds; }
BookAutopilot::HoldRuns::~HoldRuns() { --gBookAutopilotHolds; }
bool BookAutopilot::RunsHeld() { return gBookAutopilotHolds > 0; }

bool BookAutopilot::EnsureCalculated() {
    if (chart_ == nullptr) return false;
    autopilot::AutopilotEngine& engine = chart_->autopilot;
    if (engine.IsCalculated() || RunsHeld()) return true;
    const BookAutopilotContext context(*doc_, *chart_, true);
    engine.Run(false, context.Get());
    return true;
}

double BookAutopilot::Statistic(int index) {
    if (!EnsureCalculated()) return 0.0;
    return chart_->autopilot.StoredStatistic(index);
}

BookAutopilot::TicValue BookAutopilot::TicOf(const chart::OrvaChart& chart) {
    TicValue tic;
    tic.pointValue = chart.GetPointValue();
    // A tick size stored as -n is the fraction 1/n.
    const float code = chart.GetTickSize();
    tic.tickSize = code == 0.0f ? 0.0f : static_cast<float>(autopilot::TickFromCode(code));
    return tic;
}

float BookAutopilot::PointValue() const { return chart_ != nullptr ? TicOf(*chart_).pointValue : 0.0f; }
float BookAutopilot::TickSize() const { return chart_ != nullptr ? TicOf(*chart_).tickSize : 0.0f; }

bool BookAutopilot::MarkDirty(bool force) { return doc_ != nullptr && chart_ != nullptr && doc_->MarkAutopilotDirty(force); }

}  // namespace orva::document
