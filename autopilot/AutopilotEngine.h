#pragma once
// The strategy back-test engine that every chart owns by value (its last
// member). This is the part the chart needs: construction, destruction and
// the results flag; the strategy, its text form and its runs are added on top.
#include <string>
#include <utility>

namespace orva::autopilot {

class AutopilotEngine {
public:
    /// Starts with no results (marked dirty, so the first request runs).
    AutopilotEngine() = default;
    AutopilotEngine(const AutopilotEngine&) = delete;
    AutopilotEngine& operator=(const AutopilotEngine&) = delete;
    ~AutopilotEngine() = default;

    /// Marks the results as needing recalculation (false) or as current (true).
    void MarkDirty(bool current) { dirty_ = !current; }
    bool IsDirty() const { return dirty_; }

    /// The strategy's elements as read from a book of the current format, kept
    /// and written back unchanged while the engine has no text form of its own
    /// (so opening and saving a book never drops a strategy).
    void KeepStrategyText(std::string text) { keptText_ = std::move(text); }
    const std::string& KeptStrategyText() const { return keptText_; }

private:
    bool dirty_ = true;
    std::string keptText_;
};

}  // namespace orva::autopilot
