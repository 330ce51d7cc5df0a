/*
 * Builds the page for the six moving averages from a table of setting names and the id arrays in
 * movavg, read by the same index. MovAvgRows makes the rows, and the definition adds two hooks,
 * because a period edit holds two settings, period and offset, while its row names just the
 * period. Both hooks work from kMovAvgFields, which leads from a period control to the two numbers
 * behind it.
 */
#include "prefs/MovingAveragesPage.h"

#include <array>
#include <string>

#include "chart/OrvaChart.h"
#include "prefs/OverlayPageRules.h"
#include "prefs/PageRowBuilders.h"

namespace orva::prefs {

namespace {

constexpr std::wstring_view kMovAvgTypes[] = {L"Simple", L"Linear Weight", L"Exponential"};
// The position is the stored value: Close is 3, Median 5 and Mode 6. Adding an entry anywhere but
// at the end would shift the meaning of stored settings.
constexpr std::wstring_view kMovAvgData[] = {L"Open", L"High", L"Low", L"Close", L"Mean", L"Median", L"Mode"};
constexpr std::wstring_view kMovAvgCaptions[] = {L"Average 1", L"Average 2", L"Average 3",
                                                 L"Average 4", L"Average 5", L"Average 6"};

struct MovAvgTags {
    std::string_view show, pen, period, type, data;
};
constexpr MovAvgTags kMovAvgTags[] = {
    {"MAVG_SHOW1", "PEN_MAVG1", "MAVG_PER1", "MAVG_TYPE1", "MAVG_DATA1"},
    {"MAVG_SHOW2", "PEN_MAVG2", "MAVG_PER2", "MAVG_TYPE2", "MAVG_DATA2"},
    {"MAVG_SHOW3", "PEN_MAVG3", "MAVG_PER3", "MAVG_TYPE3", "MAVG_DATA3"},
    {"MAVG_SHOW4", "PEN_MAVG4", "MAVG_PER4", "MAVG_TYPE4", "MAVG_DATA4"},
    {"MAVG_SHOW5", "PEN_MAVG5", "MAVG_PER5", "MAVG_TYPE5", "MAVG_DATA5"},
    {"MAVG_SHOW6", "PEN_MAVG6", "MAVG_PER6", "MAVG_TYPE6", "MAVG_DATA6"},
};

using orva::chart::OrvaChart;
// Each entry gives a period control and two accessors that return references into the chart passed
// in, so the shared helpers can both read and write the values. With "50 3" in the first edit,
// MAVG_PER1 is 50 and MAVG_OFFSET1 is 3. An entry that paired the wrong id and fields would send
// one line's edit to another line.
const PeriodOffsetField kMovAvgFields[] = {
    {movavg::kPeriod[0], [](OrvaChart& c) -> std::int32_t& { return c.settings.MAVG_PER1; },
     [](OrvaChart& c) -> std::int32_t& { return c.settings.MAVG_OFFSET1; }},
    {movavg::kPeriod[1], [](OrvaChart& c) -> std::int32_t& { return c.settings.MAVG_PER2; },
     [](OrvaChart& c) -> std::int32_t& { return c.settings.MAVG_OFFSET2; }},
    {movavg::kPeriod[2], [](OrvaChart& c) -> std::int32_t& { return c.settings.MAVG_PER3; },
     [](OrvaChart& c) -> std::int32_t& { return c.settings.MAVG_OFFSET3; }},
    {movavg::kPeriod[3], [](OrvaChart& c) -> std::int32_t& { return c.settings.MAVG_PER4; },
     [](OrvaChart& c) -> std::int32_t& { return c.settings.MAVG_OFFSET4; }},
    {movavg::kPeriod[4], [](OrvaChart& c) -> std::int32_t& { return c.settings.MAVG_PER5; },
     [](OrvaChart& c) -> std::int32_t& { return c.settings.MAVG_OFFSET5; }},
    {movavg::kPeriod[5], [](OrvaChart& c) -> std::int32_t& { return c.settings.MAVG_PER6; },
     [](OrvaChart& c) -> std::int32_t& { return c.settings.MAVG_OFFSET6; }},
};

std::vector<PageRow> MovAvgRows() {
    using namespace rows;
    std::vector<PageRow> out;
    for (std::size_t i = 0; i < kMovingAverageLines; ++i) {
        const MovAvgTags& t = kMovAvgTags[i];
        // The Autopilot's signal is the cross of lines 1 and 2.
        const unsigned computes = effect::kInvalidate | (i < 2 ? effect::kAutopilot : 0u);
        // The check and the pen rows are not given the computes mask: they change how a line is
        // drawn, not its values. Period, type and data do get it, so for index 0 and 1 they carry
        // both effects and from index 2 on kInvalidate alone.
        out.push_back(Check(movavg::kShow[i], t.show, kMovAvgCaptions[i]));
        out.push_back(Line());
        out.push_back(Label(L"Line"));
        for (const PageRow& r : Pen(t.pen, {movavg::kColour[i], movavg::kStyle[i], movavg::kWidth[i]})) out.push_back(r);
        out.push_back(Label(L"Period"));
        out.push_back(Period(movavg::kPeriod[i], t.period, computes, -1, nullptr, true));
        out.push_back(Label(L"Type"));
        out.push_back(Combo(movavg::kType[i], t.type, kMovAvgTypes, computes, nullptr, true));
        out.push_back(Label(L"Data", true));
        out.push_back(Combo(movavg::kData[i], t.data, kMovAvgData, computes, nullptr, true));
        // The arrows belong to the cross of the first two lines, so their rows follow directly
        // after the second line's, before Average 3.
        if (i == 1) {
            out.push_back(Label(L"Buy/Sell Arrows"));
            for (const PageRow& r : Arrows("SHOW_MA_ARW", movavg::kArrowColour, "PEN_MAARW", true)) out.push_back(r);
        }
    }
    return out;
}

}  // namespace

const PageDef& MovingAveragesPageDef() {
    static const std::vector<PageRow> rows = MovAvgRows();
    // The afterLoad hook fills the period edits with period and offset together, as in "10 -4".
    // The onChange hook hands each changed row to HandlePeriodOffset and passes its result back to
    // the engine. Neither lambda captures anything; they reach kMovAvgFields at namespace scope.
    static const PageDef def{
        .kind = kMovingAveragesKind,
        .system = kMovingAveragesSystem,
        .rows = rows,
        .hooks = {.afterLoad = [](PageEngine& e, OrvaChart& c) { FillPeriodOffsets(e, c, kMovAvgFields); },
                  .onChange = [](PageEngine& e, OrvaChart& c,
                                 const PageRow& r) { return HandlePeriodOffset(e, c, r, kMovAvgFields); }}};
    return def;
}

}  // namespace orva::prefs
