#pragma once
// The chart block of a book file: "<CHART>\r\n" .. "</AP>\r\n</CHART>\r\n".
// The header (instance id, type, contract, long-term start, comment, notes,
// view state), the settings stretch of ChartBlockSettings.h, the drawing
// tools and the Autopilot block. What the block needs of the chart beyond its
// settings (contract data, tools, Autopilot) goes through ChartBlockPeer.
#include <cstdint>
#include <string>
#include <vector>

#include "document/ChartBlockRecords.h"
#include "document/ChartBlockSettings.h"
#include "marketdata/VDate.h"

namespace orva::document {

/// Format version of books written now.
inline constexpr int kChartBlockVersion = 22;
/// The first format version whose Autopilot elements the reader takes; from
/// it on their form is the current one.
inline constexpr int kFirstAutopilotVersion = 12;

/// What reading a block could not carry into the chart, so that saving the
/// book would lose it: drawing tools whose text could not be read (or not in
/// the current form) and Autopilot strategies of a form that is not read.
struct ChartBlockLosses {
    int tools = 0;
    int strategies = 0;
    bool Any() const { return tools > 0 || strategies > 0; }
};

/// True when the block names a chart type (1 to 5) and a contract line of
/// that type (with its "<LT_START>" for long-term charts): only such a block
/// can become a chart. Cheap; nothing is looked up.
bool HasUsableChartHead(const std::string& text);

/// The contract line's fields (leg 2 only for spreads).
struct ChartBlockContract {
    std::int32_t symbolId = 0;
    std::int32_t year = 0;
    char letter = ' ';
    std::int32_t longTermFrom = 0;
    std::int32_t longTermLength = 0;
    std::int32_t longTermSkip = 0;
    orva::marketdata::VDate longTermStart;
    std::int32_t firstLegCount = 0;
    std::int32_t secondSymbolId = 0;
    std::int32_t secondYear = 0;
    char secondLetter = ' ';
    std::int32_t secondLegCount = 0;
};

/// The chart's own header and view members.
struct ChartBlockHead {
    std::int32_t instanceId = 0;
    std::int32_t type = 1;
    std::wstring notes;
    std::int32_t currentDate = 0;
    std::int32_t drawStart = 0;
    float drawHigh = 0.0f;
    std::int32_t currentIndicator = 29;
    bool isValid = true;
    bool keepDrawStart = false;
};

/// What the block asks of the chart that it does not hold itself.
class ChartBlockPeer {
public:
    virtual ~ChartBlockPeer() = default;
    // Writing.
    /// Fills the contract line of chart type `type`; false when the chart
    /// has no contract month (or, for a spread, its legs cannot be had).
    virtual bool DescribeContract(int type, ChartBlockContract& contract) const = 0;
    /// The symbol's short code and the contract month's name.
    virtual std::string CommentText() const = 0;
    /// The tools' texts in list order, order markers left out, each asked
    /// with version 22 and "<GET>" ("<ERROR>" answers are dropped by the writer).
    virtual std::vector<std::string> ToolTexts() const = 0;
    /// The Autopilot elements for the writer's version and request.
    virtual std::string AutopilotText(int version, const std::string& request) = 0;
    // Reading.
    /// Continues the process-wide instance counter after a loaded id.
    virtual void ContinueInstanceIds(int loadedId) = 0;
    /// Loads the contract of the header; false (or an exception) fails the block.
    virtual bool LoadContract(int type, const ChartBlockContract& contract) = 0;
    virtual int BarCount() const = 0;
    /// The high of bar 0 (0 without bars).
    virtual float FirstBarHigh() const = 0;
    /// Switches off what the chart type cannot show.
    virtual void ApplyChartTypeLimits() = 0;
    /// Creates a tool of the kind and reads its element text; the tool's
    /// answer ("<ERROR>": the tool is dropped). Unknown kinds create nothing
    /// and answer "".
    virtual std::string ReadTool(int kind, const std::string& text, int version) = 0;
    /// A tool element that begins but never ends: no tool is made of it.
    virtual void CountUnreadableTool() = 0;
    /// Hands the "<AP>" value to the Autopilot reader; its answer.
    virtual std::string ReadAutopilot(const std::string& text, int version) = 0;
};

/// The header up to the view state; "<ERROR>" (nothing else) when the type
/// is not 1 to 5 or the contract cannot be described.
std::string WriteChartBlockHead(const ChartBlockHead& head, const ChartBlockPeer& peer, bool& ok);
/// Tools and Autopilot, then the block's end.
std::string WriteChartBlockTail(ChartBlockPeer& peer, int version, const std::string& request);

/// Reads the header; false when the block fails (head.isValid is then false).
bool ReadChartBlockHead(ChartBlockHead& head, ChartBlockPeer& peer, const std::string& text, int& cursor);
/// Reads tools and Autopilot after the settings; the last embedded reader's answer.
std::string ReadChartBlockTail(ChartBlockHead& head, ChartBlockPeer& peer, const std::string& text, int& cursor,
                               int version);

/// The whole block of a chart.
template <class S>
std::string WriteChartBlock(const ChartBlockHead& head, const S& settings, const ChartBlockRecords& records,
                            ChartBlockPeer& peer, int version = kChartBlockVersion,
                            const std::string& request = "<GET>") {
    bool ok = false;
    std::string out = WriteChartBlockHead(head, peer, ok);
    if (!ok) return out;
    out.reserve(64 * 1024);
    WriteChartSettings(settings, records, out);
    out += WriteChartBlockTail(peer, version, request);
    return out;
}

/// Reads a block (the text from "<CHART>" up to the next "</CHART>") into a
/// chart that holds its user defaults. "<ERROR>" when the header fails;
/// otherwise the last embedded reader's answer.
template <class S>
std::string ReadChartBlock(ChartBlockHead& head, S& settings, const ChartBlockRecords& records,
                           ChartBlockPeer& peer, const std::string& text, int version) {
    int cursor = 0;
    if (!ReadChartBlockHead(head, peer, text, cursor)) return orva::settings::kTagError;
    ReadChartSettings(settings, records, text, cursor, version);
    return ReadChartBlockTail(head, peer, text, cursor, version);
}

}  // namespace orva::document
