// Q-Calc: the range values and their profile reads, every search's trials in
// order with the count its progress display is given, the refusal of ranges
// that cannot run, and the search runner (best trial by the strictly-greater
// rule, parallel equal to serial, cancel, progress, failures).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "autopilot/AutopilotEngine.h"
#include "autopilot/AutopilotStrategy.h"
#include "autopilot/QCalcRanges.h"
#include "autopilot/QCalcSearch.h"
#include "platform/Registry.h"
#include "settings/RegistryServices.h"

namespace orva::autopilot {
namespace {

/// The trials of a plan as rows.
std::vector<std::vector<double>> QCalcRows(const QCalcPlan& plan) {
    std::vector<std::vector<double>> rows;
    // TrialCount() answers 0 for a plan of width 0, so the loop body doesn't run for such a plan
    // and the result is an empty list, on which front() and back() must not be called.
    for (std::size_t k = 0; k < plan.TrialCount(); ++k) {
        const auto t = plan.Trial(k);
        // Trial() returns a span into the plan's own vector. Copying the values lets the rows
        // outlive the plan, which callers need when they pass a temporary plan.
        rows.emplace_back(t.begin(), t.end());
    }
    return rows;
}

// Range values given by position, starting at box 1. Boxes beyond the list keep what a new
// QCalcBounds holds, so {0, 0, 2.0, 2.35} sets the bars-back pair of the stop search in boxes 3
// and 4. The list must not be longer than the box array.
QCalcBounds QCalcBoxes(std::initializer_list<double> values) {
    QCalcBounds b;
    std::size_t k = 0;
    for (double v : values) b.box[k++] = v;
    return b;
}

// ---- range values -----------------------------------------------------------------

TEST(QCalcRangesTest, EveryModeHasItsCaptionAndBoxes) {
    // The box count matters because the searches read their bounds by box number. Mode -5 has six
    // since its three stop styles take a pair of boxes apiece.
    struct Case {
        std::int32_t mode;
        const wchar_t* caption;
        std::size_t boxes;
    } cases[] = {
        {-1, L"Range settings for Conditional +/-", 4},
        {-2, L"Range settings for entry tics +/-", 2},
        {-3, L"Range settings for gap value", 2},
        {-4, L"Range settings for thrust values", 4},
        {-5, L"Range settings for stop value", 6},
        {-6, L"Range settings for limit", 4},
        {-10, L"Range settings for profitability values", 6},
        {-12, L"Range settings for non-active period values", 4},
        {-13, L"Range settings for > profitablity values", 6},
        {0, L"Range settings for CRS Indicator", 4},
        {1, L"Range settings for HTD Indicator", 2},
        {2, L"Range settings for Zig Zag Indicator", 1},
        {4, L"Range settings for PSAR Indicator", 6},
        {7, L"Range settings for RSI Indicator", 6},
        {8, L"Range settings for CCI Indicator", 6},
        {9, L"Range settings for % B Indicator", 4},
        {10, L"Range settings for AD Indicator", 2},
        {11, L"Range settings for CMF Indicator", 2},
        {12, L"Range settings for DMI Indicator", 6},
        {15, L"Range settings for MFI Indicator", 6},
        {16, L"Range settings for MOM Indicator", 4},
        {17, L"Range settings for PPO Indicator", 6},
        {18, L"Range settings for PVO Indicator", 6},
        {19, L"Range settings for % R Indicator", 6},
        {21, L"Range settings for TRIX Indicator", 4},
        {23, L"Range settings for MA Indicator", 4},
        {25, L"Range settings for ATR Stop Indicator", 4},
        {-42, L"Range settings for HTD w/BB Indicator", 6},
        {-44, L"Range settings for HTD w/KLT Indicator", 6},
        {-45, L"Range settings for HTD w/10X8 Indicator", 2},
        {1026, L"Range settings for Candlestick Auto-Recognition IH/SS", 4},
        {1027, L"Range settings for Candlestick Auto-Recognition MS/ES", 4},
        {1028, L"Range settings for Candlestick Auto-Recognition MDS/EDS", 2},
        {1029, L"Range settings for Candlestick Auto-Recognition PL/DC", 2},
        {1030, L"Range settings for Candlestick Auto-Recognition EG", 2},
        {1031, L"Range settings for Candlestick Auto-Recognition 3WS/3BC", 2},
        {1032, L"Range settings for Candlestick Auto-Recognition HR", 2},
        {1033, L"Range settings for Candlestick Auto-Recognition H/HM", 4},
        {1034, L"Range settings for Candlestick Auto-Recognition 3OU/3OD", 2},
        {1035, L"Range settings for Candlestick Auto-Recognition 3IU/3ID", 2},
        {1036, L"Range settings for Candlestick Auto-Recognition Moving Averages", 4},
    };
    // Comparing the sizes catches a mode that was added to the list without a row here; the
    // lookups in the loop catch a row that the list doesn't have.
    EXPECT_EQ(QCalcRangeModes().size(), std::size(cases));
    for (const Case& c : cases) {
        const QCalcRangeMode* m = FindQCalcRangeMode(c.mode);
        // An ASSERT, since the next two lines dereference the pointer.
        ASSERT_NE(m, nullptr) << c.mode;
        EXPECT_EQ(std::wstring(m->caption), c.caption) << c.mode;
        EXPECT_EQ(m->boxes.size(), c.boxes) << c.mode;
    }
    // Numbers in the gaps between the valid modes and just past the last pattern mode, 1036, must
    // find nothing rather than a neighbour.
    for (std::int32_t none : {3, 5, 26, 27, -7, 1037}) EXPECT_EQ(FindQCalcRangeMode(none), nullptr) << none;
}

TEST(QCalcRangesTest, BoxesShowTheirDefaultsInTheirFormats) {
    // One mode can mix formats: boxes 1, 4 and 6 of mode -5 show "2", "19.9" and "2000.00",
    // because they belong to the tic, bars-back and dollar stops. The box numbers here count from
    // 1.
    struct Case {
        std::int32_t mode;
        int box;
        const char* value;
        const wchar_t* shown;
        bool isDouble;
    } cases[] = {
        {-1, 2, "QCALC_2_1", L"20", false},        {-5, 1, "QCALC_1_5", L"2", true},
        {-5, 4, "QCALC_4_5", L"19.9", true},       {-5, 6, "QCALC_6_5", L"2000.00", true},
        {-6, 3, "QCALC_3_6", L"1.00", true},       {-13, 6, "QCALC_6_13", L"10", false},
        {2, 1, "QCALC_ZIG_1", L"0.05", true},      {8, 3, "QCALC_CCI_3", L"-110.00", true},
        {4, 6, "QCALC_PSAR_6", L"250", false},     {9, 3, "QCALC_PRCB_3", L"150", false},
        {-42, 6, "QCALC_HTD_4", L"10", false},     {-45, 1, "QCALC_HTD_3", L"2", false},
        {1026, 1, "QCALC_PAT_CWBP_1", L"2.0", true}, {1036, 4, "QCALC_PAT_PERIOD_MA2_2", L"39", false},
    };
    for (const Case& c : cases) {
        // Box numbers count from 1 and the vector from 0, hence the subtraction. The lookup is
        // dereferenced without a null check, so a mode used in this table must also be in the list
        // of modes.
        const QCalcRangeBox& box = FindQCalcRangeMode(c.mode)->boxes[static_cast<std::size_t>(c.box - 1)];
        EXPECT_STREQ(box.value, c.value) << c.mode << "/" << c.box;
        EXPECT_EQ(box.isDouble, c.isDouble) << c.value;
        EXPECT_EQ(FormatQCalcBox(box, box.defaultValue), c.shown) << c.value;
    }
    // The defaults button puts other texts in three places.
    EXPECT_EQ(FindQCalcRangeMode(-42)->boxes[5].buttonValue, 20.0);
    EXPECT_EQ(FindQCalcRangeMode(1026)->boxes[0].buttonValue, 0.0);
    EXPECT_EQ(FindQCalcRangeMode(1030)->boxes[0].buttonValue, 0.0);
    // Box 6 of mode -44 shares its stored value with box 6 of mode -42, but the button text
    // belongs to the box and not to the value, so here the optional is empty.
    EXPECT_FALSE(FindQCalcRangeMode(-44)->boxes[5].buttonValue.has_value());
}

TEST(QCalcRangesTest, ProfileValuesAreReadAtTheirExactWidthOverTheDefaults) {
    orva::platform::ScopedMemoryRegistry registry;
    // These three are named after their size in bytes, not their value: an int32 takes 4, a double
    // 8 and an int16 2. The size alone decides below whether a stored value is accepted.
    const std::int32_t four = 7;
    const double eight = 33.5;
    const std::int16_t two = 9;
    orva::settings::SetValToRegistry(kAutopilotProfileKey, "QCALC_1_4", &four, 4);    // int box, right size
    orva::settings::SetValToRegistry(kAutopilotProfileKey, "QCALC_2_4", &eight, 8);   // int box, wrong size
    orva::settings::SetValToRegistry(kAutopilotProfileKey, "QCALC_3_5", &eight, 8);   // double box, right size
    orva::settings::SetValToRegistry(kAutopilotProfileKey, "QCALC_4_5", &four, 4);    // double box, wrong size
    orva::settings::SetValToRegistry(kAutopilotProfileKey, "QCALC_HTD_3", &two, 2);   // wrong size
    // The strategy value names end in the mode's number without its sign: QCALC_1_4 is box 1 of
    // mode -4. Both reads must come after the writes above, as they take a copy of the values.
    const QCalcBounds thrust = ReadQCalcBounds(-4);
    const QCalcBounds stop = ReadQCalcBounds(-5);
    struct Case {
        const char* name;
        double actual, expected;
    } cases[] = {
        {"int32 read", thrust(1), 7.0},           {"8 bytes in an int box keep the default", thrust(2), 30.0},
        {"untouched default", thrust(3), 1.0},    {"double read", stop(3), 33.5},
        {"4 bytes in a double box keep the default", stop(4), 19.9},
        {"2 bytes keep the default", ReadQCalcBounds(-45)(1), 2.0},
    };
    // Exact comparison is right here: a stored double comes back with the same bits, and a
    // rejected value leaves the default as it was.
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;

    // A value belongs to its name: the three Herd Tide formula modes share it.
    ASSERT_TRUE(WriteQCalcBound(-45, 2, 14));
    // Written through box 2 of mode -45 and read back through box 6 of the other two modes, as
    // these boxes name the same profile value, QCALC_HTD_4.
    EXPECT_EQ(ReadQCalcBounds(-42)(6), 14.0);
    EXPECT_EQ(ReadQCalcBounds(-44)(6), 14.0);
    // The bound arrives as a double but must be stored as a 4-byte integer. Stored in 8 bytes, it
    // would be ignored by the next read, which would return the default.
    EXPECT_EQ(orva::settings::GetStringFromRegistry(kAutopilotProfileKey, "QCALC_HTD_4").size(), 4u);
    ASSERT_TRUE(WriteQCalcBound(-5, 6, 150.25));
    // Box 6 of mode -5 is a double box, so the full 8 bytes are stored and the .25 survives the
    // round trip.
    EXPECT_EQ(orva::settings::GetStringFromRegistry(kAutopilotProfileKey, "QCALC_6_5").size(), 8u);
    EXPECT_EQ(ReadQCalcBounds(-5)(6), 150.25);
    EXPECT_FALSE(WriteQCalcBound(-45, 3, 1)) << "mode -45 has two boxes";
    // The largest int32 is 2147483647, so 3e10 can't be stored in an integer box, and the write
    // must report that instead of storing a cut-off number.
    EXPECT_FALSE(WriteQCalcBound(-1, 1, 3e10)) << "not an int32";
}

// ---- strategy searches -------------------------------------------------------------------

struct QCalcPlanCase {
    // What one plan is expected to hold. The trials and the progress count are separate fields
    // because a search may announce a different total from the number of trials it runs.
    const char* name;
    QCalcPlan plan;
    std::size_t trials;
    std::int64_t progress;
    // The first and last trial pin both ends of the nested loops, with the outermost setting
    // first. Both lists stay empty when no trial is expected, and otherwise they must have the
    // same length.
    std::vector<double> first;
    std::vector<double> last;
};

// Checks a plan's size, progress total and two end trials. A failed ASSERT leaves this function
// but not the calling test, so the cases after it are still checked.
void ExpectQCalcPlan(const QCalcPlanCase& c) {
    SCOPED_TRACE(c.name);
    // The refusal is a wide string, so it is narrowed character by character to be printed with
    // the failure; that suits plain ASCII text.
    ASSERT_TRUE(c.plan.refusal.empty()) << std::string(c.plan.refusal.begin(), c.plan.refusal.end());
    ASSERT_EQ(c.plan.TrialCount(), c.trials);
    EXPECT_EQ(c.plan.progressTotal, c.progress);
    // A plan without trials has no first or last row, and front() on an empty vector is undefined.
    if (c.trials == 0) return;
    const auto rows = QCalcRows(c.plan);
    // Must hold before the loop, which uses the expected length to index the rows.
    ASSERT_EQ(rows.front().size(), c.first.size());
    for (std::size_t k = 0; k < c.first.size(); ++k) {
        // The tolerance is for loops that add a fractional step: the bars-back stop reaches 19.8
        // after 188 additions of 0.1, and the errors of those additions build up.
        EXPECT_NEAR(rows.front()[k], c.first[k], 1e-9) << "first trial, value " << k;
        EXPECT_NEAR(rows.back()[k], c.last[k], 1e-9) << "last trial, value " << k;
    }
}

TEST(QCalcStrategySearchTest, EverySearchWithTheDefaultRanges) {
    // A new strategy has its stop and limit in tics, so it serves the tic cases as well as the
    // searches that don't depend on a style.
    AutopilotStrategy tics;
    AutopilotStrategy barsBack;
    barsBack.StopStyle = kStopBarsBack;
    AutopilotStrategy dollars;
    dollars.StopStyle = kStopDollars;
    dollars.LimitStyle = false;
    // Takes the default bounds of the mode the search reads. The tic value of 12.5 matters to the
    // dollar searches, which step by it.
    auto plan = [](QCalcStrategySearch s, const AutopilotStrategy& strategy, double tic = 12.5) {
        return PlanStrategySearch(s, strategy, DefaultQCalcBounds(QCalcModeOf(s)), tic);
    };
    using S = QCalcStrategySearch;
    // The trial count is the product of the loop lengths: thrust takes 5 to 30 and 1 to 10, so 26
    // x 10 = 260. The progress total can differ: the bars-back stop plans 189 trials but announces
    // 198, and the dollar searches plan 160 and announce 159.
    const QCalcPlanCase cases[] = {
        {"conditional bars", plan(S::kCondBars, tics), 400, 400, {1, 1}, {20, 20}},
        {"entry tics", plan(S::kEntryTics, tics), 40, 40, {1}, {40}},
        {"gap", plan(S::kGap, tics), 20, 20, {1}, {20}},
        {"thrust", plan(S::kThrust, tics), 260, 260, {5, 1}, {30, 10}},
        {"inactive", plan(S::kInactive, tics), 260, 260, {5, 1}, {30, 10}},
        {"profit exit", plan(S::kProfitExit, tics), 2600, 2600, {5, 1, 1}, {30, 10, 10}},
        {"profit exit 2", plan(S::kProfitExit2, tics), 2600, 2600, {5, 1, 1}, {30, 10, 10}},
        {"stop in tics", plan(S::kStop, tics), 199, 199, {2}, {200}},
        // 1.0, 1.1, ... 19.8: the end bound is never tried.
        {"stop bars back", plan(S::kStop, barsBack), 189, 198, {1.0}, {19.8}},
        // One tic is 12.5 dollars: 1.00 is below one tic, so 12.5, 25, ... 2000.
        {"stop in dollars", plan(S::kStop, dollars), 160, 159, {12.5}, {2000.0}},
        {"limit in tics", plan(S::kLimit, tics), 199, 199, {2}, {200}},
        {"limit in dollars", plan(S::kLimit, dollars), 160, 159, {12.5}, {2000.0}},
    };
    for (const QCalcPlanCase& c : cases) ExpectQCalcPlan(c);
}

TEST(QCalcStrategySearchTest, StatedLoopsOfTheStopAndLimitSearches) {
    AutopilotStrategy tics;
    AutopilotStrategy barsBack;
    barsBack.StopStyle = kStopBarsBack;
    AutopilotStrategy dollars;
    dollars.StopStyle = kStopDollars;
    dollars.LimitStyle = false;
    using S = QCalcStrategySearch;
    // Tic bounds lose their fraction, so 2.7 to 5.9 runs 2 to 5. Dollar bounds drop to whole tics:
    // 30 / 12.5 = 2.4 starts at 2 tics, or 25, and 40 / 12.5 = 3.2 ends at 3 tics, or 37.5. The
    // bars-back values are written as repeated additions because they are compared exactly, and a
    // literal 2.3 need not equal the accumulated sum.
    struct Case {
        const char* name;
        QCalcPlan plan;
        std::vector<double> values;
    } cases[] = {
        {"tics 2.7 to 5.9", PlanStrategySearch(S::kStop, tics, QCalcBoxes({2.7, 5.9}), 12.5), {2, 3, 4, 5}},
        {"limit tics 2.7 to 5.9", PlanStrategySearch(S::kLimit, tics, QCalcBoxes({2.7, 5.9}), 12.5), {2, 3, 4, 5}},
        {"bars back 2.0 to 2.0", PlanStrategySearch(S::kStop, barsBack, QCalcBoxes({0, 0, 2.0, 2.0}), 12.5), {}},
        {"bars back 2.0 to 2.35",
         PlanStrategySearch(S::kStop, barsBack, QCalcBoxes({0, 0, 2.0, 2.35}), 12.5),
         {2.0, 2.0 + 0.1, 2.0 + 0.1 + 0.1, 2.0 + 0.1 + 0.1 + 0.1}},
        {"dollars 30 to 100 by 12.5",
         PlanStrategySearch(S::kStop, dollars, QCalcBoxes({0, 0, 0, 0, 30, 100}), 12.5),
         {25, 37.5, 50, 62.5, 75, 87.5, 100}},
        {"limit dollars 30 to 100 by 12.5",
         PlanStrategySearch(S::kLimit, dollars, QCalcBoxes({0, 0, 30, 100}), 12.5),
         {25, 37.5, 50, 62.5, 75, 87.5, 100}},
        {"end below start", PlanStrategySearch(S::kGap, tics, QCalcBoxes({5, 4}), 12.5), {}},
        // The tab keeps a stop or limit at one tic at least: no trial below it.
        {"dollars 1 to 40: from one tic's 12.5",
         PlanStrategySearch(S::kStop, dollars, QCalcBoxes({0, 0, 0, 0, 1, 40}), 12.5), {12.5, 25, 37.5}},
        {"limit dollars 0 to 30: from one tic's 12.5",
         PlanStrategySearch(S::kLimit, dollars, QCalcBoxes({0, 0, 0, 30}), 12.5), {12.5, 25}},
        {"dollars 1 to 5: all below one tic, no trial", PlanStrategySearch(S::kStop, dollars, QCalcBoxes({0, 0, 0, 0, 1, 5}), 12.5),
         {}},
        {"tics 0 to 3: from one tic", PlanStrategySearch(S::kStop, tics, QCalcBoxes({0, 3}), 12.5), {1, 2, 3}},
        {"limit tics -2 to 2: from one tic", PlanStrategySearch(S::kLimit, tics, QCalcBoxes({-2, 2}), 12.5), {1, 2}},
    };
    for (const Case& c : cases) {
        // A range that holds no value is not an error: the plan is empty but has no refusal, which
        // keeps it apart from ranges that cannot run.
        ASSERT_TRUE(c.plan.refusal.empty()) << c.name;
        std::vector<double> values;
        // Stop and limit searches vary one setting, so the first value of a row is the whole
        // trial.
        for (const auto& row : QCalcRows(c.plan)) values.push_back(row[0]);
        EXPECT_EQ(values, c.values) << c.name;
    }
    // This range plans seven trials, 25 to 100, yet the progress total is 6. The count belongs to
    // the display and must not be used as the number of trials.
    EXPECT_EQ(PlanStrategySearch(S::kStop, dollars, QCalcBoxes({0, 0, 0, 0, 30, 100}), 12.5).progressTotal, 6);
}

TEST(QCalcStrategySearchTest, NestedLoopsRunTheInnermostFastestInBothOrders) {
    // Windows whose last bar lies before their first are tried too.
    const QCalcPlan plan = PlanStrategySearch(QCalcStrategySearch::kProfitExit, AutopilotStrategy{},
                                              QCalcBoxes({1, 2, 3, 4, 2, 3}), 0);
    // Two values per loop give 2 x 2 x 2 = 8 rows, and the third value changes from row to row.
    // The order matters because ties go to the earlier trial. The tic value of 0 doesn't refuse
    // this plan, as no dollar amount is stepped.
    const std::vector<std::vector<double>> expected = {{1, 3, 2}, {1, 3, 3}, {1, 4, 2}, {1, 4, 3},
                                                       {2, 3, 2}, {2, 3, 3}, {2, 4, 2}, {2, 4, 3}};
    EXPECT_EQ(QCalcRows(plan), expected);
}

TEST(QCalcStrategySearchTest, RangesThatCannotRunAreRefusedWithAReason) {
    AutopilotStrategy dollars;
    dollars.StopStyle = kStopDollars;
    dollars.LimitStyle = false;
    AutopilotStrategy tics;
    // Comparisons with NaN are false, so a plain check for too small or too large would let it
    // through; it has to be refused on its own account.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    using S = QCalcStrategySearch;
    // The trial cap is 1,000,000. Two loops of 2000 make 4,000,000 trials, and three of 101 make
    // 1,030,301, just over it, though no single loop is long. The last row has one long loop
    // instead: 1e9 dollars in steps of 0.001 would be 1e12 values.
    struct Case {
        const char* name;
        QCalcPlan plan;
    } cases[] = {
        {"over a million trials", PlanStrategySearch(S::kCondBars, tics, QCalcBoxes({1, 2000, 1, 2000}), 1)},
        {"three loops over a million",
         PlanStrategySearch(S::kProfitExit, tics, QCalcBoxes({1, 101, 1, 101, 1, 101}), 1)},
        {"dollars without a tic value", PlanStrategySearch(S::kStop, dollars, DefaultQCalcBounds(-5), 0.0)},
        {"limit dollars with a negative tic value", PlanStrategySearch(S::kLimit, dollars, DefaultQCalcBounds(-6), -1)},
        {"a tic bound past int32", PlanStrategySearch(S::kStop, tics, QCalcBoxes({1, 5e9}), 1)},
        {"a tic bound that is not a number", PlanStrategySearch(S::kLimit, tics, QCalcBoxes({nan, 5}), 1)},
        {"dollar steps too fine for the range", PlanStrategySearch(S::kStop, dollars, QCalcBoxes({0, 0, 0, 0, 0, 1e9}), 1e-3)},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.plan.refusal.empty()) << c.name;
        // A refused plan must also be empty, so that a caller that looks at the count alone has
        // nothing to run.
        EXPECT_EQ(c.plan.TrialCount(), 0u) << c.name;
    }
    // The largest int32 range ends without overflowing.
    const QCalcLoopResult top = IntegerLoop(std::numeric_limits<std::int32_t>::max() - 1.0,
                                            std::numeric_limits<std::int32_t>::max());
    // The two values are 2147483646 and 2147483647. An int32 counter that had to pass the end to
    // stop would overflow at the second one.
    EXPECT_EQ(top.values.size(), 2u);
    // With a step of 0 the value would stay at 1 and the loop would not reach its end.
    EXPECT_FALSE(IntegerLoop(1, 5, 0).refusal.empty()) << "step 0";
    // A negative step moves away from the end: 1, 0.5, 0 and so on all stay below 5.
    EXPECT_FALSE(RealLoop(1, 5, -0.5).refusal.empty()) << "a step of the wrong sign";
    // Neighbouring doubles near 1e17 are 16 apart, so adding 0.5 gives 1e17 again. The value would
    // stay equal to the end and the loop would not finish.
    EXPECT_FALSE(RealLoop(1e17, 1e17, 0.5).refusal.empty()) << "a step lost in the value's rounding";
}

TEST(QCalcStrategySearchTest, SettingsWrittenAndShownBySearch) {
    // The styles choose the format of the amounts below: a bars-back stop is shown with one
    // decimal, a dollar limit with two.
    AutopilotStrategy s;
    s.StopStyle = kStopBarsBack;
    s.LimitStyle = false;
    using S = QCalcStrategySearch;
    struct Case {
        const char* name;
        S search;
        std::vector<int> edits;
        const char* format;
    } cases[] = {
        {"conditional bars: & + outer, Within - inner", S::kCondBars, {1089, 1087}, "%d"},
        {"entry tics", S::kEntryTics, {1108}, "%d"},
        {"gap", S::kGap, {1111}, "%d"},
        {"thrust", S::kThrust, {1114, 1116}, "%d"},
        {"inactive", S::kInactive, {1151, 1153}, "%d"},
        {"profit exit", S::kProfitExit, {1177, 1179, 1192}, "%d"},
        {"profit exit 2", S::kProfitExit2, {1196, 1198, 1204}, "%d"},
        {"stop bars back", S::kStop, {1122}, "%.1f"},
        {"limit in dollars", S::kLimit, {1132}, "%.2f"},
    };
    for (const Case& c : cases) {
        const auto settings = QCalcSettingsOf(c.search, s);
        std::vector<int> edits;
        for (const auto& setting : settings) {
            edits.push_back(setting.editId);
            EXPECT_STREQ(setting.format, c.format) << c.name;
            // A new copy for each setting, so the comparison below sees the change made by this
            // setting alone.
            AutopilotStrategy written = s;
            // The value 17 is whole, so integer and double fields can both return it exactly. It
            // must differ from the fields' defaults, or the inequality check below would fail.
            setting.write(written, 17);
            EXPECT_EQ(setting.read(written), 17.0) << c.name << " " << setting.name;
            EXPECT_NE(written, s) << c.name << " " << setting.name << " writes its field";
        }
        // The order of the edit boxes is compared too, because settings line up with a trial's
        // values by position, outermost first.
        EXPECT_EQ(edits, c.edits) << c.name;
    }
    AutopilotStrategy w;
    // Ties the outermost setting to a named field. The loop above reads back what the same setting
    // wrote, so it would not notice if the write and read functions of two settings were swapped
    // together.
    QCalcSettingsOf(S::kCondBars, w)[0].write(w, 6);
    EXPECT_EQ(w.WithinBars, 6);
    // 50 x 0.25 = 12.5. The factors and the product are exact in single precision, so an exact
    // comparison works.
    EXPECT_EQ(QCalcTicDollars(50.0, 0.25), 12.5);
    // A tick code of -8 stands for 1/8, so the result is 50 x 0.125 = 6.25.
    EXPECT_EQ(QCalcTicDollars(50.0, -8), 6.25) << "a fractional tick code";
    // A point value of 0 gives a tic value of 0, with which the dollar searches refuse to plan.
    EXPECT_EQ(QCalcTicDollars(0.0, 0.25), 0.0);
}

// ---- indicator searches -------------------------------------------------------------------

TEST(QCalcIndicatorSearchTest, EverySystemsSearchWithTheDefaultRanges) {
    QCalcIndicatorState state;
    // The two switches that decide how many values a trial has: a CCI histogram has no thresholds
    // to vary, and DMI gains a third value with Trend Strength on.
    QCalcIndicatorState histogram;
    histogram.cciLine = false;
    QCalcIndicatorState strength;
    strength.dmiTrendStrength = true;
    // The mode is asked for with the same state as the plan, so that the bounds fit the search.
    // The bars-before pair is passed to each system, though it concerns Herd Tide alone.
    auto plan = [](std::int32_t system, const QCalcIndicatorState& st) {
        return PlanIndicatorSearch(system, st, DefaultQCalcBounds(QCalcIndicatorMode(system, st)),
                                   DefaultQCalcBounds(-45));
    };
    // Crest Lines skips pairs whose second period isn't above the first, leaving 19 + 18 + ... + 1
    // = 190 trials, while the progress total stays at 380. PSAR takes 50, 100, ... 250 as its
    // third value, so 11 x 11 x 5 = 605 trials against a total counted in single steps. The CCI
    // histogram and DMI without Trend Strength also announce the full three-loop total, 2541 and
    // 1331, though they run one and two loops. Herd Tide stores 100 - s, so its first trial is 99.
    const QCalcPlanCase cases[] = {
        {"Crest Lines", plan(0, state), 190, 380, {1, 2}, {19, 20}},
        {"Herd Tide traditional", plan(1, state), 99, 99, {99}, {1}},
        {"PSAR: the limit steps by 50", plan(4, state), 605, 11 * 11 * 201, {15, 15, 50}, {25, 25, 250}},
        {"RSI", plan(7, state), 9261, 9261, {10, 65, 15}, {30, 85, 35}},
        // Threshold 1 is the upper band: each trial takes the higher of its pair as it.
        {"CCI as a line", plan(8, state), 2541, 2541, {10, 90, -110}, {20, 100, -90}},
        {"CCI as a histogram: only the period", plan(8, histogram), 11, 2541, {10}, {20}},
        {"%B", plan(9, state), 21 * 101, 21 * 101, {10, 150}, {30, 250}},
        {"AD", plan(10, state), 100, 100, {1}, {100}},
        {"CMF", plan(11, state), 100, 100, {1}, {100}},
        {"DMI without Trend Strength", plan(12, state), 121, 1331, {10, 10}, {20, 20}},
        {"DMI with Trend Strength", plan(12, strength), 1331, 1331, {10, 10, 20}, {20, 20, 30}},
        {"MFI", plan(15, state), 11 * 11 * 11, 11 * 11 * 11, {10, 70, 20}, {20, 80, 30}},
        {"MOM", plan(16, state), 750, 750, {1, 1}, {30, 25}},
        {"PPO", plan(17, state), 1331, 1331, {10, 10, 10}, {20, 20, 20}},
        {"PVO", plan(18, state), 1331, 1331, {10, 10, 10}, {20, 20, 20}},
        {"%R", plan(19, state), 11 * 11 * 11, 11 * 11 * 11, {20, 75, 15}, {30, 85, 25}},
        {"TRIX", plan(21, state), 750, 750, {1, 1}, {30, 25}},
        {"moving averages", plan(23, state), 400, 400, {1, 1}, {20, 20}},
    };
    for (const QCalcPlanCase& c : cases) ExpectQCalcPlan(c);
}

TEST(QCalcIndicatorSearchTest, EveryBandSearchKeepsTheUpperBandAtOrAboveTheLower) {
    // The MFI ranges overlap, so a pair such as 20 and 30 has to be exchanged while 40 and 30
    // stays as it is. With the %R ranges, 15 to 25 before 75 to 85, each pair has to be exchanged.
    struct Case {
        const char* name;
        std::int32_t system;
        QCalcBounds bounds;
    } cases[] = {
        {"CCI with its default ranges", 8, DefaultQCalcBounds(8)},
        {"RSI with its default ranges", 7, DefaultQCalcBounds(7)},
        {"MFI with overlapping ranges", 15, QCalcBoxes({10, 10, 20, 40, 30, 50})},
        {"%R with the ranges given the other way round", 19, QCalcBoxes({20, 20, 15, 25, 75, 85})},
    };
    for (const Case& c : cases) {
        // The empty last argument is the bars-before pair, which these systems don't use. The
        // default state draws the CCI as a line, so its rows have the two thresholds read below.
        const QCalcPlan plan = PlanIndicatorSearch(c.system, QCalcIndicatorState{}, c.bounds, {});
        // Without trials the loop below would check nothing and the case would pass.
        ASSERT_GT(plan.TrialCount(), 0u) << c.name;
        for (const auto& row : QCalcRows(plan))
            ASSERT_GE(row[1], row[2]) << c.name << ": threshold 1 " << row[1] << ", threshold 2 " << row[2];
    }
}

TEST(QCalcIndicatorSearchTest, CrestLinesKeepTheSecondPeriodAboveTheFirst) {
    const QCalcPlan plan = PlanIndicatorSearch(0, {}, QCalcBoxes({1, 20, 2, 20}), {});
    const auto rows = QCalcRows(plan);
    // First period 1 leaves 19 second periods, 2 to 20; first period 2 leaves 18, and so on down
    // to one for 19. The sum is 190.
    ASSERT_EQ(rows.size(), 190u);
    EXPECT_EQ(rows[0], (std::vector<double>{1, 2}));
    // Rows 0 to 18 are the 19 trials of first period 1. Row 19 then starts the next first period,
    // with the second at 3 and not back at 2.
    EXPECT_EQ(rows[18], (std::vector<double>{1, 20}));
    EXPECT_EQ(rows[19], (std::vector<double>{2, 3}));
    for (const auto& r : rows) EXPECT_GT(r[1], r[0]);
}

TEST(QCalcIndicatorSearchTest, HerdTideFollowsTheChartsFormula) {
    // Builds the chart state from the formula number, the bars-before-signal filter and the source
    // of the Keltner bands.
    auto state = [](std::int32_t formula, bool bars, bool atr = false) {
        QCalcIndicatorState s;
        s.herdTideFormula = formula;
        s.herdTideBarsBefore = bars;
        s.keltnerAtr = atr;
        return s;
    };
    auto plan = [](const QCalcIndicatorState& s, QCalcBounds b = {}) {
        // Bounds left at their initial value mean the defaults of the formula's own mode, so a
        // case can't ask for a range that equals a new QCalcBounds.
        if (b.box == QCalcBounds{}.box) b = DefaultQCalcBounds(QCalcIndicatorMode(1, s));
        return PlanIndicatorSearch(1, s, b, DefaultQCalcBounds(-45));
    };
    // The filter adds an innermost loop of 2 to 10, which multiplies the trials by 9.
    // Sensitivities 98 to 100 store 2, 1 and 1: the value is kept at 1 or above, and the repeated
    // trial is still counted. MAC 10X8 runs 3 x 4 x 3 x 4 = 144 trials, but its progress total is
    // 400, or 3600 with the filter. An unknown formula plans nothing and isn't refused.
    const QCalcPlanCase cases[] = {
        {"progressive with bars before the signal", plan(state(1, true)), 99 * 9, 99 * 9, {99, 2}, {1, 10}},
        // A sensitivity of 100 is kept as 1, like 99.
        {"aggressive up to 100", plan(state(2, false), QCalcBoxes({98, 100})), 3, 3, {2}, {1}},
        {"Bollinger Bands", plan(state(3, false)), 20 * 51, 20 * 51, {1, 175}, {20, 225}},
        {"Bollinger Bands with bars", plan(state(3, true)), 20 * 51 * 9, 20 * 51 * 9, {1, 175, 2}, {20, 225, 10}},
        {"Keltner Bands from high minus low", plan(state(4, false)), 20, 20, {1}, {20}},
        {"Keltner Bands from the ATR", plan(state(4, false, true)), 400, 400, {1, 1}, {20, 20}},
        {"MAC 10X8", plan(state(5, false)), 144, 400, {0, 0, 0, 0}, {2, 3, 2, 3}},
        {"MAC 10X8 with bars", plan(state(5, true)), 144 * 9, 3600, {0, 0, 0, 0, 2}, {2, 3, 2, 3, 10}},
        {"an unknown formula", plan(state(6, true)), 0, 0, {}, {}},
    };
    for (const QCalcPlanCase& c : cases) ExpectQCalcPlan(c);
    // Sensitivity rises from 1, so the stored value 100 - s falls: row 0 holds 99 and row 1 holds
    // 98.
    const auto rows = QCalcRows(plan(state(0, false)));
    EXPECT_EQ(rows[1], std::vector<double>{98}) << "the kept value runs 99, 98, ...";
    struct ModeCase {
        // Formulas 3 to 5 have range modes of their own; the others tested, including the unknown
        // 6, fall back to mode 1. Mode -45 has two uses: it is formula 5's mode and it holds the
        // bars-before pair.
        std::int32_t formula;
        std::int32_t mode;
    } modes[] = {{0, 1}, {2, 1}, {3, -42}, {4, -44}, {5, -45}, {6, 1}};
    for (const ModeCase& m : modes) EXPECT_EQ(QCalcIndicatorMode(1, state(m.formula, false)), m.mode) << m.formula;
}

TEST(QCalcIndicatorSearchTest, ZigZagStepsSinglePrecisionPercentsAcrossTheSlider) {
    QCalcIndicatorState s;
    // Slider ends one percent apart, so that a step of 0.05 should divide the range evenly and the
    // rounding decides whether the end itself is tried.
    s.zigZagLower = 1.0f;
    s.zigZagUpper = 2.0f;
    const QCalcPlan plan = PlanIndicatorSearch(2, s, QCalcBoxes({0.05}), {});
    const auto rows = QCalcRows(plan);
    // Exact arithmetic would give 21 values, 1.00 to 2.00. Each sum is rounded to single
    // precision, and the errors carry the last one past 2, so the search stops at about 1.95.
    ASSERT_EQ(rows.size(), 20u) << "the twentieth sum lies just above 2";
    EXPECT_EQ(plan.progressTotal, 20);
    EXPECT_EQ(rows.front()[0], 1.0);
    // The sum is formed in double precision, rounded to float and widened again. Comparing with
    // 1.05 directly would fail.
    EXPECT_EQ(rows[1][0], static_cast<double>(static_cast<float>(1.0 + 0.05)));
    // Wider than the tolerance of the other plans, because the single-precision rounding errors of
    // 19 steps add up.
    EXPECT_NEAR(rows.back()[0], 1.95, 1e-6);
    // A double that came from a float survives the trip through float unchanged, so a difference
    // would show that a value kept more digits.
    for (const auto& r : rows) EXPECT_EQ(r[0], static_cast<double>(static_cast<float>(r[0]))) << "single precision";
    // A step of 0 would stay at the lower end and a negative one would move away from the upper
    // end, so both are refused before any stepping.
    EXPECT_FALSE(PlanIndicatorSearch(2, s, QCalcBoxes({0.0}), {}).refusal.empty()) << "step 0";
    EXPECT_FALSE(PlanIndicatorSearch(2, s, QCalcBoxes({-0.05}), {}).refusal.empty()) << "a negative step";
}

TEST(QCalcIndicatorSearchTest, WhatEachSystemNumberDoes) {
    // Having a range mode doesn't mean having a search: mode 25 exists among the ranges, yet
    // system 25 does nothing. The rows for -1 and 27 lie just outside the system numbers; -1 is
    // also a range mode, but of a strategy search.
    struct Case {
        std::int32_t system;
        QCalcIndicatorKind kind;
    } cases[] = {
        {0, QCalcIndicatorKind::kSearch},        {1, QCalcIndicatorKind::kSearch},
        {2, QCalcIndicatorKind::kSearch},        {3, QCalcIndicatorKind::kNone},
        {4, QCalcIndicatorKind::kSearch},        {5, QCalcIndicatorKind::kNotAvailable},
        {6, QCalcIndicatorKind::kNotAvailable},  {13, QCalcIndicatorKind::kNotAvailable},
        {14, QCalcIndicatorKind::kNotAvailable}, {20, QCalcIndicatorKind::kNotAvailable},
        {22, QCalcIndicatorKind::kNotAvailable}, {23, QCalcIndicatorKind::kSearch},
        {24, QCalcIndicatorKind::kNone},         {25, QCalcIndicatorKind::kNone},
        {26, QCalcIndicatorKind::kPatternPage},  {27, QCalcIndicatorKind::kNone},
        {-1, QCalcIndicatorKind::kNone},
    };
    for (const Case& c : cases) EXPECT_EQ(QCalcIndicatorKindOf(c.system), c.kind) << c.system;
}

// ---- running ------------------------------------------------------------------------------

/// Scores a trial by a table of scores (by the trial's first value).
class QCalcTableScorer : public QCalcTrialScorer {
public:
    // The scorer owns neither pointer, so the scores and the control must outlive the search.
    // Several scorers read the same table at once, which works because nothing changes it during a
    // run. With a null control it doesn't cancel.
    QCalcTableScorer(const std::vector<double>* scores, QCalcControl* cancelAt = nullptr, double cancelValue = -1)
        : scores_(scores), control_(cancelAt), cancelValue_(cancelValue) {}
    double Score(std::span<const double> values) override {
        // Sets the flag from inside a trial, on whichever thread is scoring it. The trial still
        // returns its score, so the runner has to notice the cancel by itself.
        if (control_ != nullptr && values[0] == cancelValue_) control_->cancel = true;
        // Must come before the table lookup, since a negative value can't be turned into an index.
        if (values[0] < 0) throw std::runtime_error("the scorer failed");
        return (*scores_)[static_cast<std::size_t>(values[0])];
    }

private:
    const std::vector<double>* scores_;
    QCalcControl* control_;
    double cancelValue_;
};

// A plan of one loop, 0 to n - 1, so trial k has the value k. The number of the best trial is then
// also its position in the score table, which needs at least n entries.
QCalcPlan QCalcIndexPlan(std::size_t n) {
    QCalcLoop loop;
    for (std::size_t k = 0; k < n; ++k) loop.push_back(static_cast<double>(k));
    std::vector<QCalcLoop> loops{loop};
    // The plan holds its own vector of values, so the local loops may go when the function
    // returns.
    return NestedPlan(loops);
}

TEST(QCalcTrialsTest, TheBestIsTheFirstStrictlyAboveTheBaseline) {
    // With scores 5, 8, 8, 3 over a baseline of 5, trial 1 wins by 8 > 5 and trial 2 fails at 8 >
    // 8, so the answer is 1. NaN can't win because a comparison with it is false, and it must not
    // keep the 6 after it from winning either.
    struct Case {
        const char* name;
        std::vector<double> scores;
        double baseline;
        std::int64_t best;
    } cases[] = {
        {"one better", {5, 7, 6}, 5, 1},
        {"a tie keeps the earlier trial", {5, 8, 8, 3}, 5, 1},
        {"equal to the baseline never wins", {5, 5, 5}, 5, -1},
        {"all below", {1, 2, 3}, 4, -1},
        {"not-a-number never wins", {std::nan(""), 6, std::nan("")}, 5, 1},
        {"the last", {1, 2, 9}, 0, 2},
    };
    for (const Case& c : cases) {
        // One thread runs the trials in order on the calling thread; three threads may finish them
        // in another order, and the tie rule must still follow the trial order.
        for (unsigned threads : {1u, 3u}) {
            const QCalcOutcome o = RunQCalcTrials(
                QCalcIndexPlan(c.scores.size()), c.baseline,
                [&] { return std::make_unique<QCalcTableScorer>(&c.scores); }, nullptr, threads);
            EXPECT_EQ(o.best, c.best) << c.name << ", threads " << threads;
            EXPECT_FALSE(o.cancelled) << c.name;
            // Without a winner the best score is the baseline and not 0.
            EXPECT_EQ(o.bestScore, c.best >= 0 ? c.scores[static_cast<std::size_t>(c.best)] : c.baseline) << c.name;
        }
    }
}

TEST(QCalcTrialsTest, ParallelSearchesPickTheSerialSearchsTrial) {
    // Random scores with many ties, random sizes and thread counts.
    for (unsigned seed = 1; seed <= 200; ++seed) {
        // Seeded with the loop number, so the seed printed by a failure is enough to repeat the
        // case.
        std::mt19937 random(seed);
        // Can be smaller than the number of threads, so plans with fewer trials than threads are
        // covered too.
        const std::size_t n = std::uniform_int_distribution<std::size_t>(1, 400)(random);
        std::vector<double> scores(n);
        // Thirteen possible scores over up to 400 trials make a shared top score common. That is
        // where a parallel run could pick a later trial than the serial one.
        for (double& s : scores) s = std::uniform_int_distribution<int>(0, 12)(random);
        // A baseline of 12 equals the highest possible score, so in those runs no trial wins and
        // both searches must answer -1.
        const double baseline = std::uniform_int_distribution<int>(0, 12)(random);
        const unsigned threads = std::uniform_int_distribution<unsigned>(2, 8)(random);
        auto make = [&] { return std::make_unique<QCalcTableScorer>(&scores); };
        const QCalcOutcome serial = RunQCalcTrials(QCalcIndexPlan(n), baseline, make, nullptr, 1);
        const QCalcOutcome parallel = RunQCalcTrials(QCalcIndexPlan(n), baseline, make, nullptr, threads);
        ASSERT_EQ(serial.best, parallel.best) << "seed " << seed;
        ASSERT_EQ(serial.bestScore, parallel.bestScore) << "seed " << seed;
        // Counts the trials over the whole set of threads: a skipped trial or one run twice would
        // change the sum.
        ASSERT_EQ(parallel.trialsRun, static_cast<std::int64_t>(n));
    }
}

TEST(QCalcTrialsTest, ACancelEndsTheSearchWithoutABest) {
    std::vector<double> scores(300);
    // Rising scores over a baseline of -1 mean that trial 0 already beats the baseline, so a best
    // of -1 can come only from the cancel discarding the result.
    for (std::size_t k = 0; k < scores.size(); ++k) scores[k] = static_cast<double>(k);
    for (unsigned threads : {1u, 4u}) {
        // Cancels in the first trial, in the middle and in the last one, 299. A cancel that
        // arrives when no trial is left to start must still discard the result.
        for (double at : {0.0, 17.0, 150.0, 299.0}) {
            // A new control for each run, because the cancel flag stays set once a scorer has
            // raised it.
            QCalcControl control;
            const QCalcOutcome o = RunQCalcTrials(
                QCalcIndexPlan(scores.size()), -1,
                [&] { return std::make_unique<QCalcTableScorer>(&scores, &control, at); }, &control, threads);
            EXPECT_TRUE(o.cancelled) << "threads " << threads << ", cancelled at " << at;
            EXPECT_EQ(o.best, -1) << "threads " << threads << ", cancelled at " << at;
        }
    }
}

TEST(QCalcTrialsTest, ProgressCountsTheTrialsDone) {
    std::vector<double> scores(50, 1.0);
    for (unsigned threads : {1u, 4u}) {
        QCalcControl control;
        std::vector<std::int64_t> seen;
        control.progress = [&](std::int64_t done, std::int64_t total) {
            EXPECT_EQ(total, 50);
            // Needs no lock, since progress is reported on the thread that runs the search, which
            // is this one, and not on the workers.
            seen.push_back(done);
        };
        RunQCalcTrials(QCalcIndexPlan(50), 0, [&] { return std::make_unique<QCalcTableScorer>(&scores); }, &control,
                       threads);
        // Has to stop the test here, as back() on an empty vector is undefined.
        ASSERT_FALSE(seen.empty()) << threads;
        EXPECT_EQ(seen.back(), 50) << threads;
        // The display must not jump back, even when several threads finish trials out of order.
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << threads;
        // With several threads one report may cover more than one finished trial, so the number of
        // reports is fixed for a single thread only.
        if (threads == 1) EXPECT_EQ(seen.size(), 50u) << "once per trial";
    }
}

TEST(QCalcTrialsTest, AScorersFailureReachesTheCaller) {
    std::vector<double> scores(10, 1.0);
    // The third trial, -1, makes the scorer throw; the others are valid positions in the table of
    // ten scores.
    QCalcLoop loop{0, 1, -1, 3};
    std::vector<QCalcLoop> loops{loop};
    // With two threads the exception may start on a worker. It has to be carried over to the
    // caller, because one that leaves a thread's function ends the program.
    for (unsigned threads : {1u, 2u})
        EXPECT_THROW(RunQCalcTrials(NestedPlan(loops), 0,
                                    [&] { return std::make_unique<QCalcTableScorer>(&scores); }, nullptr, threads),
                     std::runtime_error)
            << threads;
    // A refused plan or one without trials runs nothing.
    QCalcPlan refused = QCalcIndexPlan(3);
    // The plan keeps its three trials, so the refusal text alone must stop the run.
    refused.refusal = L"no";
    int made = 0;
    const QCalcOutcome o = RunQCalcTrials(refused, 0, [&] {
        ++made;
        return std::make_unique<QCalcTableScorer>(&scores);
    });
    // No scorer was made, so the refusal is looked at before the factory is called.
    EXPECT_EQ(made, 0);
    EXPECT_EQ(o.trialsRun, 0);
}

}  // namespace
}  // namespace orva::autopilot
