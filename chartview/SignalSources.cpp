/*
 * Supplies one fixed list of chart signals, each row joining a label, a flag bit and some numbers
 * to a test that tells whether the row applies to a given chart. The tests capture nothing and
 * read the chart's settings when called, so a changed setting counts at the next call. Arrow
 * settings run opposite to display settings: an arrow setting must be 0 for its row to pass, while
 * a display switch must be nonzero.
 */
#include "chart/OrvaChart.h"
#include "chartview/ChartDraw.h"

namespace orva::chartview {

namespace {

using orva::chart::OrvaChart;

constexpr int kPenNull = 5;

// A study is shown below when it is the selected study, or when every shown
// study is drawn and its own shown flag is set.
bool Shown(const OrvaChart& c, int study) {
    // The selected study passes whatever SHOW_ALL and its own flag say. With study 11 selected and
    // SHOW_ALL at 0, study 3 fails; with SHOW_ALL at 1 the answer for study 3 rests on
    // IsStudyShown(3).
    return c.CURRENT_INDICATOR == study || (c.settings.SHOW_ALL != 0 && c.IsStudyShown(study));
}

bool NotSpread(const OrvaChart& c) { return c.GetChartType() != orva::chart::chart_type::kSpread; }

}  // namespace

const std::vector<SignalSource>& SignalSources() {
    // Built at the first call and not changed afterwards, so the returned reference stays valid
    // until the program exits. Each flag is a single bit that no other row uses, and a new row
    // needs a free one. The rows are not in bit order. Where a test calls Shown, the number just
    // before the test equals the study number passed to it.
    static const std::vector<SignalSource> kSources = {
        {"AD", 0x1, 0, 0, 0,
         [](const OrvaChart& c) {
             // Only the low four bits of the pen style are compared, so a style of 0x105 also
             // counts as the null pen, because 0x105 & 0xF is 5.
             return NotSpread(c) && c.settings.WAD_SHOW_ARROW == 0 && (c.settings.PEN_WADMA.style & 0xF) != kPenNull &&
                    Shown(c, 0);
         }},
        {"CCI", 0x2, 0, 0, 3, [](const OrvaChart& c) { return c.settings.SHOW_CCI_AROW == 0 && Shown(c, 3); }},
        {"DMI", 0x8, 0, 0, 6, [](const OrvaChart& c) { return c.prefsDMI.SHOW_DMI_AROW == 0 && Shown(c, 6); }},
        {"MACD", 0x10, 0, 0, 11, [](const OrvaChart& c) { return c.settings.MACD_SHOW_ARROW == 0 && Shown(c, 11); }},
        {"MOM", 0x20, 0, 0, 13, [](const OrvaChart& c) { return c.prefsMOM.MOM_SHOW_ARROW == 0 && Shown(c, 13); }},
        {"RSI", 0x200, 0, 0, 22, [](const OrvaChart& c) { return c.settings.SHOW_RSI_AROW == 0 && Shown(c, 22); }},
        {"%R", 0x100, 0, 0, 17, [](const OrvaChart& c) { return c.settings.SHOW_WPR_AROW == 0 && Shown(c, 17); }},
        {"FSTO", 0x800, 0, 0, 7, [](const OrvaChart& c) { return c.prefsFSTO.SHOW_STO_AROW == 0 && Shown(c, 7); }},
        {"SSTO", 0x1000, 0, 0, 25, [](const OrvaChart& c) { return c.prefsSSTO.SHOW_SSTO_AROW == 0 && Shown(c, 25); }},
        {"CMF", 0x4, 0, 0, 4, [](const OrvaChart& c) { return c.settings.CMF_SHOW_ARROW == 0 && Shown(c, 4); }},
        {"PPO", 0x40, 0, 0, 16, [](const OrvaChart& c) { return c.settings.PPO_SHOW_ARROW == 0 && Shown(c, 16); }},
        {"PVO", 0x80, 0, 0, 20, [](const OrvaChart& c) { return c.settings.PVO_SHOW_ARROW == 0 && Shown(c, 20); }},
        {"SRSI", 0x400, 0, 0, 24, [](const OrvaChart& c) { return c.settings.SRSI_SHOW_ARROW == 0 && Shown(c, 24); }},
        {"TRIX", 0x2000, 0, 0, 27, [](const OrvaChart& c) { return c.settings.TRIX_SHOW_ARROW == 0 && Shown(c, 27); }},
        {"ULT", 0x4000, 0, 0, 28, [](const OrvaChart& c) { return c.settings.ULT_SHOW_ARROW == 0 && Shown(c, 28); }},
        {"%B", 0x8000, 0, 0, 18, [](const OrvaChart& c) { return c.settings.B_SHOW_ARROW == 0 && Shown(c, 18); }},
        {"MFI", 0x10000, 0, 0, 12, [](const OrvaChart& c) { return c.settings.MFI_SHOW_ARROW == 0 && Shown(c, 12); }},
        {"KST", 0x40000, 0, 0, 10, [](const OrvaChart& c) { return c.settings.KST_SHOW_ARROW == 0 && Shown(c, 10); }},
        {"COT", 0x200000, 0, 0, kCotCode,
         [](const OrvaChart& c) {
             // Does not go through Shown: even with study 5 selected SHOW_COT must be on, and
             // under SHOW_ALL the study's own shown flag is not asked.
             return NotSpread(c) && c.settings.SHOW_COT_ARW == 0 && c.settings.SHOW_COT != 0 &&
                    (c.CURRENT_INDICATOR == 5 || c.settings.SHOW_ALL != 0);
         }},
        {"Zig Zag", 0x20000, 10, 4, 98,
         [](const OrvaChart& c) { return c.settings.SHOW_ZZ_ARW == 0 && c.settings.SHOW_ZZ != 0; }},
        {"Herd Tide", 0x80000, 10, 4, 30,
         [](const OrvaChart& c) { return c.settings.SHOW_SWTC != 0 && c.settings.SWTC_SHOW_ARRW == 0; }},
        {"Crest Lines", 0x100000, 10, 4, 31,
         [](const OrvaChart& c) { return c.settings.CRS_SHOW_ARRW == 0 && c.settings.SHOW_CRS != 0; }},
        {"candlestick patterns", 0x20000000, 10, 4, 37,
         [](const OrvaChart& c) { return c.settings.PAT_SHOW_ARROW == 0 && c.settings.SHOW_PAT != 0; }},
        {"Parabolic SAR", 0x400000, 10, 4, 72,
         [](const OrvaChart& c) { return c.settings.PSAR_SHOW_ARRW == 0 && c.settings.SHOW_PSAR != 0; }},
        {"moving averages", 0x1000000, 10, 4, 97,
         [](const OrvaChart& c) { return c.settings.SHOW_MA_ARW == 0 && c.settings.MAVG_SHOW != 0; }},
        {"ATR stop", 0x2000000, 10, 4, 39,
         [](const OrvaChart& c) { return c.settings.ATRO_SHOW_ARROW == 0 && Shown(c, 39); }},
    };
    return kSources;
}

}  // namespace orva::chartview
