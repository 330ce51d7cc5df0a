/*
 * Carries an OrvaChart to and from its text block in a book file. Writing takes a snapshot of the
 * header members, points the block writer at the chart's settings records and lets it call back
 * into the peer for the contract, comment, tools and strategy. Reading runs the other way: the
 * peer loads the contract and adds tools straight to the chart, while the header members travel in
 * a copy that is stored back only if the header was good. Tools and strategies that could not be
 * carried are counted in the peer and handed out after reading.
 */
#include "document/OrvaChartBlock.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <string_view>

#include "marketdata/ContractKey.h"
#include "marketdata/VSymbol.h"
#include "marketdata/VSymbolDatabase.h"
#include "settings/TaggedText.h"
#include "tools/Tool.h"

namespace orva::document {

namespace {

using orva::chart::OrvaChart;
namespace chart_type = orva::chart::chart_type;

/// Splits a contract code "2014Z" into its year and month letter; false when
/// the code does not start with a year followed by a letter.
bool SplitContractCode(std::string_view code, std::int32_t& year, char& letter) {
    // Taking at most nine digits keeps the year at or below 999999999, so the narrowing to 32 bits
    // loses nothing. For "2014Z" the loop stops at index 4 with y = 2014, and the character there
    // becomes the letter.
    std::size_t i = 0;
    std::int64_t y = 0;
    while (i < code.size() && std::isdigit(static_cast<unsigned char>(code[i])) != 0 && i < 9) {
        y = y * 10 + (code[i] - '0');
        ++i;
    }
    // "Z" (no digits) and "2014" (nothing after them) both fail here, before either output is
    // written.
    if (i == 0 || i >= code.size()) return false;
    year = static_cast<std::int32_t>(y);
    letter = code[i];
    return true;
}

/// The code text of one contract month: the year followed by the letter.
std::string ContractCode(std::int32_t year, char letter) { return std::to_string(year) + letter; }

/// Tool kinds that are order markers and never go into the block.
bool IsOrderMarker(int kind) { return kind == 28 || kind == 32 || kind == 36; }

}  // namespace

bool OrvaChartBlock::DescribeContract(int type, ChartBlockContract& c) const {
    if (!chart_.HasData()) return false;
    const orva::marketdata::ContractKey& key = chart_.contractKey;
    const std::string& code = key.GetContractCode();
    c.symbolId = key.GetSymbolId();
    switch (type) {
        case chart_type::kContractDaily:
            return SplitContractCode(code, c.year, c.letter);
        case chart_type::kLongTermDaily:
        case chart_type::kLongTermWeekly:
        case chart_type::kLongTermMonthly: {
            // "$LD" or, following one contract month, "$ZLD".
            const std::size_t dollar = code.find('$');
            // The text from the dollar sign on has three characters for "$LD" and four for "$ZLD",
            // so its length alone tells whether a month letter follows the sign. A blank stands
            // for no letter.
            if (dollar == std::string::npos) return false;
            const std::string_view lt = std::string_view(code).substr(dollar);
            c.letter = lt.size() == 4 ? lt[1] : ' ';
            c.year = chart_.futuresMonth->GetYear();
            c.longTermFrom = chart_.longTermFrom;
            c.longTermLength = chart_.longTermLength;
            c.longTermSkip = chart_.longTermSkip;
            c.longTermStart = chart_.LT_START;
            return true;
        }
        case chart_type::kSpread:
            if (!key.IsSpread()) return false;
            c.firstLegCount = chart_.firstLegCount;
            c.secondLegCount = chart_.secondLegCount;
            c.secondSymbolId = key.GetSecondSymbolId();
            // The second leg is split only when the first succeeded, so after a failure the second
            // year and letter may be unset.
            return SplitContractCode(code, c.year, c.letter) &&
                   SplitContractCode(key.GetSecondContractCode(), c.secondYear, c.secondLetter);
        default:
            return false;
    }
}

std::string OrvaChartBlock::CommentText() const {
    if (!chart_.HasData()) return {};
    const orva::marketdata::VSymbol* symbol = chart_.GetSymbol();
    return (symbol != nullptr ? symbol->GetCode() : std::string()) + chart_.futuresMonth->GetName();
}

std::vector<std::string> OrvaChartBlock::ToolTexts() const {
    std::vector<std::string> texts;
    for (const auto& tool : chart_.GetTools()) {
        // Skipping by kind affects the written text only; the markers stay in the chart. The other
        // tools keep their list order, which ReadTool restores on loading.
        if (IsOrderMarker(tool->GetKind())) continue;
        texts.push_back(tool->GetSetText("<GET>", kChartBlockVersion));
    }
    return texts;
}

std::string OrvaChartBlock::AutopilotText(int version, const std::string& request) {
    return chart_.autopilot.SerializeTags(version, request);
}

void OrvaChartBlock::ContinueInstanceIds(int loadedId) {
    // The id goes directly into the chart. ReadOrvaChartBlock does not copy the header's id back,
    // so nothing there overwrites this one.
    chart_.CHART_INSTANCE_ID = orva::chart::NextChartInstanceId(loadedId);
}

bool OrvaChartBlock::LoadContract(int type, const ChartBlockContract& c) {
    orva::marketdata::VSymbolDatabase& database = orva::marketdata::TheSymbolDatabase();
    database.GetSymbol(c.symbolId);  // throws for an id the database does not hold
    orva::marketdata::ContractKey key;
    switch (type) {
        case chart_type::kContractDaily:
            key = orva::marketdata::ContractKey(c.symbolId, ContractCode(c.year, c.letter));
            break;
        case chart_type::kLongTermDaily:
        case chart_type::kLongTermWeekly:
        case chart_type::kLongTermMonthly: {
            std::string code = "$";
            // Mirrors DescribeContract: a weekly chart with letter Z gives "$ZLW" when
            // longTermFrom is not 0, and "$LW" when it is 0, where the letter is ignored.
            if (c.longTermFrom != 0) code += c.letter;
            code += type == chart_type::kLongTermDaily ? "LD" : (type == chart_type::kLongTermWeekly ? "LW" : "LM");
            chart_.longTermFrom = c.longTermFrom;
            chart_.longTermLength = c.longTermLength;
            chart_.longTermSkip = c.longTermSkip;
            chart_.LT_START = c.longTermStart;
            key = orva::marketdata::ContractKey(c.symbolId, code);
            break;
        }
        case chart_type::kSpread:
            // Looked up only for the exception, as with the first symbol, so a spread with an
            // unknown second leg stops before any data is loaded.
            database.GetSymbol(c.secondSymbolId);
            key = orva::marketdata::ContractKey(c.firstLegCount, c.symbolId, ContractCode(c.year, c.letter),
                                                c.secondLegCount, c.secondSymbolId,
                                                ContractCode(c.secondYear, c.secondLetter));
            break;
        default:
            return false;
    }
    if (!chart_.LoadContractData(key)) return false;
    // Selects the last bar: 250 bars give 249, and an empty chart gives 0 instead of -1. After a
    // good header, ReadOrvaChartBlock stores the header's current date over this.
    chart_.CURRENT_DATE = std::max(0, chart_.GetBarCount() - 1);
    return true;
}

int OrvaChartBlock::BarCount() const { return chart_.GetBarCount(); }

float OrvaChartBlock::FirstBarHigh() const { return chart_.GetBarCount() > 0 ? chart_.GetHigh(0) : 0.0f; }

void OrvaChartBlock::ApplyChartTypeLimits() { chart_.ApplyChartTypeLimits(); }

std::string OrvaChartBlock::ReadTool(int kind, const std::string& text, int version) {
    // Having no factory, or a factory that does not make this kind, gives an empty answer and is
    // not counted as a loss.
    if (!toolFactory_) return {};
    std::unique_ptr<orva::tools::Tool> tool = toolFactory_(&chart_, kind);
    if (tool == nullptr) return {};
    // The tool reads its text before it joins the chart, so one that fails is destroyed on return
    // and never appears in the tool list.
    std::string answer = tool->GetSetText(text, version);
    if (answer == orva::settings::kTagError) {
        ++losses_.tools;  // a tool that cannot read its text is dropped, and saving would lose it
        return answer;
    }
    chart_.SendToolToBack(chart_.AddTool(std::move(tool)));  // the list keeps the order of the text
    return answer;
}

std::string OrvaChartBlock::ReadAutopilot(const std::string& text, int version) {
    // Books before version 12 hold their strategy in another form: it is not
    // read, and saving writes the chart's own strategy in its place.
    if (version < kFirstAutopilotVersion && text.find("<AP_") != std::string::npos) ++losses_.strategies;
    // The same call reads and writes: "<GET>" asks for the text, other text is taken in. Old
    // strategy text is still passed on with its version, and counts as one loss per block however
    // many tags it has.
    return chart_.autopilot.SerializeTags(version, text);
}

ChartBlockRecords OrvaChartBlock::Records(OrvaChart& chart) {
    ChartBlockRecords records;
    // Slots count from 1, matching the numbers that OrvaChart::Record takes. The entries point
    // into the chart, so what the reader stores through them needs no copying back, and they must
    // not outlive the chart.
    for (int slot = 1; slot <= 9; ++slot) records.slots[slot] = chart.Record(slot);
    records.fastStochastic = &chart.prefsFSTO;
    records.slowStochastic = &chart.prefsSSTO;
    return records;
}

ChartBlockHead OrvaChartBlock::Head(const OrvaChart& chart) {
    ChartBlockHead head;
    head.instanceId = chart.CHART_INSTANCE_ID;
    head.type = chart.TYPE;
    head.notes = chart.NOTES;
    head.currentDate = chart.CURRENT_DATE;
    head.drawStart = chart.DRAW_START;
    head.drawHigh = chart.DRAW_HIGH;
    head.currentIndicator = chart.CURRENT_INDICATOR;
    head.isValid = chart.isValid;
    head.keepDrawStart = chart.keepDrawStart;
    return head;
}

std::string WriteOrvaChartBlock(OrvaChart& chart, int version, const std::string& request) {
    if (!chart.HasData()) return orva::settings::kTagError;
    OrvaChartBlock peer(chart);
    return WriteChartBlock(OrvaChartBlock::Head(chart), chart.settings, OrvaChartBlock::Records(chart), peer, version,
                           request);
}

std::string ReadOrvaChartBlock(OrvaChart& chart, const std::string& text, int version,
                               const ChartToolFactory& toolFactory, ChartBlockLosses* losses) {
    OrvaChartBlock peer(chart, toolFactory);
    ChartBlockHead head = OrvaChartBlock::Head(chart);
    // Starts as valid whatever the chart says, so that false afterwards can only come from the
    // reader.
    head.isValid = true;
    const std::string result =
        ReadChartBlock(head, chart.settings, OrvaChartBlock::Records(chart), peer, text, version);
    // Handed out before the validity check, so the caller gets the counts for a failed block too.
    if (losses) *losses = peer.Losses();
    if (!head.isValid) {
        chart.isValid = false;
        return result;
    }
    // Head made copies, so each view member the reader may change has to be stored back here; a
    // member added to the header needs a line of its own.
    chart.NOTES = head.notes;
    chart.CURRENT_DATE = head.currentDate;
    chart.DRAW_START = head.drawStart;
    chart.DRAW_HIGH = head.drawHigh;
    chart.CURRENT_INDICATOR = head.currentIndicator;
    chart.keepDrawStart = head.keepDrawStart;
    return result;
}

std::unique_ptr<OrvaChart> BuildChartFromBlock(const std::string& text, int version,
                                               const ChartToolFactory& toolFactory, ChartBlockLosses* losses,
                                               const OrvaChart* defaults) {
    // user defaults, a fresh instance id, valid
    auto chart = defaults ? std::make_unique<OrvaChart>(OrvaChart::UserDefaultsOf{*defaults}) : std::make_unique<OrvaChart>();
    // The answer is dropped on purpose: the caller gets a chart in either case and has to look at
    // isValid.
    ReadOrvaChartBlock(*chart, text, version, toolFactory, losses);
    return chart;
}

}  // namespace orva::document
