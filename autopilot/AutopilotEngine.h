#pragma once
// The strategy back-test engine that every chart owns by value (its last
// member). This is the part the chart needs: construction, destruction and
// the results flag; the strategy, its text form and its runs are added on top.
namespace orvatools {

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

private:
    bool dirty_ = true;
};

}  // namespace orvatools
