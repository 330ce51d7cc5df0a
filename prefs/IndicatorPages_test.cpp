/*
 * Drives the indicator settings pages through PageEngine as a user would and checks three things:
 * the chart value stored, the state of the page's controls, and the exact list of effects the
 * services record. One test walks the kinds returned by IndicatorPages() and holds the built pages
 * to common rules. Most others are tables of IndicatorPageCase rows handed to
 * IndicatorPagesTest::Run, which resets the chart, applies the case's setup, loads the controls,
 * clears the recorded calls and then acts. Pages that depend on an option chain or on a symbol's
 * contract months have fixtures that build that data first. The recorded calls accumulate in the
 * shared services_ object, so a check of effects holds only if the calls were cleared just before
 * the action.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "chart/ChartTestFixtures.h"
#include "chart/OrvaChart.h"
#include "marketdata/TestSymbols.h"
#include "marketdata/VContractMonthFutures.h"
#include "marketdata/VContractMonthOptions.h"
#include "marketdata/VSymbolFutures.h"
#include "platform/Utf8.h"
#include "platform/Registry.h"
#include "prefs/AtrBwGatorPages.h"
#include "prefs/CciCmfPages.h"
#include "prefs/CotPage.h"
#include "prefs/DmiFstoPages.h"
#include "prefs/IndicatorHost.h"
#include "prefs/KstStrikePages.h"
#include "prefs/LineCombos.h"
#include "prefs/MomentumPage.h"
#include "prefs/PageTesting.h"
#include "prefs/PercentBPvoRocPages.h"
#include "prefs/PpoHvolMfiObvPages.h"
#include "prefs/ProbSeasonalPages.h"
#include "prefs/QuartzNinePage.h"
#include "prefs/RibbonPage.h"
#include "prefs/RsiWprPages.h"
#include "prefs/SrsiSstoUltPages.h"
#include "prefs/StrikeList.h"
#include "prefs/TrixWadVolumePages.h"

namespace orva::prefs {
namespace {

// ---- what every indicator page built as a table shares

using IndicatorFamilyTest = test::TwoChartPageTest;

// On every built page: loading the controls changes no chart value; every
// period edit given 0 stores the least value with a beep and neither
// recomputes nor marks; "Apply To All Charts" copies the kind to the other
// chart and redraws nothing.
TEST_F(IndicatorFamilyTest, EveryPageFollowsTheFamilyRules) {
    // Counts the pages that really went through the checks. Pages without a table are skipped
    // without an error, so without this count the test would pass even if IndicatorPageDef
    // returned null for each kind.
    int built = 0;
    for (const IndicatorPageInfo& info : IndicatorPages()) {
        // The definition may be null for a listed kind, so it is tested before anything
        // dereferences it below. IndicatorPages() tells which kinds have a row, not which ones
        // have a page table.
        const PageDef* def = IndicatorPageDef(info.kind);
        // The ribbon indicator shares the overlay ribbon page, whose lengths follow rules of their own.
        if (def == nullptr || info.kind == kRibbonIndicatorKind) continue;
        ++built;
        SCOPED_TRACE("kind " + std::to_string(info.kind));
        // Both charts get the factory values of this kind, because the loop reuses them and the
        // edits made for the previous kind must not decide the outcome for this one. The two calls
        // also give the charts a common start, so a later difference comes from the edits made
        // here on chart_ alone.
        chart_.LoadFactoryDefaults(info.kind, true);
        other_.LoadFactoryDefaults(info.kind, true);
        PageEngine engine(*def, services_);
        // The strategy is put on the page's own system, which makes the Autopilot effect
        // observable: a row that carries the effect flag then records "autopilot", and a row
        // without it must stay silent even though the strategy uses this page's indicator.
        chart_.autopilot.strategy.System = def->system;
        // The snapshot is taken after the defaults and the system are set and before the controls
        // load. A load that writes back a corrected or rounded value therefore shows up as a
        // difference, naming the kind through the SCOPED_TRACE text.
        const std::string before = test::ChartSnapshot(chart_);
        engine.LoadControls();
        EXPECT_EQ(test::ChartSnapshot(chart_), before) << "loading changed the chart";
        // The rows come from the page table itself, so a period edit added to a page is covered
        // here without a new case. Rows of another control kind are passed over, because their
        // rules differ: a threshold edit, for instance, takes 0 as an ordinary value.
        for (const PageRow& row : def->rows) {
            if (row.kind != Control::PeriodEdit) continue;
            services_.calls.clear();
            // Zero is refused in a period edit: the row's least value is stored instead. The exact
            // string "beep, hint 4096" proves as much by what it lacks as by what it holds, since
            // an "invalidate" or "autopilot" entry would make it differ.
            engine.Type(row.control, L"0");
            EXPECT_EQ(services_.Calls(), "beep, hint 4096") << "period edit " << row.control;
            // The stored number is read back through the row, so the check needs no knowledge of
            // which chart member the row edits. For a row whose least value is 1, typing 0 must
            // leave 1 in the chart.
            EXPECT_EQ(engine.ReadInt(row, chart_), static_cast<std::int64_t>(row.least)) << row.control;
            services_.calls.clear();
            // An acceptable period must recompute. The check searches for the word "invalidate"
            // instead of comparing the whole string, because the number that follows it differs
            // from page to page. The value 17 has to be no lower than the row's least value, or
            // the edit would be corrected like the 0 before it.
            engine.Type(row.control, L"17");
            EXPECT_NE(services_.Calls().find("invalidate"), std::string::npos) << "period edit " << row.control;
            // Compares two truth values, so it fails in both directions: when a row with the
            // Autopilot flag does not mark the strategy, and when a row without the flag does. The
            // page's system is already the strategy's, so the row's flag alone decides.
            EXPECT_EQ(services_.Calls().find("autopilot") != std::string::npos,
                      (row.effects & effect::kAutopilot) != 0)
                << "period edit " << row.control;
            EXPECT_EQ(engine.ReadInt(row, chart_), 17) << row.control;
        }
        // By now the period edits of chart_ hold 17 while other_ still has its factory values. On
        // a page with period edits the two snapshots can therefore match only if the copy took
        // place. The calls are cleared first, so the empty string proves that copying records no
        // effect at all, neither a recompute nor a redraw.
        services_.calls.clear();
        engine.ApplyToAllCharts();
        EXPECT_EQ(services_.Calls(), "");
        EXPECT_EQ(test::ChartSnapshot(other_), test::ChartSnapshot(chart_))
            << "the other chart did not take the page's settings";
    }
    // A lower bound, not the exact number of pages, so adding a page does not break the test.
    // Fewer than five checked pages means that the loop skipped pages it should have seen.
    EXPECT_GE(built, 5);
}

// ---- each page's own rules, one table: a named case sets the chart up,
// acts on the page and says what is stored, what the page shows and which
// effects follow.

struct IndicatorPageCase {
    // Printed with each failed check in Run. The cases of a table share one loop and the same two
    // EXPECT lines, so this text is what tells a reader which row failed.
    const char* name;
    // A function that returns the page table, not the table itself. Run calls it for the kind, for
    // the engine and for the system, so one entry in the row fixes all three and they cannot
    // disagree.
    const PageDef& (*page)();
    // May be null, which means the factory settings are the starting point. It runs before the
    // controls load, so what it stores is what the page reads; it also runs after Run has set the
    // strategy's system and may replace that.
    std::function<void(orva::chart::OrvaChart&)> setup;
    // May be null for a case that tests loading alone. Such a case expects an empty call string,
    // because Run clears the calls between the load and this step.
    std::function<void(PageEngine&)> act;
    // Must be set in each row: Run calls it without a test, and calling an empty std::function
    // throws. It gets the chart and the engine, so one row can check the stored value together
    // with what the page shows, which differ on purpose in some cases.
    std::function<bool(const orva::chart::OrvaChart&, const PageEngine&)> holds;
    // The complete record of effects in the order they happened, joined by commas and compared as
    // a whole. A case that acts twice lists both sets: two recomputing entries give "invalidate",
    // "autopilot" and "hint" twice over. A lone "hint 4096" is what the case names call only
    // drawing.
    std::string calls;
};

// Runs table rows against the fixture's chart. The rows of one test share that chart and the
// services, so the separation between them rests on the resets at the start of Run, not on a new
// fixture per row.
class IndicatorPagesTest : public IndicatorFamilyTest {
protected:
    // Carries out one row in a fixed order: defaults, strategy, setup, load, clear, act, check.
    // Setup has to come before the load for the controls to show its values, and the clear has to
    // follow the load so that the expected string covers the action alone.
    void Run(const IndicatorPageCase& c) {
        // Each case starts from the factory settings of the page's study.
        chart_.LoadFactoryDefaults(c.page().kind, true);
        // The whole strategy is reset, not just its system. A row that switches UseCond on and
        // fills System2 would otherwise pass them to the next row, which could then record an
        // "autopilot" effect it does not expect.
        chart_.autopilot.strategy = {};
        PageEngine engine(c.page(), services_);
        // By default the page's own system is the strategy's, which is why rows with a null setup
        // can expect "autopilot". Setting it before the setup lets a row replace it, for example
        // with 5, to test a strategy that does not use the indicator.
        chart_.autopilot.strategy.System = c.page().system;
        if (c.setup) c.setup(chart_);
        engine.LoadControls();
        // Drops whatever the load recorded. Without this, a row with no action could not state
        // that nothing followed, and the other rows would have to list the effects of loading too.
        services_.calls.clear();
        if (c.act) c.act(engine);
        // Both checks are of the EXPECT kind, so a failing row does not stop the loop and one run
        // reports each wrong row. A wrong value and a wrong effect list are also reported
        // separately.
        EXPECT_TRUE(c.holds(chart_, engine)) << c.name;
        EXPECT_EQ(services_.Calls(), c.calls) << c.name;
    }
};

// Covers two pages with the same control numbers and different rules. On the RSI page the first
// two thresholds take part in the computation and the third and fourth are lines to draw. The
// calculation list recomputes on the RSI page but only draws on the %R page, so the effect belongs
// to the page's row and not to the control number.
TEST_F(IndicatorPagesTest, RsiAndWilliamsPages) {
    using orva::chart::OrvaChart;
    namespace o = oscillator;
    // The %R formula list runs against the stored value: stored 1 shows item 0, stored 0 shows
    // item 1, and choosing item 1 stores 0. A stored 5 shows item 0, so values other than 0 fall
    // on the common formula. The RSI smoothing list has no such reversal: item 2 stores 2, and a
    // stored 1 shows item 1.
    const IndicatorPageCase cases[] = {
        {"RSI period recomputes and marks system 7", RsiPageDef, nullptr, [](PageEngine& e) { e.Type(o::kPeriod, L"9"); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.PERIOD_RSI == 9; },
         "invalidate 22, autopilot, hint 4096"},
        {"RSI upper threshold typed 8 then 80 recomputes twice", RsiPageDef, nullptr,
         [](PageEngine& e) {
             // Each Type call passes the complete text of the edit, so these two calls stand for a
             // user typing the digits of 80, with 8 as the text in between. The intermediate 8 is
             // a valid threshold and recomputes as well, hence two full sets of effects in the
             // expected string.
             e.Type(o::kThresholdValue, L"8");
             e.Type(o::kThresholdValue, L"80");
         },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.RSI_THRESH[0] == 80.0; },
         "invalidate 22, autopilot, hint 4096, invalidate 22, autopilot, hint 4096"},
        {"RSI lower threshold recomputes", RsiPageDef, nullptr,
         [](PageEngine& e) { e.Type(o::kThresholdValue + 1, L"25.5"); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.RSI_THRESH[1] == 25.5; },
         "invalidate 22, autopilot, hint 4096"},
        {"RSI thresholds 3 and 4 only draw", RsiPageDef, nullptr,
         [](PageEngine& e) {
             e.Type(o::kThresholdValue + 2, L"60");
             // Text that is not a number stores 0.0 in a threshold and draws, without the beep a
             // period edit would give. Zero is a legal level here, so there is no least value to
             // fall back on.
             e.Type(o::kThresholdValue + 3, L"abc");
         },
         [](const OrvaChart& c, const PageEngine&) {
             return c.settings.RSI_THRESH[2] == 60.0 && c.settings.RSI_THRESH[3] == 0.0;
         },
         "hint 4096, hint 4096"},
        {"RSI smoothing is a computing choice", RsiPageDef, nullptr,
         [](PageEngine& e) { e.Select(o::kCalculation, 2); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.SMOOTH_RSI == 2; },
         "invalidate 22, autopilot, hint 4096"},
        {"RSI smoothing shows the stored index", RsiPageDef, [](OrvaChart& c) { c.settings.SMOOTH_RSI = 1; }, nullptr,
         [](const OrvaChart&, const PageEngine& e) { return e.State(o::kCalculation).selection == 1; }, ""},
        {"RSI arrow mode 2 from a book shows no selection and stays", RsiPageDef,
         [](OrvaChart& c) { c.settings.SHOW_RSI_AROW = 2; }, nullptr,
         [](const OrvaChart& c, const PageEngine& e) {
             // An arrow mode the list has no item for leaves the list without a selection, and the
             // stored 2 must survive the load. Replacing it with a listed mode would change the
             // user's book merely because the page was opened.
             return e.State(o::kShowArrow).selection == -1 && c.settings.SHOW_RSI_AROW == 2;
         },
         ""},
        {"RSI threshold colour is the threshold pen's", RsiPageDef, nullptr,
         [](PageEngine& e) { e.Pick(o::kThresholdColour + 3, 0x102030); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.RSI_PEN_THRESH[3].color == 0x102030u; },
         "hint 4096"},
        {"RSI arrow colour is the arrow pen's", RsiPageDef, nullptr,
         [](PageEngine& e) { e.Pick(o::kArrowColour, 0x405060); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.PEN_RSI_AROW.color == 0x405060u; },
         "hint 4096"},
        {"RSI with the Autopilot on another system", RsiPageDef,
         [](OrvaChart& c) { c.autopilot.strategy.System = 5; }, [](PageEngine& e) { e.Type(o::kPeriod, L"12"); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.PERIOD_RSI == 12; }, "invalidate 22, hint 4096"},
        {"%R formula stored 1 shows the common formula", WprPageDef, [](OrvaChart& c) { c.settings.CALC_WPR = 1; },
         nullptr, [](const OrvaChart&, const PageEngine& e) { return e.State(o::kCalculation).selection == 0; }, ""},
        {"%R formula stored 0 shows the updated formula", WprPageDef, [](OrvaChart& c) { c.settings.CALC_WPR = 0; },
         nullptr, [](const OrvaChart&, const PageEngine& e) { return e.State(o::kCalculation).selection == 1; }, ""},
        {"%R formula stored 5 shows the common formula", WprPageDef, [](OrvaChart& c) { c.settings.CALC_WPR = 5; },
         nullptr, [](const OrvaChart&, const PageEngine& e) { return e.State(o::kCalculation).selection == 0; }, ""},
        {"%R formula only draws", WprPageDef, [](OrvaChart& c) { c.settings.CALC_WPR = 1; },
         [](PageEngine& e) { e.Select(o::kCalculation, 1); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.CALC_WPR == 0; }, "hint 4096"},
        {"%R period with system 19 as the enabled second system", WprPageDef,
         [](OrvaChart& c) {
             // The strategy's first system is 5, so the mark can come only through the second one.
             // It counts because UseCond is true and System2 is the page's system; the next row
             // has the same numbers with UseCond false and expects no "autopilot". Together they
             // show that both conditions are needed.
             c.autopilot.strategy.System = 5;
             c.autopilot.strategy.UseCond = true;
             c.autopilot.strategy.System2 = kWprSystem;
         },
         [](PageEngine& e) { e.Type(o::kPeriod, L"10"); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.PERIOD_WPR == 10; },
         "invalidate 17, autopilot, hint 4096"},
        {"%R period with the second system disabled", WprPageDef,
         [](OrvaChart& c) {
             c.autopilot.strategy.System = 5;
             c.autopilot.strategy.UseCond = false;
             c.autopilot.strategy.System2 = kWprSystem;
         },
         [](PageEngine& e) { e.Type(o::kPeriod, L"10"); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.PERIOD_WPR == 10; },
         "invalidate 17, hint 4096"},
        {"%R upper threshold recomputes", WprPageDef, nullptr,
         [](PageEngine& e) { e.Type(o::kThresholdValue, L"-20"); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.WPR_THRESH[0] == -20.0; },
         "invalidate 17, autopilot, hint 4096"},
    };
    for (const IndicatorPageCase& c : cases) Run(c);
}

// Covers the CCI page, whose two display modes enable different controls, and the CMF page, whose
// thresholds only draw. The CCI line type is stored the other way round from its list: item 1
// stores 0 and item 0 stores 1, while a stored 2 shows item 0.
TEST_F(IndicatorPagesTest, CciAndMoneyFlowPages) {
    using orva::chart::OrvaChart;
    // States the enabling rule of the two CCI modes once: the up and down colours are usable in
    // W-CCI mode and the line type in Standard mode, never both. The rows that use it capture it
    // by copy, so the stored functions own what they call.
    auto wcciEnabling = [](const PageEngine& e, bool wcci) {
        return e.State(cci::kUpColour).enabled == wcci && e.State(cci::kDownColour).enabled == wcci &&
               e.State(cci::kLineType).enabled == !wcci;
    };
    const IndicatorPageCase cases[] = {
        {"CCI Histogram stores 0, recomputes and marks system 8", CciPageDef, nullptr,
         [](PageEngine& e) { e.Select(cci::kLineType, 1); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.LINE_TYPE_CCI == 0; },
         "invalidate 3, autopilot, hint 4096"},
        {"CCI Line stores 1", CciPageDef, [](OrvaChart& c) { c.settings.LINE_TYPE_CCI = 0; },
         [](PageEngine& e) { e.Select(cci::kLineType, 0); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.LINE_TYPE_CCI == 1; },
         "invalidate 3, autopilot, hint 4096"},
        {"CCI W-CCI clicked", CciPageDef, [](OrvaChart& c) { c.settings.CCI_DISPAS = 1; },
         [](PageEngine& e) { e.Check(cci::kWcci, 1); },
         [=](const OrvaChart& c, const PageEngine& e) {
             // Choosing one radio button has to do three things: store the mode (0 for W-CCI),
             // clear the other button and switch the enabled controls. The button that was clicked
             // is not looked at here; its partner is, because a pair with both set is the likelier
             // mistake.
             return c.settings.CCI_DISPAS == 0 && wcciEnabling(e, true) && e.State(cci::kStandard).check == 0;
         },
         "invalidate 3, autopilot, hint 4096"},
        {"CCI Standard clicked", CciPageDef, [](OrvaChart& c) { c.settings.CCI_DISPAS = 0; },
         [](PageEngine& e) { e.Check(cci::kStandard, 1); },
         [=](const OrvaChart& c, const PageEngine& e) {
             return c.settings.CCI_DISPAS == 1 && wcciEnabling(e, false) && e.State(cci::kWcci).check == 0;
         },
         "invalidate 3, autopilot, hint 4096"},
        {"CCI loaded in W-CCI mode", CciPageDef, [](OrvaChart& c) { c.settings.CCI_DISPAS = 0; }, nullptr,
         [=](const OrvaChart&, const PageEngine& e) {
             return e.State(cci::kWcci).check == 1 && e.State(cci::kStandard).check == 0 && wcciEnabling(e, true);
         },
         ""},
        {"CCI any other stored mode loads as Standard", CciPageDef, [](OrvaChart& c) { c.settings.CCI_DISPAS = 2; },
         nullptr,
         [=](const OrvaChart&, const PageEngine& e) {
             // A stored mode of 2 is neither button's value. It loads as Standard, so 0 alone
             // means W-CCI and the page still shows exactly one button set, with the line type
             // enabled to match.
             return e.State(cci::kStandard).check == 1 && e.State(cci::kWcci).check == 0 && wcciEnabling(e, false);
         },
         ""},
        {"CCI line type stored 2 shows Line", CciPageDef, [](OrvaChart& c) { c.settings.LINE_TYPE_CCI = 2; }, nullptr,
         [](const OrvaChart&, const PageEngine& e) { return e.State(cci::kLineType).selection == 0; }, ""},
        {"CCI threshold 1 recomputes", CciPageDef, nullptr, [](PageEngine& e) { e.Type(cci::kThresholdValue, L"150"); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.CCI_THRESH[0] == 150.0; },
         "invalidate 3, autopilot, hint 4096"},
        {"CCI threshold 3 only draws", CciPageDef, nullptr,
         [](PageEngine& e) { e.Type(cci::kThresholdValue + 2, L"50"); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.CCI_THRESH[2] == 50.0; }, "hint 4096"},
        {"CCI threshold colours start at 250", CciPageDef, nullptr,
         [](PageEngine& e) { e.Pick(250, 0x0000AA); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.CCI_PEN_THRESH[0].color == 0x0000AAu; },
         "hint 4096"},
        {"CCI up colour is the W-CCI up pen's", CciPageDef, nullptr, [](PageEngine& e) { e.Pick(cci::kUpColour, 0xA0); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.PEN_WCCI_UP.color == 0xA0u; }, "hint 4096"},
        {"CCI period with the condition's second system 8", CciPageDef,
         [](OrvaChart& c) {
             c.autopilot.strategy.System = 5;
             c.autopilot.strategy.UseCond = true;
             c.autopilot.strategy.System2 = kCciSystem;
         },
         [](PageEngine& e) { e.Type(cci::kPeriod, L"20"); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.PERIOD_CCI == 20; },
         "invalidate 3, autopilot, hint 4096"},
        {"CCI period with the condition off", CciPageDef,
         [](OrvaChart& c) {
             // UseCond is left alone here, and after Run's reset it is off. The second system is
             // the page's, yet the period change records no "autopilot", in contrast to the row
             // above, which switches the condition on.
             c.autopilot.strategy.System = 5;
             c.autopilot.strategy.System2 = kCciSystem;
         },
         [](PageEngine& e) { e.Type(cci::kPeriod, L"20"); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.PERIOD_CCI == 20; },
         "invalidate 3, hint 4096"},
        {"CMF Line stores 1 and keeps the series", CmfPageDef, nullptr,
         [](PageEngine& e) { e.Select(cmf::kDisplayAs, 1); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.CMF_SYLE == 1; }, "hint 4096"},
        {"CMF arrow stored 1 loads as Not Displayed", CmfPageDef, [](OrvaChart& c) { c.settings.CMF_SHOW_ARROW = 1; },
         nullptr, [](const OrvaChart&, const PageEngine& e) { return e.State(cmf::kShowArrow).selection == 1; }, ""},
        {"CMF period recomputes and marks system 11", CmfPageDef, nullptr,
         [](PageEngine& e) { e.Type(cmf::kPeriod, L"21"); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.CMF_PERIOD == 21; },
         "invalidate 4, autopilot, hint 4096"},
        {"CMF thresholds only draw", CmfPageDef, nullptr,
         [](PageEngine& e) {
             // The three edits touch three different rows: the value of row 1, the mode of row 2
             // and the colour of row 4. An offset that is wrong for one group of controls cannot
             // hide behind a correct one, and none of the three may recompute.
             e.Type(cmf::kThresholdValue, L"0.1");
             e.Select(cmf::kThresholdMode + 1, 1);
             e.Pick(cmf::kThresholdColour + 3, 0xBB);
         },
         [](const OrvaChart& c, const PageEngine&) {
             return c.settings.CMF_THRESH[0] == 0.1 && c.settings.CMF_PV_THRESH[1] == 1 &&
                    c.settings.CMF_PEN_THRESH[3].color == 0xBBu;
         },
         "hint 4096, hint 4096, hint 4096"},
        {"CMF arrow colour is a colour of its own", CmfPageDef, nullptr,
         [](PageEngine& e) { e.Pick(cmf::kArrowColour, 0xCC); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.COLOR_CMF_ARROW == 0xCCu; }, "hint 4096"},
    };
    for (const IndicatorPageCase& c : cases) Run(c);
}

// Three pages that post nothing to the Autopilot: their rows expect "invalidate" without
// "autopilot" even though Run puts the strategy on the page's system. They also differ in how they
// treat a low entry, which the rows below set side by side.
TEST_F(IndicatorPagesTest, AverageTrueRangeBandWidthAndGatorPages) {
    using orva::chart::OrvaChart;
    namespace g = gator;
    namespace b = bandwidth;
    // Two ways of correcting an entry appear here. A BandWidth deviation of 0 or an emptied ATR
    // period stores 1, beeps and does not recompute. A Gator period of 0 also stores 1 but
    // recomputes without a beep. A Gator shift of 0 is not corrected at all, since 0 is a valid
    // shift.
    const IndicatorPageCase cases[] = {
        {"ATR period typed 1 then 14 recomputes twice, no Autopilot", AtrPageDef,
         [](OrvaChart& c) { c.autopilot.strategy.System = 1; },
         [](PageEngine& e) {
             // The text "1" equals the least period, so it is a valid entry and recomputes without
             // a beep. The next row also ends with 1 stored, but from an empty edit, and there the
             // beep replaces the recompute. The effect follows from the entry, not from the number
             // that ends up in the chart.
             e.Type(573, L"1");
             e.Type(573, L"14");
         },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.ATR_PERIOD == 14; },
         "invalidate 1, hint 4096, invalidate 1, hint 4096"},
        {"ATR period deleted stores 1 with a beep", AtrPageDef, nullptr, [](PageEngine& e) { e.Type(573, L""); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.ATR_PERIOD == 1; }, "beep, hint 4096"},
        {"ATR mode stored 7 loads as Value", AtrPageDef, [](OrvaChart& c) { c.settings.ATR_PV_THRESH[2] = 7; }, nullptr,
         [](const OrvaChart&, const PageEngine& e) { return e.State(287 + 2).selection == 1; }, ""},
        {"ATR mode % chosen after 7 stores 0", AtrPageDef, [](OrvaChart& c) { c.settings.ATR_PV_THRESH[2] = 7; },
         [](PageEngine& e) { e.Select(287 + 2, 0); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.ATR_PV_THRESH[2] == 0; }, "hint 4096"},
        {"ATR threshold colours start at 248", AtrPageDef, nullptr, [](PageEngine& e) { e.Pick(248, 0xDD); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.ATR_PEN_THRESH[0].color == 0xDDu; },
         "hint 4096"},
        {"BandWidth deviation 0 stores 1 with a beep", BandWidthPageDef, nullptr,
         [](PageEngine& e) { e.Type(b::kDeviation, L"0"); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.BW_DEVIATION == 1; }, "beep, hint 4096"},
        {"BandWidth Exponential stores 2 and recomputes", BandWidthPageDef, nullptr,
         [](PageEngine& e) { e.Select(b::kType, 2); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.BW_TYPE == 2; }, "invalidate 2, hint 4096"},
        {"BandWidth Close stores 3 and recomputes", BandWidthPageDef, nullptr,
         [](PageEngine& e) { e.Select(b::kData, 3); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.BW_DATA == 3; }, "invalidate 2, hint 4096"},
        {"Gator shift 0 stores 0 without a beep", GatorPageDef, nullptr,
         [](PageEngine& e) { e.Type(g::kTeethShift, L"0"); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.GTR_TEETH_OFFSET == 0; },
         "invalidate 8, hint 4096"},
        {"Gator period 21 stores 21", GatorPageDef, nullptr, [](PageEngine& e) { e.Type(g::kLipsPeriod, L"21"); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.GTR_LIPS_PERIOD == 21; },
         "invalidate 8, hint 4096"},
        {"Gator negative shift never reaches the computation", GatorPageDef, nullptr,
         [](PageEngine& e) { e.Type(g::kJawsShift, L"-3"); },
         [](const OrvaChart& c, const PageEngine& e) {
             // The chart and the edit differ on purpose: the computation gets 0, while the edit
             // keeps the text "-3" as typed. A page that wrote the corrected value back would
             // change the text under the user's cursor.
             return c.settings.GTR_JAWS_OFFSET == 0 && e.State(g::kJawsShift).text == L"-3";
         },
         "invalidate 8, hint 4096"},
        {"Gator period 0 never reaches the computation", GatorPageDef, nullptr,
         [](PageEngine& e) { e.Type(g::kJawsPeriod, L"0"); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.GTR_JAWS_PERIOD == 1; },
         "invalidate 8, hint 4096"},
        {"Gator type and data", GatorPageDef, nullptr,
         [](PageEngine& e) {
             // Two choices in two lists give two complete sets of effects. The engine does not
             // merge them, so the expected string repeats "invalidate 8, hint 4096".
             e.Select(g::kType, 2);
             e.Select(g::kData, 3);
         },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.GTR_TYPE == 2 && c.settings.GTR_DATA == 3; },
         "invalidate 8, hint 4096, invalidate 8, hint 4096"},
        {"Gator down colour only draws", GatorPageDef, nullptr, [](PageEngine& e) { e.Pick(g::kDownColour, 0xEE); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.PEN_GTR_DOWN.color == 0xEEu; }, "hint 4096"},
    };
    for (const IndicatorPageCase& c : cases) Run(c);
}

// These two pages keep their values in records of their own, prefsDMI and prefsFSTO, and not in
// the chart's settings member that the pages above edit. The rows check that loading, storing and
// the effects behave the same with values kept there.
TEST_F(IndicatorPagesTest, DirectionalMovementAndFastStochasticsEditTheirRecords) {
    using orva::chart::OrvaChart;
    const IndicatorPageCase cases[] = {
        {"DMI Trend Strength recomputes and marks system 12", DmiPageDef, nullptr,
         [](PageEngine& e) { e.Check(dmi::kTrendStrength, 1); },
         [](const OrvaChart& c, const PageEngine&) { return c.prefsDMI.SHOW_DMI_UPP; },
         "invalidate 6, autopilot, hint 4096"},
        {"DMI validations recompute", DmiPageDef, nullptr,
         [](PageEngine& e) {
             // Both validation boxes change the computed result, so each click recomputes and
             // marks the strategy. Relative scaling, a check box on the same page, only draws,
             // which shows that the effect has to be set row by row.
             e.Check(dmi::kExtremePoint, 1);
             e.Check(dmi::kTurningPoint, 1);
         },
         [](const OrvaChart& c, const PageEngine&) { return c.prefsDMI.SHOW_DMI_EX && c.prefsDMI.SHOW_DMI_TURN; },
         "invalidate 6, autopilot, hint 4096, invalidate 6, autopilot, hint 4096"},
        {"DMI threshold 1 recomputes", DmiPageDef, nullptr, [](PageEngine& e) { e.Type(dmi::kThresholdValue, L"25"); },
         [](const OrvaChart& c, const PageEngine&) { return c.prefsDMI.DMI_THRESH[0] == 25.0; },
         "invalidate 6, autopilot, hint 4096"},
        {"DMI threshold 2 only draws", DmiPageDef, nullptr,
         [](PageEngine& e) { e.Type(dmi::kThresholdValue + 1, L"40"); },
         [](const OrvaChart& c, const PageEngine&) { return c.prefsDMI.DMI_THRESH[1] == 40.0; }, "hint 4096"},
        {"DMI relative scaling only draws", DmiPageDef, [](OrvaChart& c) { c.prefsDMI.DMI_REL = false; },
         [](PageEngine& e) { e.Check(dmi::kRelative, 1); },
         [](const OrvaChart& c, const PageEngine&) { return c.prefsDMI.DMI_REL; }, "hint 4096"},
        {"DMI threshold colours 252, 253, 256, 257", DmiPageDef, nullptr,
         [](PageEngine& e) {
             // The four colour pickers are not numbered in one run: 253 is the second row and 256
             // the third, with a gap between them. Adding the row index to the first number would
             // give 254 for the third row, so the numbers have to be listed one by one.
             e.Pick(253, 0x11);
             e.Pick(256, 0x22);
         },
         [](const OrvaChart& c, const PageEngine&) {
             return c.prefsDMI.DMI_PEN_THRESH[1].color == 0x11u && c.prefsDMI.DMI_PEN_THRESH[2].color == 0x22u;
         },
         "hint 4096, hint 4096"},
        {"DMI DM pen on the third pen controls", DmiPageDef, nullptr, [](PageEngine& e) { e.Pick(465, 0x33); },
         [](const OrvaChart& c, const PageEngine&) { return c.prefsDMI.PEN_DMIDX.color == 0x33u; }, "hint 4096"},
        {"DMI ADX period", DmiPageDef, nullptr, [](PageEngine& e) { e.Type(dmi::kAdxPeriod, L"20"); },
         [](const OrvaChart& c, const PageEngine&) { return c.prefsDMI.PERIOD_ADX == 20; },
         "invalidate 6, autopilot, hint 4096"},
        {"DMI arrow colour 446", DmiPageDef, nullptr, [](PageEngine& e) { e.Pick(dmi::kArrowColour, 0x44); },
         [](const OrvaChart& c, const PageEngine&) { return c.prefsDMI.PEN_DMI_AROW.color == 0x44u; }, "hint 4096"},
        {"DMI loads its record", DmiPageDef,
         [](OrvaChart& c) {
             // One value of each sort is set, a period, a check and a list choice, and no action
             // follows. The row thus proves that the page reads its record on load; 33 is a period
             // that must then appear as the text of the edit.
             c.prefsDMI.PERIOD_DMI = 33;
             c.prefsDMI.DMI_DISP_THRESH[3] = true;
             c.prefsDMI.SHOW_DMI_AROW = 1;
         },
         nullptr,
         [](const OrvaChart&, const PageEngine& e) {
             return e.State(dmi::kDmiPeriod).text == L"33" && e.State(dmi::kThresholdShown + 3).check == 1 &&
                    e.State(dmi::kShowArrow).selection == 1;
         },
         ""},
        {"FSTO Simple stores 1 and recomputes", FstoPageDef, nullptr,
         [](PageEngine& e) { e.Select(fsto::kCalculation, 1); },
         [](const OrvaChart& c, const PageEngine&) { return c.prefsFSTO.FORMULA_STO == 1; },
         "invalidate 7, autopilot, hint 4096"},
        {"FSTO calculation stored 4 shows none", FstoPageDef, [](OrvaChart& c) { c.prefsFSTO.FORMULA_STO = 4; },
         nullptr, [](const OrvaChart&, const PageEngine& e) { return e.State(fsto::kCalculation).selection == -1; },
         ""},
        {"FSTO smoothing 0 stores 1, beeps, keeps the series", FstoPageDef, nullptr,
         [](PageEngine& e) { e.Type(fsto::kSmoothing, L"0"); },
         [](const OrvaChart& c, const PageEngine&) { return c.prefsFSTO.SMOOTH_FSTO == 1; }, "beep, hint 4096"},
        {"FSTO arrow stored 1 loads as Not Displayed", FstoPageDef,
         [](OrvaChart& c) { c.prefsFSTO.SHOW_STO_AROW = 1; }, nullptr,
         [](const OrvaChart&, const PageEngine& e) { return e.State(fsto::kShowArrow).selection == 1; }, ""},
        {"FSTO thresholds 1 and 2 recompute, 3 draws", FstoPageDef, nullptr,
         [](PageEngine& e) {
             // The second threshold takes part in the computation and the third does not. The
             // expected string shows the boundary: the first entry gives "invalidate 7, autopilot,
             // hint 4096" and the second adds one more "hint 4096".
             e.Type(fsto::kThresholdValue + 1, L"20");
             e.Type(fsto::kThresholdValue + 2, L"50");
         },
         [](const OrvaChart& c, const PageEngine&) {
             return c.prefsFSTO.FSTO_THRESH[1] == 20.0 && c.prefsFSTO.FSTO_THRESH[2] == 50.0;
         },
         "invalidate 7, autopilot, hint 4096, hint 4096"},
    };
    for (const IndicatorPageCase& c : cases) Run(c);
}

// The Show MOMMA box has no stored flag of its own. It is read from the average's pen: a null
// style loads as cleared and another style, such as the dotted 2, as set. Clearing the box writes
// the null style and setting it writes solid, so the box and the style list edit the same member.
TEST_F(IndicatorPagesTest, MomentumPageEditsItsRecord) {
    using orva::chart::OrvaChart;
    namespace m = momentum;
    const IndicatorPageCase cases[] = {
        {"clearing Show MOMMA nulls the pen, recomputes and marks system 16", MomentumPageDef, nullptr,
         [](PageEngine& e) { e.Check(m::kShowAverage, 0); },
         [](const OrvaChart& c, const PageEngine& e) {
             // After the average is hidden, the style list shows item 0 although the pen holds the
             // null style. The list thus has no item for a hidden line, and the check box is where
             // that state can be seen.
             return c.prefsMOM.PEN_MOMMA.style == static_cast<std::uint32_t>(kNullPenStyle) &&
                    e.State(m::kAverageStyle).selection == 0;
         },
         "invalidate 13, autopilot, hint 4096"},
        {"setting Show MOMMA stores solid", MomentumPageDef,
         [](OrvaChart& c) { c.prefsMOM.PEN_MOMMA.style = kNullPenStyle; },
         [](PageEngine& e) { e.Check(m::kShowAverage, 1); },
         [](const OrvaChart& c, const PageEngine&) { return c.prefsMOM.PEN_MOMMA.style == 0u; },
         "invalidate 13, autopilot, hint 4096"},
        {"a dotted MOMMA loads with Show MOMMA set", MomentumPageDef,
         [](OrvaChart& c) { c.prefsMOM.PEN_MOMMA.style = 2; }, nullptr,
         [](const OrvaChart&, const PageEngine& e) { return e.State(m::kShowAverage).check == 1; }, ""},
        {"a null MOMMA loads with Show MOMMA cleared", MomentumPageDef,
         [](OrvaChart& c) { c.prefsMOM.PEN_MOMMA.style = kNullPenStyle; }, nullptr,
         [](const OrvaChart&, const PageEngine& e) { return e.State(m::kShowAverage).check == 0; }, ""},
        {"a MOMMA style chosen while hidden only draws", MomentumPageDef,
         [](OrvaChart& c) { c.prefsMOM.PEN_MOMMA.style = kNullPenStyle; },
         [](PageEngine& e) { e.Select(m::kAverageStyle, 1); },
         [](const OrvaChart& c, const PageEngine& e) {
             // Choosing a style while the average is hidden makes it visible, so the box has to
             // become checked along with it. The list stores a code looked up by LineStyleCodeAt,
             // not the item number. Unlike a click on the box, this path only draws and does not
             // recompute.
             return c.prefsMOM.PEN_MOMMA.style == static_cast<std::uint32_t>(LineStyleCodeAt(1)) &&
                    e.State(m::kShowAverage).check == 1;
         },
         "hint 4096"},
        {"Line stores 1 and only draws", MomentumPageDef, nullptr, [](PageEngine& e) { e.Select(m::kDisplayAs, 1); },
         [](const OrvaChart& c, const PageEngine&) { return c.prefsMOM.LINES_MOM == 1; }, "hint 4096"},
        {"a display of 3 loads as Line", MomentumPageDef, [](OrvaChart& c) { c.prefsMOM.LINES_MOM = 3; }, nullptr,
         [](const OrvaChart&, const PageEngine& e) { return e.State(m::kDisplayAs).selection == 1; }, ""},
        {"period 0 stores 1 and beeps", MomentumPageDef, nullptr, [](PageEngine& e) { e.Type(m::kPeriod, L"0"); },
         [](const OrvaChart& c, const PageEngine&) { return c.prefsMOM.PERIOD_MOM == 1; }, "beep, hint 4096"},
        {"the MOMMA period recomputes", MomentumPageDef, nullptr,
         [](PageEngine& e) { e.Type(m::kAveragePeriod, L"9"); },
         [](const OrvaChart& c, const PageEngine&) { return c.prefsMOM.PERIOD_MOMMA == 9; },
         "invalidate 13, autopilot, hint 4096"},
        {"threshold row 2's colour is picker 250", MomentumPageDef, nullptr, [](PageEngine& e) { e.Pick(250, 0x77); },
         [](const OrvaChart& c, const PageEngine&) {
             // Picker 250 belongs to the second threshold row on this page, while on the CCI page
             // the same number is the first. The second half of the condition makes sure that the
             // first row's pen did not receive the colour instead.
             return c.prefsMOM.MOM_PEN_THRESH[1].color == 0x77u && c.prefsMOM.MOM_PEN_THRESH[0].color != 0x77u;
         },
         "hint 4096"},
        {"the gradient is a chart member", MomentumPageDef, [](OrvaChart& c) { c.settings.SHOW_GRADIENT_MOM = 0; },
         [](PageEngine& e) { e.Check(1021, 1); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.SHOW_GRADIENT_MOM == 1; }, "hint 4096"},
    };
    for (const IndicatorPageCase& c : cases) Run(c);
}

// Three pages built on one set of control numbers. The same number edits different members: the
// third period is SMOOTH_SSTO2 on the SSTO page and ULT_PERIOD3 on the ULT page, and the arrow
// colour is a plain colour for SRSI but a pen's colour for SSTO. The rows guard that mapping as
// well as the effects.
TEST_F(IndicatorPagesTest, StochasticRsiSlowStochasticsAndUltimatePages) {
    using orva::chart::OrvaChart;
    namespace st = stochastic;
    const IndicatorPageCase cases[] = {
        {"SRSI period typed 1 then 14", SrsiPageDef, nullptr,
         [](PageEngine& e) {
             e.Type(st::kPeriod, L"1");
             e.Type(st::kPeriod, L"14");
         },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.SRSI_PERIOD == 14; },
         "invalidate 24, autopilot, hint 4096, invalidate 24, autopilot, hint 4096"},
        {"SRSI row 1 value 0 computes without a beep", SrsiPageDef, nullptr,
         [](PageEngine& e) { e.Type(st::kThresholdValue, L"0"); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.SRSI_THRESH[0] == 0.0; },
         "invalidate 24, autopilot, hint 4096"},
        {"SRSI row 3 value, check and colour only draw", SrsiPageDef, nullptr,
         [](PageEngine& e) {
             // A value, a check and a colour of the same row each draw once and do not recompute.
             // The first row's value does recompute, even when 0 is entered, so the row index
             // decides whether a threshold takes part in the computation.
             e.Type(st::kThresholdValue + 2, L"55");
             e.Check(st::kThresholdShown + 2, 1);
             e.Pick(st::kThresholdColour + 2, 0x12);
         },
         [](const OrvaChart& c, const PageEngine&) {
             return c.settings.SRSI_THRESH[2] == 55.0 && c.settings.SRSI_DISP_THRESH[2] == 1 &&
                    c.settings.SRSI_PEN_THRESH[2].color == 0x12u;
         },
         "hint 4096, hint 4096, hint 4096"},
        {"SRSI second system 20 with the condition on", SrsiPageDef,
         [](OrvaChart& c) {
             // The mark comes through the second system here, since the first one is 6. The action
             // is a choice in the calculation list, not a period edit, which shows that the second
             // system is respected for other computing controls too.
             c.autopilot.strategy.System = 6;
             c.autopilot.strategy.UseCond = true;
             c.autopilot.strategy.System2 = kSrsiSystem;
         },
         [](PageEngine& e) { e.Select(st::kSrsiCalculation, 2); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.SRSI_CALC == 2; },
         "invalidate 24, autopilot, hint 4096"},
        {"SRSI arrow colour is a colour of its own", SrsiPageDef, nullptr,
         [](PageEngine& e) { e.Pick(st::kArrowColour, 0x34); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.COLOR_SRSI_ARROW == 0x34u; }, "hint 4096"},
        {"SSTO never marks a strategy of system 20", SstoPageDef,
         [](OrvaChart& c) { c.autopilot.strategy.System = kSrsiSystem; },
         [](PageEngine& e) { e.Type(st::kThirdPeriod, L"5"); },
         [](const OrvaChart& c, const PageEngine&) { return c.prefsSSTO.SMOOTH_SSTO2 == 5; },
         "invalidate 25, hint 4096"},
        {"SSTO %K smoothing in its record, system 6", SstoPageDef, nullptr,
         [](PageEngine& e) { e.Type(st::kSecondPeriod, L"4"); },
         [](const OrvaChart& c, const PageEngine&) { return c.prefsSSTO.SMOOTH_SSTO1 == 4; },
         "invalidate 25, autopilot, hint 4096"},
        {"SSTO Simple stores 1", SstoPageDef, nullptr, [](PageEngine& e) { e.Select(st::kSstoCalculation, 1); },
         [](const OrvaChart& c, const PageEngine&) { return c.prefsSSTO.FORMULA_SSTO == 1; },
         "invalidate 25, autopilot, hint 4096"},
        {"SSTO row 2 computes", SstoPageDef, nullptr, [](PageEngine& e) { e.Type(st::kThresholdValue + 1, L"20"); },
         [](const OrvaChart& c, const PageEngine&) { return c.prefsSSTO.SSTO_THRESH[1] == 20.0; },
         "invalidate 25, autopilot, hint 4096"},
        {"SSTO arrow colour is its pen's", SstoPageDef, nullptr, [](PageEngine& e) { e.Pick(st::kArrowColour, 0x56); },
         [](const OrvaChart& c, const PageEngine&) { return c.prefsSSTO.PEN_SSTO_AROW.color == 0x56u; }, "hint 4096"},
        {"ULT third period emptied stores 1 with a beep", UltPageDef, nullptr,
         [](PageEngine& e) { e.Type(st::kThirdPeriod, L""); },
         [](const OrvaChart& c, const PageEngine& e) {
             // The chart holds 1 while the edit stays empty. A computation therefore never gets a
             // missing period, and the user can go on typing into the emptied edit without first
             // deleting a digit that the page put there.
             return c.settings.ULT_PERIOD3 == 1 && e.State(st::kThirdPeriod).text.empty();
         },
         "beep, hint 4096"},
        {"ULT arrows only draw", UltPageDef, nullptr, [](PageEngine& e) { e.Select(st::kShowArrow, 1); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.ULT_SHOW_ARROW == 1; }, "hint 4096"},
    };
    for (const IndicatorPageCase& c : cases) Run(c);
}

// Four pages with different ties to the Autopilot. PPO and MFI mark the strategy when a computing
// value changes, while the HVOL period recomputes without marking. The MFI row with the text "x"
// stores 0.0 and still recomputes, because the second threshold is a computing one and text that
// is not a number counts as 0.
TEST_F(IndicatorPagesTest, PpoHistoricalVolatilityMoneyFlowIndexAndOnBalanceVolumePages) {
    using orva::chart::OrvaChart;
    const IndicatorPageCase cases[] = {
        {"PPO second period with system 17 as the enabled second system", PpoPageDef,
         [](OrvaChart& c) {
             c.autopilot.strategy.System = 5;
             c.autopilot.strategy.UseCond = true;
             c.autopilot.strategy.System2 = kPpoSystem;
         },
         [](PageEngine& e) { e.Type(ppo::kPeriod2, L"26"); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.PPO_PERIOD2 == 26; },
         "invalidate 16, autopilot, hint 4096"},
        {"PPO trigger -3 stores 1 with a beep", PpoPageDef, nullptr, [](PageEngine& e) { e.Type(ppo::kTrigger, L"-3"); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.PPO_PERIOD3 == 1; }, "beep, hint 4096"},
        {"PPO Low stores 2 and recomputes", PpoPageDef, nullptr, [](PageEngine& e) { e.Select(ppo::kBuildWith, 2); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.PPO_COMPARE == 2; },
         "invalidate 16, autopilot, hint 4096"},
        {"PPO thresholds only draw", PpoPageDef, nullptr,
         [](PageEngine& e) {
             // Uses the raw control numbers, so the row pins the layout as well as the rule. Value
             // 553 is the first row, mode 290 the fourth, colour 249 the second and check 408 the
             // fourth. None of the four recomputes.
             e.Type(553, L"1.5");
             e.Select(290, 1);
             e.Pick(249, 0x99);
             e.Check(408, 1);
         },
         [](const OrvaChart& c, const PageEngine&) {
             return c.settings.PPO_THRESH[0] == 1.5 && c.settings.PPO_PV_THRESH[3] == 1 &&
                    c.settings.PPO_PEN_THRESH[1].color == 0x99u && c.settings.PPO_DISP_THRESH[3] == 1;
         },
         "hint 4096, hint 4096, hint 4096, hint 4096"},
        {"HVOL period recomputes without the Autopilot", HvolPageDef,
         [](OrvaChart& c) { c.autopilot.strategy.System = 9; }, [](PageEngine& e) { e.Type(hvol::kPeriod, L"20"); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.PERIOD_HVOL == 20; },
         "invalidate 9, hint 4096"},
        {"HVOL relative scaling only draws", HvolPageDef, [](OrvaChart& c) { c.settings.HVOL_REL = 0; },
         [](PageEngine& e) { e.Check(hvol::kRelative, 1); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.HVOL_REL == 1; }, "hint 4096"},
        {"MFI row 2 recomputes and marks system 15", MfiPageDef, nullptr,
         [](PageEngine& e) { e.Type(mfi::kThresholdValue + 1, L"x"); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.MFI_THRESH[1] == 0.0; },
         "invalidate 12, autopilot, hint 4096"},
        {"MFI row 4 only draws", MfiPageDef, nullptr, [](PageEngine& e) { e.Type(mfi::kThresholdValue + 3, L"90"); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.MFI_THRESH[3] == 90.0; }, "hint 4096"},
        {"MFI period 0 stores 1 with a beep", MfiPageDef, nullptr, [](PageEngine& e) { e.Type(mfi::kPeriod, L"0"); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.MFI_PERIOD == 1; }, "beep, hint 4096"},
        {"MFI threshold colours start at 250", MfiPageDef, nullptr, [](PageEngine& e) { e.Pick(253, 0x98); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.MFI_PEN_THRESH[3].color == 0x98u; },
         "hint 4096"},
        {"OBV row 3 Value stores 1 and only draws", ObvPageDef, nullptr, [](PageEngine& e) { e.Select(289, 1); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.OBV_PV_THRESH[2] == 1; }, "hint 4096"},
        {"OBV line colour only draws", ObvPageDef, nullptr, [](PageEngine& e) { e.Pick(460, 0x97); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.PEN_OBV.color == 0x97u; }, "hint 4096"},
    };
    for (const IndicatorPageCase& c : cases) Run(c);
}

// The %B and PVO pages mark the strategy and ROC does not. The list rules are shown too: an arrow
// value of 2 has no item and shows no selection, while an unknown threshold mode, 5 or 3, is shown
// as Value, item 1. The first kind of list admits that it does not know the value; the second
// falls back.
TEST_F(IndicatorPagesTest, PercentBandsPriceVolumeOscillatorAndRateOfChangePages) {
    using orva::chart::OrvaChart;
    namespace b = percentb;
    const IndicatorPageCase cases[] = {
        {"%B period typed 2 then 20", PercentBPageDef, nullptr,
         [](PageEngine& e) {
             e.Type(b::kPeriod, L"2");
             e.Type(b::kPeriod, L"20");
         },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.B_PERIOD == 20; },
         "invalidate 18, autopilot, hint 4096, invalidate 18, autopilot, hint 4096"},
        {"%B period cleared stores 1 and keeps the text", PercentBPageDef, nullptr,
         [](PageEngine& e) { e.Type(b::kPeriod, L""); },
         [](const OrvaChart& c, const PageEngine& e) {
             return c.settings.B_PERIOD == 1 && e.State(b::kPeriod).text.empty();
         },
         "beep, hint 4096"},
        {"%B deviation 250", PercentBPageDef, nullptr, [](PageEngine& e) { e.Type(b::kDeviation, L"250"); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.B_DEVIATION == 250; },
         "invalidate 18, autopilot, hint 4096"},
        {"%B type and data recompute", PercentBPageDef, nullptr,
         [](PageEngine& e) {
             // Item numbers are stored as they are in both lists, including 0 for the data list. A
             // choice of item 0 is a real change and must recompute like any other.
             e.Select(b::kType, 1);
             e.Select(b::kData, 0);
         },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.B_TYPE == 1 && c.settings.B_DATA == 0; },
         "invalidate 18, autopilot, hint 4096, invalidate 18, autopilot, hint 4096"},
        {"%B display, pens and gradient only draw", PercentBPageDef, nullptr,
         [](PageEngine& e) {
             e.Select(b::kDisplayAs, 1);
             e.Select(849, 3);
             e.Check(1021, 0);
         },
         [](const OrvaChart& c, const PageEngine&) {
             return c.settings.B_STYLE == 1 && c.settings.SHOW_GRADIENT_PRCB == 0;
         },
         "hint 4096, hint 4096, hint 4096"},
        {"%B arrow 2 shows no selection", PercentBPageDef, [](OrvaChart& c) { c.settings.B_SHOW_ARROW = 2; }, nullptr,
         [](const OrvaChart&, const PageEngine& e) { return e.State(282).selection == -1; }, ""},
        {"%B mode 5 loads as Value", PercentBPageDef, [](OrvaChart& c) { c.settings.B_PV_THRESH[0] = 5; }, nullptr,
         [](const OrvaChart&, const PageEngine& e) { return e.State(287).selection == 1; }, ""},
        {"%B on another system recomputes and posts nothing", PercentBPageDef,
         [](OrvaChart& c) {
             // The condition is on, but neither 3 nor 4 is the page's system, so no mark is
             // expected. Switching UseCond on is thus not enough by itself; the second system has
             // to match as well.
             c.autopilot.strategy.System = 3;
             c.autopilot.strategy.UseCond = true;
             c.autopilot.strategy.System2 = 4;
         },
         [](PageEngine& e) { e.Type(b::kPeriod, L"15"); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.B_PERIOD == 15; }, "invalidate 18, hint 4096"},
        {"PVO minus then a digit stores 1 twice with beeps", PvoPageDef, nullptr,
         [](PageEngine& e) {
             // The lone minus sign is not yet a number and "-4" is below the least period, so both
             // entries end with 1 stored and a beep. Neither recomputes, which is why the expected
             // string has two beeps and no "invalidate".
             e.Type(pvo::kTrigger, L"-");
             e.Type(pvo::kTrigger, L"-4");
         },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.PVO_PERIOD3 == 1; },
         "beep, hint 4096, beep, hint 4096"},
        {"PVO period marks system 18", PvoPageDef, nullptr, [](PageEngine& e) { e.Type(pvo::kPeriod2, L"26"); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.PVO_PERIOD2 == 26; },
         "invalidate 20, autopilot, hint 4096"},
        {"PVO thresholds and pens only draw", PvoPageDef, nullptr,
         [](PageEngine& e) {
             // Threshold 555 accepts a negative fraction, unlike the period edits. The value -2.25
             // is a sum of powers of two, so the stored double can be compared with == without
             // rounding trouble.
             e.Type(555, L"-2.25");
             e.Pick(464, 0x90);
         },
         [](const OrvaChart& c, const PageEngine&) {
             return c.settings.PVO_THRESH[2] == -2.25 && c.settings.PEN_PVO2.color == 0x90u;
         },
         "hint 4096, hint 4096"},
        {"ROC period with an Autopilot on any system posts nothing", RocPageDef,
         [](OrvaChart& c) { c.autopilot.strategy.System = 21; }, [](PageEngine& e) { e.Type(573, L"12"); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.ROC_PERIOD == 12; },
         "invalidate 21, hint 4096"},
        {"ROC mode 3 loads as Value", RocPageDef, [](OrvaChart& c) { c.settings.ROC_PV_THRESH[2] = 3; }, nullptr,
         [](const OrvaChart&, const PageEngine& e) { return e.State(289).selection == 1; }, ""},
        {"ROC level shown again with two decimals", RocPageDef, [](OrvaChart& c) { c.settings.ROC_THRESH[1] = -7.5; },
         nullptr, [](const OrvaChart&, const PageEngine& e) { return e.State(554).text == L"-7.50"; },
         ""},
    };
    for (const IndicatorPageCase& c : cases) Run(c);
}

// The TRIX trigger period and the book's hidden sequence: the trigger value
// entered while the first step is set sets the second; any other entry
// (also a corrected one) clears the first.
TEST_F(IndicatorPagesTest, TrixTriggerPeriodAdvancesTheHiddenSequence) {
    // The trigger text is built from the page's constant, so the cases stay valid if that number
    // changes. It needs at least two digits, though: the case that types the digits one after the
    // other takes the first digit as a different value, and with a single digit both entries would
    // be the same text.
    const std::wstring trigger = std::to_wstring(kTrixHiddenTrigger);
    // A neighbouring number serves as the wrong entry. Being one larger than the trigger it is an
    // ordinary valid period, so this case differs from the emptied edit, where the value is
    // corrected.
    const std::wstring other = std::to_wstring(kTrixHiddenTrigger + 1);
    struct Case {
        const char* name;
        bool step1;
        std::vector<std::wstring> typed;
        bool step1After, step2After;
    };
    // The fourth and fifth values of a row are steps 1 and 2 afterwards. Typing the digits one by
    // one fails because the first digit is already another value and clears step 1; when the full
    // number arrives, step 1 is no longer set and step 2 stays clear. Only the whole number in a
    // single entry, with step 1 set, gets through.
    const Case cases[] = {
        {"the trigger value in one step with step 1 set", true, {trigger}, true, true},
        {"the trigger value in one step without step 1", false, {trigger}, false, false},
        {"the digits one after the other", true, {trigger.substr(0, 1), trigger}, false, false},
        {"another value", true, {other}, false, false},
        {"an emptied edit", true, {L""}, false, false},
        {"another value entered before the trigger value", true, {other, trigger}, false, false},
    };
    for (const Case& c : cases) {
        chart_.LoadFactoryDefaults(kTrixKind, true);
        // The steps live in the services object, which the loop shares, so they are set anew for
        // each case. The third step starts clear and is expected to stay clear, whatever is typed.
        services_.hiddenSteps = {c.step1, false, false};
        PageEngine engine(TrixPageDef(), services_);
        engine.LoadControls();
        for (const std::wstring& text : c.typed) engine.Type(trix::kTriggerPeriod, text);
        EXPECT_EQ(services_.hiddenSteps[0], c.step1After) << c.name;
        EXPECT_EQ(services_.hiddenSteps[1], c.step2After) << c.name;
        EXPECT_FALSE(services_.hiddenSteps[2]) << c.name;
    }
    // The TRIX period itself takes no part.
    services_.hiddenSteps = {true, false, false};
    // The same number goes into the neighbouring edit. Step 1 has to stay set and step 2 clear:
    // the period edit must neither advance the sequence nor break it, although it lies on the same
    // page and takes the same text.
    PageEngine engine(TrixPageDef(), services_);
    engine.LoadControls();
    engine.Type(trix::kPeriod, trigger);
    EXPECT_TRUE(services_.hiddenSteps[0]);
    EXPECT_FALSE(services_.hiddenSteps[1]);
}

// Covers a visibility box read from a pen and a check box stored inverted. On the AD page Show MA
// works through the average pen's null style, and showing it again stores solid. On the volume
// page a ticked status bar box stores false in STATUS_VOI, because true there means that the open
// interest is shown.
TEST_F(IndicatorPagesTest, TrixWilliamsAccumulationAndVolumePages) {
    using orva::chart::OrvaChart;
    namespace v = volume;
    const IndicatorPageCase cases[] = {
        {"TRIX trigger emptied stores 1 with a beep", TrixPageDef, nullptr,
         [](PageEngine& e) { e.Type(trix::kTriggerPeriod, L""); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.TRIX_TRIG_PERIOD == 1; }, "beep, hint 4096"},
        {"TRIX period marks system 21", TrixPageDef, nullptr, [](PageEngine& e) { e.Type(trix::kPeriod, L"15"); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.TRIX_PERIOD == 15; },
         "invalidate 27, autopilot, hint 4096"},
        {"TRIX display, gradient, thresholds and arrows only draw", TrixPageDef, nullptr,
         [](PageEngine& e) {
             e.Select(trix::kDisplayAs, 1);
             e.Check(1021, 0);
             e.Type(553, L"0.5");
             e.Select(282, 1);
         },
         [](const OrvaChart& c, const PageEngine&) {
             return c.settings.TRIX_STYLE == 1 && c.settings.TRIX_THRESH[0] == 0.5 && c.settings.TRIX_SHOW_ARROW == 1;
         },
         "hint 4096, hint 4096, hint 4096, hint 4096"},
        {"AD Show MA cleared nulls the pen, recomputes, marks system 10", WadPageDef, nullptr,
         [](PageEngine& e) { e.Check(wad::kShowAverage, 0); },
         [](const OrvaChart& c, const PageEngine& e) {
             // Hiding the average recomputes and marks the strategy, although it looks like a mere
             // drawing change. The style list falls back to item 0, as it has no item for the null
             // style.
             return c.settings.PEN_WADMA.style == static_cast<std::uint32_t>(kNullPenStyle) &&
                    e.State(wad::kAverageStyle).selection == 0;
         },
         "invalidate 0, autopilot, hint 4096"},
        {"AD Show MA ticked stores solid whatever the style was", WadPageDef,
         [](OrvaChart& c) { c.settings.PEN_WADMA.style = kNullPenStyle; },
         [](PageEngine& e) { e.Check(wad::kShowAverage, 1); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.PEN_WADMA.style == 0u; },
         "invalidate 0, autopilot, hint 4096"},
        {"AD a null average loads with Show MA cleared", WadPageDef,
         [](OrvaChart& c) { c.settings.PEN_WADMA.style = kNullPenStyle; }, nullptr,
         [](const OrvaChart&, const PageEngine& e) { return e.State(wad::kShowAverage).check == 0; }, ""},
        {"AD Use Williams' AD recomputes either way", WadPageDef, [](OrvaChart& c) { c.settings.WAD_USE_WILLIAM = 1; },
         [](PageEngine& e) { e.Check(wad::kUseWilliams, 0); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.WAD_USE_WILLIAM == 0; },
         "invalidate 0, autopilot, hint 4096"},
        {"AD thresholds only draw", WadPageDef, nullptr, [](PageEngine& e) { e.Type(554, L"3"); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.WAD_THRESH[1] == 3.0; }, "hint 4096"},
        {"volume in the status bar ticked stores 0", VolumePageDef, [](OrvaChart& c) { c.prefsVOI.STATUS_VOI = true; },
         [](PageEngine& e) { e.Check(v::kInStatusBar, 1); },
         [](const OrvaChart& c, const PageEngine&) { return !c.prefsVOI.STATUS_VOI; }, "hint 4096"},
        {"volume in the status bar cleared stores 1", VolumePageDef,
         [](OrvaChart& c) { c.prefsVOI.STATUS_VOI = false; }, [](PageEngine& e) { e.Check(v::kInStatusBar, 0); },
         [](const OrvaChart& c, const PageEngine&) { return c.prefsVOI.STATUS_VOI; }, "hint 4096"},
        {"a record with the open interest in the status bar loads unticked", VolumePageDef,
         [](OrvaChart& c) { c.prefsVOI.STATUS_VOI = true; }, nullptr,
         [](const OrvaChart&, const PageEngine& e) { return e.State(v::kInStatusBar).check == 0; }, ""},
        {"the bar colours change only their pens' colours", VolumePageDef,
         [](OrvaChart& c) {
             // The style of one pen and the width of the other are set to unusual values first.
             // The colour picks must leave them alone, so a page that stored a whole new pen
             // instead of its colour would fail here.
             c.prefsVOI.PEN_VOL.style = 2;
             c.prefsVOI.PEN_VOL2.width.x = 3;
         },
         [](PageEngine& e) {
             e.Pick(v::kClosedHigher, 0x0000FF);
             e.Pick(v::kClosedLower, 0x00FF00);
         },
         [](const OrvaChart& c, const PageEngine&) {
             // The pen names do not follow the order of the pickers: closed higher is PEN_VOL2 and
             // closed lower is PEN_VOL. Two different colours are used, so swapped pens would be
             // noticed.
             return c.prefsVOI.PEN_VOL2.color == 0x0000FFu && c.prefsVOI.PEN_VOL.color == 0x00FF00u &&
                    c.prefsVOI.PEN_VOL.style == 2u && c.prefsVOI.PEN_VOL2.width.x == 3;
         },
         "hint 4096, hint 4096"},
        {"no volume change recomputes", VolumePageDef, nullptr,
         [](PageEngine& e) {
             // Touches two switches, a threshold value and a threshold mode, and expects four lone
             // hints. The volume page has no control here that leads to a recompute or to the
             // Autopilot.
             e.Check(v::kUseBoth, 1);
             e.Check(v::kSameScale, 1);
             e.Type(556, L"1000");
             e.Select(290, 1);
         },
         [](const OrvaChart& c, const PageEngine&) {
             return c.prefsVOI.TWO_COLOR_VOI && c.prefsVOI.SAMES_VOI && c.prefsVOI.VOL_THRESH[3] == 1000.0 &&
                    c.prefsVOI.VOL_PV_THRESH[3] == 1;
         },
         "hint 4096, hint 4096, hint 4096, hint 4096"},
    };
    for (const IndicatorPageCase& c : cases) Run(c);
}

// On this page effects are assigned to single controls more finely than elsewhere: the first
// threshold's check recomputes, while the second check and the first row's value only draw. The
// period arrays count from 0, so kRocPeriods[2] edits KST_ROC_PERIOD3 and kPeriods[3] edits
// KST_PERIOD4.
TEST_F(IndicatorPagesTest, KnowSureThingPage) {
    using orva::chart::OrvaChart;
    const IndicatorPageCase cases[] = {
        {"the ROC period of MA 3 recomputes and marks system 14", KstPageDef, nullptr,
         [](PageEngine& e) { e.Type(kst::kRocPeriods[2], L"12"); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.KST_ROC_PERIOD3 == 12; },
         "invalidate 10, autopilot, hint 4096"},
        {"0 in the MA 4 period stores 1 with a beep", KstPageDef, nullptr,
         [](PageEngine& e) { e.Type(kst::kPeriods[3], L"0"); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.KST_PERIOD4 == 1; }, "beep, hint 4096"},
        {"the second system 14 with the condition off", KstPageDef,
         [](OrvaChart& c) {
             c.autopilot.strategy.System = 5;
             c.autopilot.strategy.System2 = kKstSystem;
         },
         [](PageEngine& e) { e.Type(kst::kTriggerPeriod, L"9"); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.KST_TRIG_PERIOD == 9; },
         "invalidate 10, hint 4096"},
        {"Type Line recomputes like the calculation", KstPageDef, nullptr,
         [](PageEngine& e) {
             // The display type recomputes here, while on the TRIX and Momentum pages the
             // comparable choice only draws. Treating it as a drawing change for the sake of
             // uniformity would break the first half of the expected string.
             e.Select(kst::kType, 1);
             e.Select(kst::kCalculation, 2);
         },
         [](const OrvaChart& c, const PageEngine&) {
             return c.settings.KST_TYPE == 1 && c.settings.KST_CALC_TYPE == 2;
         },
         "invalidate 10, autopilot, hint 4096, invalidate 10, autopilot, hint 4096"},
        {"check 1 recomputes, check 2 and the row 1 value only draw", KstPageDef, nullptr,
         [](PageEngine& e) {
             // Only the first of the three actions recomputes, so the string starts with one full
             // set and ends with two lone hints. The first row's value, 0, has no part in the
             // computation although the first row's check has.
             e.Check(405, 1);
             e.Check(406, 1);
             e.Type(553, L"0");
         },
         [](const OrvaChart& c, const PageEngine&) {
             return c.settings.KST_DISP_THRESH[0] == 1 && c.settings.KST_DISP_THRESH[1] == 1;
         },
         "invalidate 10, autopilot, hint 4096, hint 4096, hint 4096"},
        {"Value in the row-2 list 291 stores 1", KstPageDef, nullptr, [](PageEngine& e) { e.Select(291, 1); },
         [](const OrvaChart& c, const PageEngine&) {
             // List 291 is the second row on this page, whereas 294 is the fourth on the OSV page,
             // so the numbering does not start at the same place everywhere. The untouched first
             // row is checked as well, to catch a choice that lands one row off.
             return c.settings.KST_PV_THRESH[1] == 1 && c.settings.KST_PV_THRESH[0] == 0;
         },
         "hint 4096"},
    };
    for (const IndicatorPageCase& c : cases) Run(c);
}

// The option pages' strike list: every option of the chain in the chain's
// order, the chart's option selected, usable on the chart types that trade
// it; choosing an item sets the chart's option and only redraws.
class StrikePagesTest : public IndicatorFamilyTest {
protected:
    // Gives the chart bars and an option chain before each test. The four options are added as 100
    // P, 100 C, 95 P, 95 C, the reverse of the order the list must show, so a list that merely
    // repeated the order of entry would fail.
    void SetUp() override {
        month_.AddWeekdayBars(30);
        month_.BindTo(chart_);
        for (float strike : {100.0f, 95.0f})
            for (char letter : {'P', 'C'}) chain_->AddStrike(strike, letter);
        chart_.optionsMonth = chain_;
    }
    std::vector<std::wstring> Texts(const PageEngine& e) const { return e.State(strike::kList).items; }
    orva::chart::test::MonthFixture month_;
    // Held by shared_ptr because the chart gets a share of it. A test can take the chain away from
    // the chart and give it back for the next case without rebuilding the options.
    std::shared_ptr<orva::marketdata::VContractMonthOptions> chain_ =
        std::make_shared<orva::marketdata::VContractMonthOptions>(nullptr, nullptr, 2014, 12);
};

TEST_F(StrikePagesTest, ListOrdersSelectsAndChooses) {
    // The prices are formatted by the chart itself, so the expected texts follow its price format
    // and the test checks order and letters, not a number of decimals.
    const std::wstring p95 = chart_.FormatPrice(95), p100 = chart_.FormatPrice(100);
    // Ordered by strike and then call before put, which fixes the item numbers the cases use: 95 C
    // is 0, 95 P is 1, 100 C is 2 and 100 P is 3.
    const std::vector<std::wstring> expected = {p95 + L" C", p95 + L" P", p100 + L" C", p100 + L" P"};
    struct Case {
        const char* name;
        float strike;
        char letter;
        int selected;
    };
    // Prices of 0 and -1 both stand for no option and select nothing, as does 97.5, which lies
    // between two listed strikes. A lower-case letter is matched like its capital, so 95 with 'p'
    // selects item 1.
    const Case cases[] = {
        {"the put at 100", 100, 'P', 3},
        {"the call at 95", 95, 'C', 0},
        {"no option chosen (price 0)", 0, 'C', -1},
        {"no option chosen (price -1)", -1, 'C', -1},
        {"an option the chain no longer lists", 97.5f, 'C', -1},
        {"a letter given in lower case", 95, 'p', 1},
    };
    // The same list serves two pages, so the whole body runs for both. The failure texts add the
    // kind, since the case names alone would not tell the two pages apart.
    for (const PageDef* def : {&OsvPageDef(), &StrikePageDef()}) {
        for (const Case& c : cases) {
            chart_.optionStrike = c.strike;
            chart_.optionKind = c.letter;
            PageEngine engine(*def, services_);
            engine.LoadControls();
            EXPECT_EQ(Texts(engine), expected) << c.name << " on kind " << def->kind;
            EXPECT_EQ(engine.State(strike::kList).selection, c.selected) << c.name << " on kind " << def->kind;
            // The list is usable even when nothing is selected. Whether it is enabled depends on
            // the chart's type and its chain, not on the current option, or a user without an
            // option could never choose one.
            EXPECT_TRUE(engine.State(strike::kList).enabled) << c.name;
        }
        // Starts from the put at 100 so that choosing item 0, the call at 95, has to change the
        // strike and the letter alike. If either were already right, a page that stored just one
        // of them could pass.
        chart_.optionStrike = 100;
        chart_.optionKind = 'P';
        PageEngine engine(*def, services_);
        engine.LoadControls();
        // Taken after the load and compared after the choice. The strike and the letter have
        // changed by then, yet the snapshot must be equal: the chosen option belongs to the chart
        // and is not one of the book's settings that the snapshot covers.
        const std::string before = test::ChartSnapshot(chart_);
        services_.calls.clear();
        engine.Select(strike::kList, 0);
        EXPECT_EQ(chart_.optionStrike, 95.0f);
        EXPECT_EQ(chart_.optionKind, 'C');
        EXPECT_EQ(services_.Calls(), "hint 4096");
        EXPECT_EQ(test::ChartSnapshot(chart_), before) << "the book's settings changed with the option";
        services_.calls.clear();
        engine.Select(strike::kList, -1);  // no selection: nothing stored, still a redraw
        // A selection of -1 has no option behind it. The strike chosen before must remain, and the
        // item number must not be used to look anything up in the chain.
        EXPECT_EQ(chart_.optionStrike, 95.0f);
        EXPECT_EQ(services_.Calls(), "hint 4096");
    }
}

TEST_F(StrikePagesTest, ListIsUsableOnlyWhereTheOptionTrades) {
    namespace type = orva::chart::chart_type;
    struct Case {
        const char* name;
        int chartType;
        bool withChain;
        bool enabled;
        std::size_t items;
    };
    // A chart type that does not trade the option disables the list but leaves its four items in
    // place. Without a chain the list is both empty and disabled, although the chart type would
    // allow it. The two conditions are thus separate, and being enabled needs both.
    const Case cases[] = {
        {"a contract daily chart", type::kContractDaily, true, true, 4},
        {"a long-term daily chart", 2, true, true, 4},
        {"a long-term weekly chart", 3, true, false, 4},
        {"a long-term monthly chart", 4, true, false, 4},
        {"a spread chart", 5, true, false, 4},
        {"a chart without option data", type::kContractDaily, false, false, 0},
    };
    for (const Case& c : cases) {
        chart_.TYPE = c.chartType;
        // Set in each case, because the loop reuses one chart: a chain removed by one row would
        // otherwise still be missing in the next. Setting null drops the chart's share while the
        // fixture keeps the chain alive.
        chart_.optionsMonth = c.withChain ? chain_ : nullptr;
        PageEngine engine(StrikePageDef(), services_);
        engine.LoadControls();
        EXPECT_EQ(engine.State(strike::kList).enabled, c.enabled) << c.name;
        EXPECT_EQ(engine.State(strike::kList).items.size(), c.items) << c.name;
        // The rest of the page still loads and stores.
        services_.calls.clear();
        // Control 555 is the third threshold's value and 294 the fourth row's mode. They are tried
        // in each case, including those with a disabled or empty list, to show that the strike
        // list does not stop the page from working.
        engine.Type(555, L"2.5");
        EXPECT_EQ(chart_.settings.STRK_THRESH[2], 2.5) << c.name;
        engine.Select(294, 1);
        EXPECT_EQ(chart_.settings.STRK_PV_THRESH[3], 1) << c.name;
        EXPECT_EQ(services_.Calls(), "hint 4096, hint 4096") << c.name;
    }
}

// Repeats the control mapping of the option pages on a plain chart. This fixture binds no option
// chain, which is what the OSV row with a null setup and a null action relies on to see an empty,
// disabled list with no selection.
TEST_F(IndicatorPagesTest, OptionPagesOnlyRedraw) {
    using orva::chart::OrvaChart;
    const IndicatorPageCase cases[] = {
        {"OSV over valued is the second pen", OsvPageDef, nullptr, [](PageEngine& e) { e.Pick(464, 0x61); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.COLOR_OSV2.color == 0x61u; }, "hint 4096"},
        {"OSV mode list of row 4 is 294", OsvPageDef, nullptr, [](PageEngine& e) { e.Select(294, 1); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.OSV_PV_THRESH[3] == 1; }, "hint 4096"},
        {"OSV a chart without option data loads an empty, disabled list", OsvPageDef, nullptr, nullptr,
         [](const OrvaChart&, const PageEngine& e) {
             return e.State(strike::kList).items.empty() && !e.State(strike::kList).enabled &&
                    e.State(strike::kList).selection == -1;
         },
         ""},
        {"strike market pen is the second", StrikePageDef, nullptr, [](PageEngine& e) { e.Select(849, 2); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.COLOR_VOI_STRK2.width.x == LineThickCodeAt(2); },
         "hint 4096"},
    };
    for (const IndicatorPageCase& c : cases) Run(c);
}

// The groups' boxes work through pen styles, as on the Momentum page, but the style list behaves
// differently: hiding a line here keeps the list's choice, and showing it again uses that choice.
// Hiding also only draws. Recomputing is left to the data choice and the averages' periods, and
// neither marks the Autopilot.
TEST_F(IndicatorPagesTest, CommitmentOfTradersPage) {
    using orva::chart::OrvaChart;
    // The shading box and the slider are enabled separately, and the percentage text goes with the
    // slider. The box follows the display type, and the slider also needs the shading to be
    // switched on, so a usable slider beside a disabled box is not an expected state.
    auto shadingEnabling = [](const PageEngine& e, bool box, bool slider) {
        return e.State(cot::kShading).enabled == box && e.State(cot::kStrength).enabled == slider &&
               e.State(cot::kStrengthText).enabled == slider;
    };
    const IndicatorPageCase cases[] = {
        {"unchecking Open Interest hides its line without recomputing", CotPageDef, nullptr,
         [](PageEngine& e) { e.Check(cot::kOpenInterest, 0); },
         [](const OrvaChart& c, const PageEngine&) {
             return c.settings.PEN_COTOI.style == static_cast<std::uint32_t>(kNullPenStyle);
         },
         "hint 4096"},
        {"checking a hidden group gives it the style its list shows", CotPageDef,
         [](OrvaChart& c) { c.settings.PEN_COTOI.style = kNullPenStyle; },
         [](PageEngine& e) {
             // The order matters. The style is chosen first, the line is hidden, which puts the
             // null style into the pen, and then it is shown. The chart no longer holds the chosen
             // style at that point, so the expected code for item 2 can come only from the list.
             e.Select(cot::kOpenInterestStyle, 2);
             e.Check(cot::kOpenInterest, 0);
             e.Check(cot::kOpenInterest, 1);
         },
         [](const OrvaChart& c, const PageEngine&) {
             return c.settings.PEN_COTOI.style == static_cast<std::uint32_t>(LineStyleCodeAt(2));
         },
         "hint 4096, hint 4096, hint 4096"},
        {"a group hidden at load shows Solid when checked", CotPageDef,
         [](OrvaChart& c) { c.settings.PEN_LARGE.style = kNullPenStyle; },
         [](PageEngine& e) { e.Check(cot::kLarge, 1); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.PEN_LARGE.style == 0u; }, "hint 4096"},
        {"Net as Lines disables the shading", CotPageDef,
         [](OrvaChart& c) {
             // The shading flag is 1 and type 2 allows shading. Changing to item 1 must disable
             // the box and the slider, even though the flag that would enable the slider is still
             // set.
             c.settings.COT_TYPE = 2;
             c.settings.COT_SHADE_SHOW = 1;
         },
         [](PageEngine& e) { e.Select(cot::kDisplayAs, 1); },
         [=](const OrvaChart& c, const PageEngine& e) {
             return c.settings.COT_TYPE == 1 && shadingEnabling(e, false, false);
         },
         "hint 4096"},
        {"Long & Short as Histogram enables the box, the slider follows the flag", CotPageDef,
         [](OrvaChart& c) {
             // Goes from a type without shading to one with it while the flag is 0. The box
             // becomes usable and the slider does not, so the slider has to look at the flag and
             // not just at the display type.
             c.settings.COT_TYPE = 0;
             c.settings.COT_SHADE_SHOW = 0;
         },
         [](PageEngine& e) { e.Select(cot::kDisplayAs, 2); },
         [=](const OrvaChart&, const PageEngine& e) { return shadingEnabling(e, true, false); }, "hint 4096"},
        {"checking the shading enables the slider", CotPageDef,
         [](OrvaChart& c) {
             c.settings.COT_TYPE = 3;
             c.settings.COT_SHADE_SHOW = 0;
         },
         [](PageEngine& e) { e.Check(cot::kShading, 1); },
         [=](const OrvaChart& c, const PageEngine& e) {
             return c.settings.COT_SHADE_SHOW == 1 && shadingEnabling(e, true, true);
         },
         "hint 4096"},
        {"the slider at 35 stores 35 and reads 35%", CotPageDef, nullptr,
         [](PageEngine& e) { e.Slide(cot::kStrength, 35); },
         [](const OrvaChart& c, const PageEngine& e) {
             return c.settings.COT_SHADE == 35 && e.State(cot::kStrengthText).text == L"35%";
         },
         "hint 4096"},
        {"the slider at 5 reads 5% while moved", CotPageDef, nullptr, [](PageEngine& e) { e.Slide(cot::kStrength, 5); },
         [](const OrvaChart& c, const PageEngine& e) {
             // The text is unpadded while the slider moves, "5%", but a load of the same strength
             // writes "05%", as a later row shows. The two texts come from different paths, and a
             // change to a common format would break one of these rows. A slider position of 0 is
             // raised to 1 before it is stored.
             return c.settings.COT_SHADE == 5 && e.State(cot::kStrengthText).text == L"5%";
         },
         "hint 4096"},
        {"a strength of 5 reads 05% after a load", CotPageDef, [](OrvaChart& c) { c.settings.COT_SHADE = 5; }, nullptr,
         [](const OrvaChart&, const PageEngine& e) {
             return e.State(cot::kStrengthText).text == L"05%" && e.State(cot::kStrength).position == 5;
         },
         ""},
        {"a slider position of 0 stores 1", CotPageDef, nullptr, [](PageEngine& e) { e.Slide(cot::kStrength, 0); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.COT_SHADE == 1; }, "hint 4096"},
        {"Use Options Data stores 1 and recomputes", CotPageDef, [](OrvaChart& c) { c.settings.COT_DATA = 0; },
         [](PageEngine& e) { e.Check(cot::kOptionsData, 1); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.COT_DATA == 1; }, "invalidate 5, hint 4096"},
        {"a data value of 2 loads unchecked", CotPageDef, [](OrvaChart& c) { c.settings.COT_DATA = 2; }, nullptr,
         [](const OrvaChart&, const PageEngine& e) { return e.State(cot::kOptionsData).check == 0; }, ""},
        {"thresholds show no decimals; colours 254, 255", CotPageDef,
         [](OrvaChart& c) { c.settings.COT_THRESH[1] = 12.0; },
         [](PageEngine& e) { e.Pick(255, 0x3C); },
         [](const OrvaChart& c, const PageEngine& e) {
             // Thresholds on this page show no decimals, so 12.0 reads "12", whereas the ROC page
             // shows -7.5 as "-7.50". Picker 255 has to reach the fourth pen.
             return e.State(554).text == L"12" && c.settings.COT_PEN_THRESH[3].color == 0x3Cu;
         },
         "hint 4096"},
        {"the averages' periods recompute without the Autopilot", CotPageDef,
         [](OrvaChart& c) { c.autopilot.strategy.System = 5; }, [](PageEngine& e) { e.Type(cot::kPeriod2, L"10"); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.COT_PERIOD2 == 10; }, "invalidate 5, hint 4096"},
        {"the COT indicator only draws", CotPageDef, [](OrvaChart& c) { c.settings.SHOW_JBCOT = 0; },
         [](PageEngine& e) { e.Check(cot::kIndicator, 1); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.SHOW_JBCOT == 1; }, "hint 4096"},
    };
    for (const IndicatorPageCase& c : cases) Run(c);
}

// The Quartz Nine rows are named after the chart's month and the months
// that follow it in the symbol's list; rows without a month read "Doesn't
// exist" and are disabled; a symbol the list does not hold leaves the rows
// as they were.
class QuartzNinePageTest : public IndicatorFamilyTest {
protected:
    // Builds two years of five months each, ten contracts with the indexes 0 to 9, which the tests
    // use as positions in the symbol's list. The code and the description are copied out before
    // the contract is moved into the symbol, because m is empty after the move.
    void SetUp() override {
        for (int year : {2024, 2025})
            for (int month : {3, 5, 7, 9, 12}) {
                auto m = std::make_unique<orva::marketdata::VContractMonthFutures>(symbol_.get(), year, month);
                codes_.push_back(m->GetName());
                descriptions_.push_back(orva::platform::Utf8ToWide(m->GetDescription(2)));
                symbol_->FuturesContracts()[m->GetName()] = std::move(m);
            }
        // The directory holds a plain pointer and the fixture remains the owner. Pages look the
        // symbol up by its number, so without this entry even the known symbol would count as
        // unknown.
        directory_.symbols[symbol_->GetId()] = symbol_.get();
    }
    // Puts the chart on the month at the given position, 0 to 9. The position is not checked
    // against the list, so a larger one would read past the end of codes_.
    void OnMonth(std::size_t index) {
        chart_.contractKey = orva::marketdata::ContractKey(symbol_->GetId(), codes_[index]);
    }
    // The order of these members matters. They are destroyed in reverse, so the installed
    // directory is taken down first, then the directory, and the symbol it points to goes last.
    std::unique_ptr<orva::marketdata::VSymbolFutures> symbol_ =
        std::make_unique<orva::marketdata::VSymbolFutures>(nullptr, orva::chart::test::TestTerms());
    orva::marketdata::testing::FakeDirectory directory_;
    orva::marketdata::testing::ScopedDirectory installed_{&directory_};
    std::vector<std::string> codes_;
    std::vector<std::wstring> descriptions_;
};

TEST_F(QuartzNinePageTest, RowsNamedAfterTheFollowingMonths) {
    struct Case {
        const char* name;
        std::optional<std::size_t> month;  ///< the chart's month in the symbol's list; none: not listed
        int namedRows;
    };
    // With ten months, a chart on month 0 fills rows from months 0 to 6. Month 7 leaves 7, 8 and
    // 9, which name three rows, and month 9 leaves just itself. The case without a month uses a
    // code that the symbol does not list, so no row gets a name.
    const Case cases[] = {
        {"the first month names all seven rows", 0, 7},
        {"the third-last month names three rows", 7, 3},
        {"the last month names one row", 9, 1},
        {"a month the symbol does not list names none", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        if (c.month) OnMonth(*c.month);
        else chart_.contractKey = orva::marketdata::ContractKey(symbol_->GetId(), "2030Z");
        PageEngine engine(QuartzNinePageDef(), services_);
        engine.LoadControls();
        for (int row = 0; row < kQuartzNineRows; ++row) {
            const auto i = static_cast<std::size_t>(row);
            const bool named = row < c.namedRows;
            // The optional month is read only for a named row. The case without a month has zero
            // named rows, so the empty optional is never dereferenced; likewise the index stays
            // within the ten descriptions, the highest being 9.
            const std::wstring expected = named ? descriptions_[*c.month + i] : L"Doesn't exist";
            EXPECT_EQ(engine.State(quartz::kShow[i]).text, expected) << c.name << ", row " << row;
            // A row is enabled or disabled as a whole: its check box, colour, style and width
            // together. Checking the box alone would miss a picker left usable on a row that has
            // no month.
            for (int control : {quartz::kShow[i], quartz::kColour[i], quartz::kStyle[i], quartz::kWidth[i]})
                EXPECT_EQ(engine.State(control).enabled, named) << c.name << ", row " << row;
        }
        // The two switches apply to the page as a whole, so they stay usable even when no row has
        // a month.
        EXPECT_TRUE(engine.State(quartz::kDifference).enabled) << c.name;
        EXPECT_TRUE(engine.State(quartz::kInvert).enabled) << c.name;
    }
}

TEST_F(QuartzNinePageTest, AnUnknownSymbolLeavesTheRowsAsTheyWere) {
    // Month 8 of 0 to 9 gives a mixed page: two named rows and then rows without a month. Both
    // sorts of row are therefore on the page when the symbol becomes unknown.
    OnMonth(8);
    PageEngine engine(QuartzNinePageDef(), services_);
    engine.LoadControls();
    // An ASSERT, since the rest is meaningless if the first load failed: rows that were never
    // named would also be unchanged afterwards.
    ASSERT_EQ(engine.State(quartz::kShow[0]).text, descriptions_[8]);
    // The number belongs to no symbol in the directory, while the month code is a real one, so the
    // lookup fails at the symbol. This is a different case from a known symbol with an unlisted
    // month, where the rows are rewritten as missing.
    chart_.contractKey = orva::marketdata::ContractKey(symbol_->GetId() + 1, codes_[0]);
    // The same engine is loaded again, which is essential: the earlier texts live in its controls,
    // and a new engine would have none to keep. Named rows must keep their names, and the third
    // row must stay disabled.
    engine.LoadControls();
    EXPECT_EQ(engine.State(quartz::kShow[0]).text, descriptions_[8]);
    EXPECT_EQ(engine.State(quartz::kShow[1]).text, descriptions_[9]);
    EXPECT_EQ(engine.State(quartz::kShow[2]).text, L"Doesn't exist");
    EXPECT_FALSE(engine.State(quartz::kColour[2]).enabled);
}

TEST_F(IndicatorPagesTest, QuartzNineMarketProbabilityAndSeasonalsPages) {
    using orva::chart::OrvaChart;
    namespace s = seasonal;
    // Checks the fill pair and the scale pair together. Each button is compared with the expected
    // choice, so the test fails when both buttons of a pair are set or when neither is. Clicking
    // in one pair must leave the other as it was.
    auto radios = [](const PageEngine& e, int fill, int scale) {
        return e.State(s::kFillTrend1).check == (fill == 0) && e.State(s::kFillTrend2).check == (fill == 1) &&
               e.State(s::kScaleEntire).check == (scale == 0) && e.State(s::kScaleLast12).check == (scale == 1);
    };
    // Year lists hold the count less one as the item number: item 19 stores 20, item 0 stores 1,
    // and a stored 7 shows item 6. Counts of 0 and 21 fall outside the list and show no selection.
    // For the radio pairs, a stored fill of 3 is shown as Trend 2.
    const IndicatorPageCase cases[] = {
        {"unchecking row 3 hides line 3 without recomputing", QuartzNinePageDef, nullptr,
         [](PageEngine& e) { e.Check(quartz::kShow[3], 0); },
         [](const OrvaChart& c, const PageEngine&) {
             // Rows count from 0 on this page, so row 3 is the fourth line. Its neighbour, row 2,
             // must still be shown, which catches a box wired one row off.
             return c.settings.QZ9_SHOW[3] == 0 && c.settings.QZ9_SHOW[2] == 1;
         },
         "hint 4096"},
        {"row 1's pen is on 908, 909, 910", QuartzNinePageDef, nullptr,
         [](PageEngine& e) {
             e.Pick(908, 0x0A);
             e.Select(910, 3);
         },
         [](const OrvaChart& c, const PageEngine&) {
             // Each row has three pen controls in a run, with 908 the colour and 910 the width of
             // row 1. The width list stores the code that LineThickCodeAt gives for item 3, not
             // the 3 itself, and the pen of row 0 must not take the colour.
             return c.settings.QZ9_PEN[1].color == 0x0Au && c.settings.QZ9_PEN[1].width.x == LineThickCodeAt(3) &&
                    c.settings.QZ9_PEN[0].color != 0x0Au;
         },
         "hint 4096, hint 4096"},
        {"difference and inversion only draw", QuartzNinePageDef, nullptr,
         [](PageEngine& e) {
             e.Check(quartz::kDifference, 1);
             e.Check(quartz::kInvert, 1);
         },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.QZ9_MODE == 1 && c.settings.QZ9_INVERT == 1; },
         "hint 4096, hint 4096"},
        {"factory settings: all rows checked, both switches clear", QuartzNinePageDef, nullptr, nullptr,
         [](const OrvaChart&, const PageEngine& e) {
             for (int id : quartz::kShow)
                 if (e.State(id).check != 1) return false;
             return e.State(quartz::kDifference).check == 0 && e.State(quartz::kInvert).check == 0;
         },
         ""},
        {"probability years 20 stores 20 and recomputes", ProbabilityPageDef, nullptr,
         [](PageEngine& e) { e.Select(s::kProbabilityYears, 19); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.PERIOD_PROB1 == 20; }, "invalidate 19, hint 4096"},
        {"probability years 1 stores 1", ProbabilityPageDef, nullptr,
         [](PageEngine& e) { e.Select(s::kProbabilityYears, 0); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.PERIOD_PROB1 == 1; }, "invalidate 19, hint 4096"},
        {"a year count of 0 shows no selection and stays", ProbabilityPageDef,
         [](OrvaChart& c) { c.settings.PERIOD_PROB1 = 0; }, nullptr,
         [](const OrvaChart& c, const PageEngine& e) {
             // The stored 0 must survive the load. Showing no selection tells the user that the
             // count is not in the list, without replacing it by a value nobody chose.
             return e.State(s::kProbabilityYears).selection == -1 && c.settings.PERIOD_PROB1 == 0;
         },
         ""},
        {"a year count of 21 shows no selection", SeasonalsPageDef, [](OrvaChart& c) { c.settings.SEAS_YEARS2 = 21; },
         nullptr, [](const OrvaChart&, const PageEngine& e) { return e.State(s::kYears2).selection == -1; }, ""},
        {"a year count of 7 shows item 6", SeasonalsPageDef, [](OrvaChart& c) { c.settings.SEAS_YEARS1 = 7; }, nullptr,
         [](const OrvaChart&, const PageEngine& e) { return e.State(s::kYears1).selection == 6; }, ""},
        {"fill Trend 2 under Last 12 Months keeps the scale pair", SeasonalsPageDef,
         [](OrvaChart& c) {
             // Starts with the scale on Last 12 Months, stored as 1, and the fill on Trend 1,
             // stored as 0. The click changes the fill to 1 and only draws; the helper then
             // confirms that the scale pair still stands at 1.
             c.settings.SEAS_SCALE_ENTIRE = 1;
             c.settings.SEAS_FILL_WHICH = 0;
         },
         [](PageEngine& e) { e.Check(s::kFillTrend2, 1); },
         [=](const OrvaChart& c, const PageEngine& e) { return c.settings.SEAS_FILL_WHICH == 1 && radios(e, 1, 1); },
         "hint 4096"},
        {"Entire Contract stores 0 and recomputes", SeasonalsPageDef,
         [](OrvaChart& c) {
             // Both pairs start at 1, so the result of 1 and 0 shows that just the scale moved.
             // The scale enters the computation and recomputes, while the fill choice in the row
             // above only draws.
             c.settings.SEAS_SCALE_ENTIRE = 1;
             c.settings.SEAS_FILL_WHICH = 1;
         },
         [](PageEngine& e) { e.Check(s::kScaleEntire, 1); },
         [=](const OrvaChart& c, const PageEngine& e) { return c.settings.SEAS_SCALE_ENTIRE == 0 && radios(e, 1, 0); },
         "invalidate 23, hint 4096"},
        {"a fill choice of 3 loads as Trend 2", SeasonalsPageDef, [](OrvaChart& c) { c.settings.SEAS_FILL_WHICH = 3; },
         nullptr, [=](const OrvaChart& c, const PageEngine& e) { return radios(e, 1, c.settings.SEAS_SCALE_ENTIRE); },
         ""},
        {"fill background and trend switches only draw", SeasonalsPageDef, nullptr,
         [](PageEngine& e) {
             e.Check(s::kFill, 1);
             e.Check(s::kTrend2, 0);
             e.Pick(s::kFillColour, 0x5A);
         },
         [](const OrvaChart& c, const PageEngine&) {
             return c.settings.SEAS_FILL == 1 && c.settings.SHOW_SEAS2 == 0 && c.settings.PEN_SEAS3.color == 0x5Au;
         },
         "hint 4096, hint 4096, hint 4096"},
        {"seasonal years recompute", SeasonalsPageDef, nullptr, [](PageEngine& e) { e.Select(s::kYears2, 4); },
         [](const OrvaChart& c, const PageEngine&) { return c.settings.SEAS_YEARS2 == 5; }, "invalidate 23, hint 4096"},
    };
    for (const IndicatorPageCase& c : cases) Run(c);
}

}  // namespace
}  // namespace orva::prefs
