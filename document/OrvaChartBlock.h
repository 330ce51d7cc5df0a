#pragma once
// Connects a chart to the chart block of a book file: the block peer over an
// OrvaChart (contract line and contract loading, comment, bars, chart-type
// limits, instance counter, tools and Autopilot) and the two entry points of
// the book document, building a chart from its block text and writing a
// chart's block text.
#include <functional>
#include <memory>
#include <string>

#include "chart/OrvaChart.h"
#include "document/ChartBlock.h"

namespace orva::document {

/// Creates the drawing tool of a kind for a chart (null: the kind is not made).
using ChartToolFactory = std::function<std::unique_ptr<orva::tools::Tool>(orva::chart::OrvaChart* chart, int kind)>;

/// The chart block's peer over one chart.
class OrvaChartBlock final : public ChartBlockPeer {
public:
    explicit OrvaChartBlock(orva::chart::OrvaChart& chart, ChartToolFactory toolFactory = {})
        : chart_(chart), toolFactory_(std::move(toolFactory)) {}

    bool DescribeContract(int type, ChartBlockContract& contract) const override;
    std::string CommentText() const override;
    std::vector<std::string> ToolTexts() const override;
    std::string AutopilotText(int version, const std::string& request) override;
    void ContinueInstanceIds(int loadedId) override;
    bool LoadContract(int type, const ChartBlockContract& contract) override;
    int BarCount() const override;
    float FirstBarHigh() const override;
    void ApplyChartTypeLimits() override;
    std::string ReadTool(int kind, const std::string& text, int version) override;
    void CountUnreadableTool() override { ++losses_.tools; }
    std::string ReadAutopilot(const std::string& text, int version) override;

    /// What the reader could not carry so far.
    const ChartBlockLosses& Losses() const { return losses_; }

    /// The nine settings records of the chart by their block slots.
    static ChartBlockRecords Records(orva::chart::OrvaChart& chart);
    /// The chart's header and view members.
    static ChartBlockHead Head(const orva::chart::OrvaChart& chart);

private:
    orva::chart::OrvaChart& chart_;
    ChartToolFactory toolFactory_;
    ChartBlockLosses losses_;
};

/// The chart's block ("<CHART>\r\n" .. "</AP>\r\n</CHART>\r\n"), or "<ERROR>"
/// when the chart has no data or its contract cannot be written.
std::string WriteOrvaChartBlock(orva::chart::OrvaChart& chart, int version = kChartBlockVersion,
                                const std::string& request = "<GET>");

/// Reads a block into a chart that holds its user defaults; the reader's
/// answer ("<ERROR>" when the header fails, and the chart is then not valid).
/// What could not be carried goes to `losses` when given.
std::string ReadOrvaChartBlock(orva::chart::OrvaChart& chart, const std::string& text, int version,
                               const ChartToolFactory& toolFactory = {}, ChartBlockLosses* losses = nullptr);

/// A new chart built from block text and the book's format version: the
/// user defaults first, then the block. `isValid` is false when the header
/// failed (the book keeps only valid charts).
/// With `defaults` the chart's user defaults are copied from that chart
/// instead of read from the settings store.
std::unique_ptr<orva::chart::OrvaChart> BuildChartFromBlock(const std::string& text, int version,
                                                          const ChartToolFactory& toolFactory = {},
                                                          ChartBlockLosses* losses = nullptr,
                                                          const orva::chart::OrvaChart* defaults = nullptr);

}  // namespace orva::document
