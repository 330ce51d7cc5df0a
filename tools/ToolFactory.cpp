/*
 * Turns a tool type number into a new object through one constant table that pairs each type with
 * a maker function. MakeTool and HasToolClass both search that table, so they cannot disagree
 * about which types have a class. A new tool class needs its include and a row here; without the
 * row its type counts as having no class.
 */
#include "tools/ToolFactory.h"

#include "tools/Tool123.h"
#include "tools/ToolArc.h"
#include "tools/ToolArrow.h"
#include "tools/ToolBezier.h"
#include "tools/ToolCircle.h"
#include "tools/ToolCrosshair.h"
#include "tools/ToolDart.h"
#include "tools/ToolDayOffset.h"
#include "tools/ToolDollarCalc.h"
#include "tools/ToolElliot.h"
#include "tools/ToolFibArcs.h"
#include "tools/ToolFibonacci.h"
#include "tools/ToolFibTimeZone.h"
#include "tools/ToolFifty.h"
#include "tools/ToolGannFan.h"
#include "tools/ToolHChannel.h"
#include "tools/ToolHnS.h"
#include "tools/ToolLineAR.h"
#include "tools/ToolLineMulti.h"
#include "tools/ToolNPerc.h"
#include "tools/ToolOrderFutures.h"
#include "tools/ToolOrderFuturesOption.h"
#include "tools/ToolOrderPhysical.h"
#include "tools/ToolPitchfork.h"
#include "tools/ToolRect.h"
#include "tools/ToolRegression.h"
#include "tools/ToolRiskReward.h"
#include "tools/ToolStamp.h"
#include "tools/ToolTChannel.h"
#include "tools/ToolText.h"
#include "tools/ToolTrendFan.h"
#include "tools/ToolWedge.h"

namespace orva::tools {

namespace {

// The maker is a plain function pointer, which lets the whole table be constexpr and need no
// set-up at run time.
struct ToolClassRow {
    int type;
    std::unique_ptr<Tool> (*make)(ToolChart* chart);
};

// One maker is generated per class, all with the signature the table asks for. T must derive from
// Tool and be constructible from a chart pointer alone.
template <class T>
std::unique_ptr<Tool> Make(ToolChart* chart) {
    return std::make_unique<T>(chart);
}

/// The put and call order tools preview the option marker of their letter.
template <char Letter>
std::unique_ptr<Tool> MakeOptionPreview(ToolChart* chart) {
    // The letter is a template argument because the table's function pointers pass nothing but the
    // chart. 'P' and 'C' thus become two separate functions that build the same class.
    return std::make_unique<ToolOrderFuturesOption>(chart, Letter);
}

/// One row per tool type with a class. A plain line of a book (type 1) is
/// read as the line the user places, which can carry parallel lines.
constexpr ToolClassRow kToolClasses[] = {
    {tooltype::kLine2, &Make<ToolLineAR>},
    {tooltype::kLineMulti, &Make<ToolLineMulti>},
    {tooltype::kRect, &Make<ToolRect>},
    {tooltype::kCircle, &Make<ToolCircle>},
    {tooltype::kHeadShoulders, &Make<ToolHnS>},
    {tooltype::kElliot, &Make<ToolElliot>},
    {tooltype::kFifty, &Make<ToolFifty>},
    {tooltype::kFibonacci, &Make<ToolFibonacci>},
    {tooltype::kHChannel, &Make<ToolHChannel>},
    {tooltype::kTChannel, &Make<ToolTChannel>},
    {tooltype::kOneTwoThree, &Make<Tool123>},
    {tooltype::kDart, &Make<ToolDart>},
    {tooltype::kGannFan, &Make<ToolGannFan>},
    {tooltype::kTrendFan, &Make<ToolTrendFan>},
    {tooltype::kWedge, &Make<ToolWedge>},
    {tooltype::kBearBull, &Make<ToolBearBull>},
    {tooltype::kRiskReward, &Make<ToolRiskReward>},
    {tooltype::kDollarCalc, &Make<ToolDollarCalc>},
    {tooltype::kText, &Make<ToolText>},
    {tooltype::kStamp, &Make<ToolStamp>},
    {tooltype::kArrow, &Make<ToolArrow>},
    {tooltype::kDayOffset, &Make<ToolDayOffset>},
    {tooltype::kFibTimeZone, &Make<ToolFibTimeZone>},
    {tooltype::kPitchfork, &Make<ToolPitchfork>},
    {tooltype::kFibArcs, &Make<ToolFibArcs>},
    {tooltype::kNPercent, &Make<ToolNPerc>},
    {tooltype::kCrosshair, &Make<ToolCrosshair>},
    {tooltype::kOrderFutures, &Make<ToolOrderFutures>},
    {tooltype::kOrderOption, &Make<ToolOrderFuturesOption>},
    {tooltype::kOrderPhysical, &Make<ToolOrderPhysical>},
    {tooltype::kPlacePut, &MakeOptionPreview<'P'>},
    {tooltype::kPlaceCall, &MakeOptionPreview<'C'>},
    {tooltype::kArc, &Make<ToolArc>},
    {tooltype::kBezier, &Make<ToolBezier>},
    {tooltype::kLineAR, &Make<ToolLineAR>},
    {tooltype::kRegression, &Make<ToolRegression>},
};

}  // namespace

// The first matching row wins, so a second row for the same type would never be reached. Two types
// may share a class, as kLine2 and kLineAR do. The caller owns the result, while the chart is only
// passed on to the tool.
std::unique_ptr<Tool> MakeTool(ToolChart* chart, int type) {
    for (const ToolClassRow& row : kToolClasses)
        if (row.type == type) return row.make(chart);
    // Type 0 or 99, for example, matches no row and ends here, so callers must check for null
    // before using the tool.
    return nullptr;
}

// Answers from the table alone, without building a tool just to see whether one comes back.
bool HasToolClass(int type) {
    for (const ToolClassRow& row : kToolClasses)
        if (row.type == type) return true;
    return false;
}

}  // namespace orva::tools
