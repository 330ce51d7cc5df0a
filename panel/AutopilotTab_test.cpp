// The Autopilot tab's rules on the real sample book through a recording
// view: the signal lists offer the systems the chart shows with arrows, in
// their fixed order, and a strategy whose system cannot be listed is
// switched (with the warnings when asked); the edits' lower limits and
// corrections; the stop and limit conversions between tics and dollars; the
// "Exit On Signals" rule; the trend lists; the named strategies of the
// profile (first entry, sorting, slots reused, deleting, the default); and
// a refresh that changes nothing does not mark the results stale.
#include "panel/AutopilotTab.h"
#include "panel/HintRouting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "autopilot/AutopilotEngine.h"
#include "autopilot/AutopilotStrategy.h"
#include "chart/ChartStudyTable.h"
#include "chart/OrvaChart.h"
#include "document/BookAutopilot.h"
#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"
#include "platform/Registry.h"
#include "sampledata/SampleBook.h"
#include "sampledata/SampleDatabaseTesting.h"
#include "settings/RegistryServices.h"
#include "testsupport/FakePrompter.h"

namespace orva::panel {
namespace {

namespace c = apctl;
using autopilot::AutopilotStrategy;

/// The controls' states as the tab leaves them; the strategy list sorts its items.
class TabTestView : public AutopilotTabView {
public:
    // The defaults stand for a control the tab has not touched yet: enabled, visible, unchecked
    // and with nothing selected.
    struct Control {
        std::wstring text;
        bool check = false;
        bool enabled = true;
        bool shown = true;
        std::vector<TabListItem> items;
        int selection = -1;
        std::pair<int, int> range{0, 0};
        int mode = 0;
    };
    // Stores the text without reporting a change back to the tab, so a test that plays the user
    // must call OnEditChange itself, as Type does.
    void SetText(int id, const std::wstring& text) override { controls[id].text = text; }
    std::wstring GetText(int id) const override { return Get(id).text; }
    void SetCheck(int id, bool checked) override { controls[id].check = checked; }
    bool GetCheck(int id) const override { return Get(id).check; }
    void EnableControl(int id, bool enabled) override { controls[id].enabled = enabled; }
    void ShowControl(int id, bool shown) override { controls[id].shown = shown; }
    // Keeps the contract of the interface: the items are replaced and the selection is dropped.
    // The strategy list is sorted here by plain character order, so a position in it says nothing
    // about the order in which the tab passed the names.
    void SetItems(int id, const std::vector<TabListItem>& items) override {
        Control& ctl = controls[id];
        ctl.items = items;
        if (id == c::kStrategies)
            std::stable_sort(ctl.items.begin(), ctl.items.end(),
                             [](const TabListItem& a, const TabListItem& b) { return a.text < b.text; });
        ctl.selection = -1;
    }
    std::vector<TabListItem> GetItems(int id) const override { return Get(id).items; }
    // Takes the position unchecked and does not call the tab's handler; a test that plays a user's
    // choice follows it with OnSelect.
    void Select(int id, int index) override { controls[id].selection = index; }
    int GetSelection(int id) const override { return Get(id).selection; }
    void SetSpinRange(int id, int low, int high) override { controls[id].range = {low, high}; }
    void SetQCalcMode(int id, int mode) override { controls[id].mode = mode; }
    int GetQCalcMode(int id) const override { return Get(id).mode; }
    // Reaches the controls already in the map; the others read as enabled anyway, through the
    // default that Get returns.
    void EnableAll() override {
        for (auto& [id, ctl] : controls) ctl.enabled = true;
    }

    // Looks a control up without adding it to the map. An unknown number yields the shared
    // default, so a check that a control is enabled or shown also holds for one the tab never
    // wrote to.
    const Control& Get(int id) const {
        static const Control kNone;
        const auto it = controls.find(id);
        return it != controls.end() ? it->second : kNone;
    }
    std::vector<std::wstring> Texts(int id) const {
        std::vector<std::wstring> texts;
        for (const TabListItem& item : Get(id).items) texts.push_back(item.text);
        return texts;
    }
    /// A user's choice of an item by its text.
    bool Choose(int id, const std::wstring& text) {
        // The first item with the text wins. When none matches, the old selection stays and the
        // result is false. The handler is not called, so the caller goes on with OnSelect.
        const auto& items = controls[id].items;
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].text == text) {
                controls[id].selection = static_cast<int>(i);
                return true;
            }
        return false;
    }

    std::map<int, Control> controls;
};

/// Every system's study switched off.
void TabTestShowNothing(chart::OrvaChart& chart) {
    // Walks the system numbers 0 to 26; a number for which the table has no row gives null and is
    // skipped.
    for (std::int32_t system = 0; system <= 26; ++system)
        if (const chart::ChartStudy* row = chart::ChartStudyTable::FindSystem(system, false))
            chart::ChartStudyTable::SetShown(chart, *row, false);
}

// Each test opens the book anew and starts with a current chart on which two systems can be
// listed, Herd Tide (system 1) and RSI (system 7). The tab gets its services from lambdas over the
// fixture's members, so a test steers the dialog answer and counts the refresh posts there.
class AutopilotTabOnSampleBook : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(sampledata::test::SharedSampleDatabase(), nullptr);
        ASSERT_TRUE(doc_.OpenBookFile(std::filesystem::path(ORVA_SAMPLE_DATA_DIR) / sampledata::kSampleBookName));
        // The pointer belongs to the open book; the fixture keeps it for the length of the test
        // and does not delete it.
        chart_ = document::ChartObjectOf(doc_.GetCurrentChart());
        ASSERT_NE(chart_, nullptr);
        // Herd Tide and RSI, both with their arrows.
        TabTestShowNothing(*chart_);
        // The arrow settings run the other way round from the show setting: 1 shows the study,
        // while 0 in SWTC_SHOW_ARRW and SHOW_RSI_AROW displays the arrows.
        chart_->settings.SHOW_SWTC = 1;
        chart_->settings.SWTC_SHOW_ARRW = 0;
        // Formula 0 is one of the traditional ones, for which the Q-Calc mode of Herd Tide is 1.
        chart_->settings.SWTC_FORMULA = 0;
        // Studies and systems are numbered apart: RSI is study 22 here but system 7 in the
        // strategy below.
        chart_->SetStudyShown(22, true);
        chart_->settings.SHOW_RSI_AROW = 0;
        Strategy().System = 7;
        Strategy().System2 = 1;
        tab_.InitQCalcModes();
    }
    // Gives the chart's own strategy, not a copy. A write through it goes past the tab's handlers,
    // so no limit, conversion or refresh post follows from it. Usable once SetUp has set chart_.
    AutopilotStrategy& Strategy() { return chart_->autopilot.strategy; }
    void Type(int id, const std::wstring& text) {
        view_.SetText(id, text);
        tab_.OnEditChange(id);
    }
    // Leaves the check mark as it is, which suits push buttons and the style radios used below;
    // where the handler depends on the new mark, use Tick.
    void Click(int id) { tab_.OnClick(id); }
    /// A radio or check box clicked by the user: its mark set, then the handler.
    void Tick(int id, bool on) {
        // The mark has to be set before the handler runs, because a real check box has already
        // changed when its click is reported.
        view_.SetCheck(id, on);
        tab_.OnClick(id);
    }
    // The worth of one tic in dollars, tick size times point value: a tick of 0.25 with a point
    // worth 50 dollars gives 12.5.
    double TicValue() const {
        const auto tic = document::BookAutopilot::TicOf(*chart_);
        return static_cast<double>(tic.tickSize * tic.pointValue);
    }
    // Slots count from 0. The name comes back as UTF-8 bytes, and a deleted strategy's slot reads
    // as an empty string.
    std::string ProfileName(int slot) {
        return settings::GetStringFromRegistry(autopilot::kAutopilotProfileKey, "AP_STRATEGY_" + std::to_string(slot),
                                               platform::RegRoot::CurrentUser, true);
    }
    std::int32_t ProfileInt(const char* name) {
        const std::string bytes = settings::GetStringFromRegistry(autopilot::kAutopilotProfileKey, name,
                                                                  platform::RegRoot::CurrentUser, true);
        // Stays -99 when the value is missing or not four bytes long, so a missing number cannot
        // pass for a stored 0. A check that a number differs from 0 therefore also holds when the
        // value is absent.
        std::int32_t v = -99;
        if (bytes.size() == 4) std::memcpy(&v, bytes.data(), 4);
        return v;
    }

    // Declared first, so it is in place before the document and the tab are built and outlasts
    // both of them.
    platform::ScopedMemoryRegistry registry_;
    orva::test::FakePrompter prompter_;
    document::COrvaDoc doc_;
    chart::OrvaChart* chart_ = nullptr;
    TabTestView view_;
    // Counts the requests only; the posted refresh is not carried out, so a test calls Refresh
    // itself where it needs one.
    int posts_ = 0;
    // Empty means the dialog was cancelled. The answer is not used up by a call and holds until a
    // test sets another.
    std::optional<NewStrategyAnswer> newAnswer_;
    // Must stay the last member: the tab keeps a reference to view_, and its services reach doc_,
    // posts_ and newAnswer_, which have to exist before it and be destroyed after it.
    AutopilotTab tab_{view_, AutopilotTabServices{
                                 .activeDoc = [this] { return &doc_; },
                                 .postRefresh = [this] { ++posts_; },
                                 .askNewStrategy = [this](const std::wstring&, const std::wstring&) { return newAnswer_; },
                             }};
};

TEST_F(AutopilotTabOnSampleBook, RefreshFillsThePageFromTheStrategy) {
    Strategy().UseStop = true;
    Strategy().StopStyle = autopilot::kStopBarsBack;
    // 2.25 is exact in binary, so one decimal is a true tie; the expected text takes the even
    // digit and is 2.2, not 2.3.
    Strategy().StopAmount = 2.25;
    Strategy().UseLimit = false;
    Strategy().UsePercentQty = true;
    Strategy().Qty = 3;
    tab_.Refresh(false);
    EXPECT_EQ(view_.Texts(c::kSystem), (std::vector<std::wstring>{L"Herd Tide", L"RSI"}));
    EXPECT_EQ(view_.Texts(c::kSystem2), view_.Texts(c::kSystem));
    // Positions, not system numbers: the list is Herd Tide, RSI, so system 7 is at 1 and system 1
    // at 0.
    EXPECT_EQ(view_.Get(c::kSystem).selection, 1);
    EXPECT_EQ(view_.Get(c::kSystem2).selection, 0);
    EXPECT_EQ(view_.Get(c::kQCalcSystem).mode, 7);
    EXPECT_EQ(view_.Get(c::kQCalcSystem2).mode, 1) << "Herd Tide with a traditional formula";
    EXPECT_EQ(view_.Get(c::kQCalcStop).mode, -5);
    EXPECT_EQ(view_.GetText(c::kStopAmount), L"2.2") << "bars back with one decimal";
    EXPECT_TRUE(view_.GetCheck(c::kStopBarsBack));
    EXPECT_TRUE(view_.Get(c::kBarsBackFilter).enabled);
    EXPECT_FALSE(view_.Get(c::kLimitAmount).enabled);
    EXPECT_TRUE(view_.Get(c::kPercentQtyMax).shown);
    EXPECT_EQ(view_.GetText(c::kQty), L"3");
    // The second system is Herd Tide at this point, so the control follows the first system alone.
    EXPECT_FALSE(view_.Get(c::kHtdExit).shown) << "only for Herd Tide";
    // The low ends agree with the limits for typed text: an entry distance is at least 1, a bar
    // count may be 0.
    EXPECT_EQ(view_.Get(c::kSpinAboveBelow).range, (std::pair<int, int>{1, 300}));
    EXPECT_EQ(view_.Get(c::kSpinWithinBars).range, (std::pair<int, int>{0, 100}));
    EXPECT_FALSE(view_.Get(c::kTrendChart).enabled) << "sides are not Trend";
    EXPECT_FALSE(view_.GetText(c::kAverageBar).empty());
    // Both systems can be listed and no warnings were asked for, so no box may appear.
    EXPECT_EQ(prompter_.Count(), 0u);
    EXPECT_GT(posts_, 0);
}

TEST_F(AutopilotTabOnSampleBook, SystemsThatCannotBeListedAreReplacedWithWarningsWhenAsked) {
    struct Case {
        const char* name;
        std::int32_t system;
        bool warn;
        std::size_t boxes;
        std::int32_t after;
    };
    // A system that cannot be listed gives way to the first one offered, Herd Tide, which is
    // number 1. The two rows for system 5 differ only in the warning flag: the replacement is the
    // same, the box is not.
    const std::vector<Case> cases{
        {"a listed system stays", 7, true, 0, 7},
        {"system 4 is never listed", 4, false, 0, 1},
        {"an indicator that is off, silently", 5, false, 0, 1},
        {"an indicator that is off, with the warning", 5, true, 1, 1},
    };
    for (const Case& cs : cases) {
        Strategy().System = cs.system;
        // Set again for each case, so the second list has nothing to report and a box can come
        // only from the first.
        Strategy().System2 = 1;
        // The prompter keeps its boxes from case to case, so the difference is compared and not
        // the total.
        const std::size_t before = prompter_.Count();
        tab_.Refresh(cs.warn);
        EXPECT_EQ(prompter_.Count() - before, cs.boxes) << cs.name;
        EXPECT_EQ(Strategy().System, cs.after) << cs.name;
    }
    // Guards the call of back() below, which is undefined on an empty vector.
    ASSERT_GT(prompter_.Count(), 0u);
    EXPECT_EQ(prompter_.Asked().back().caption, L"Indicator not on");

    // Nothing listed: the lists stay empty, the systems keep their values,
    // and both warnings appear even without "Conditional:".
    TabTestShowNothing(*chart_);
    Strategy().System = 7;
    Strategy().UseCond = false;
    const std::size_t before = prompter_.Count();
    tab_.Refresh(true);
    EXPECT_TRUE(view_.Get(c::kSystem).items.empty());
    EXPECT_EQ(view_.Get(c::kSystem).selection, -1);
    // There is no first item to fall back on, so the strategy must keep system 7 instead of taking
    // some default.
    EXPECT_EQ(Strategy().System, 7);
    // One box for each of the two system lists.
    EXPECT_EQ(prompter_.Count() - before, 2u);
}

TEST_F(AutopilotTabOnSampleBook, EditsKeepTheirLowerLimits) {
    tab_.Refresh(false);
    struct Case {
        const char* name;
        int edit;
        std::wstring typed;
        // A pointer to member lets one loop check different fields of the strategy; it fits the
        // 32-bit integer fields only.
        std::int32_t AutopilotStrategy::*field;
        std::int32_t stored;
        std::wstring shown;
    };
    // Two things vary by field: the lowest value stored, and whether the edit is rewritten when
    // the value is raised. Entry distance 0 becomes 1 in both places, while quantity 0 is stored
    // as 1 and the edit still reads 0. For "12x" the leading digits count, and since 12 needs no
    // raising the text stays as typed.
    const std::vector<Case> cases{
        {"entry distance 0 stores 1 and shows it", c::kAboveBelow, L"0", &AutopilotStrategy::AboveBelow, 1, L"1"},
        {"entry distance as typed", c::kAboveBelow, L"7", &AutopilotStrategy::AboveBelow, 7, L"7"},
        {"quantity 0 stores 1 and keeps the text", c::kQty, L"0", &AutopilotStrategy::Qty, 1, L"0"},
        {"a negative bar count stores 0 and shows it", c::kWithinBars2, L"-3", &AutopilotStrategy::WithinBars2, 0,
         L"0"},
        {"a negative profit is stored as typed", c::kProfitPts, L"-5", &AutopilotStrategy::ProfitPts, -5, L"-5"},
        {"text that is no number reads as 0", c::kGapPts, L"abc", &AutopilotStrategy::GapPts, 1, L"1"},
        {"digits then other text", c::kThrustBars, L"12x", &AutopilotStrategy::ThrustBars, 12, L"12x"},
    };
    for (const Case& cs : cases) {
        const int before = posts_;
        Type(cs.edit, cs.typed);
        EXPECT_EQ(Strategy().*(cs.field), cs.stored) << cs.name;
        EXPECT_EQ(view_.GetText(cs.edit), cs.shown) << cs.name;
        // One post for each edit, also where the tab corrects the text.
        EXPECT_EQ(posts_, before + 1) << cs.name;
    }
}

TEST_F(AutopilotTabOnSampleBook, StopAndLimitConvertBetweenTicsAndDollars) {
    const double tic = TicValue();
    // The 0.5 dollars typed below must be less than one tic, or the lower limit would not come
    // into play.
    ASSERT_GT(tic, 1.0) << "the sample chart's tic is worth more than a dollar";
    tab_.Refresh(false);
    Tick(c::kUseStop, true);
    // Set directly, so that no conversion by the style button comes before the typed amount.
    Strategy().StopStyle = autopilot::kStopDollars;
    // A dollar stop below one tic is raised to it and shown with cents.
    Type(c::kStopAmount, L"0.5");
    EXPECT_DOUBLE_EQ(Strategy().StopAmount, tic);
    // Back to tics: one tic.
    Click(c::kStopTics);
    EXPECT_EQ(Strategy().StopStyle, autopilot::kStopTics);
    EXPECT_DOUBLE_EQ(Strategy().StopAmount, 1.0);
    // Three tics in dollars: three tics' worth.
    Type(c::kStopAmount, L"3");
    // The amount is multiplied by the tic's worth: with a tic of 12.5 dollars, 3 tics become 37.5.
    Click(c::kStopDollars);
    EXPECT_DOUBLE_EQ(Strategy().StopAmount, 3 * tic);
    EXPECT_FALSE(view_.Get(c::kBarsBackFilter).enabled);
    // 3.2 tics' worth of dollars back to tics keeps 3.2, shown as 3.
    Type(c::kStopAmount, std::to_wstring(3.2 * tic));
    Click(c::kStopTics);
    // The stop keeps its fraction although the edit shows whole tics. std::to_wstring writes six
    // decimals, so the tight tolerance needs a dollar amount that fits into them.
    EXPECT_NEAR(Strategy().StopAmount, 3.2, 1e-9);
    EXPECT_EQ(view_.GetText(c::kStopAmount), L"3");
    // Bars back takes the amount of "QCALC_5_5".
    const double stored = 4.5;
    // Stored as the raw bytes of a double. Bars cannot be worked out from tics, so this style
    // takes its amount from the profile: 4.5 replaces the 3.2 without any conversion.
    ASSERT_TRUE(settings::SetValToRegistry(autopilot::kAutopilotProfileKey, "QCALC_5_5", &stored, sizeof stored));
    Click(c::kStopBarsBack);
    EXPECT_EQ(Strategy().StopAmount, 4.5);
    EXPECT_EQ(view_.GetText(c::kStopAmount), L"4.5");
    EXPECT_TRUE(view_.Get(c::kBarsBackFilter).enabled);

    // A limit of 3.2 tics' worth of dollars switched to tics ends at the shown 3.
    Tick(c::kUseLimit, true);
    // False is the dollar style, true the tic style.
    Strategy().LimitStyle = false;
    Type(c::kLimitAmount, std::to_wstring(3.2 * tic));
    Click(c::kLimitTics);
    // Unlike the stop above, which stays at 3.2, the limit takes over the rounded value its edit
    // shows.
    EXPECT_EQ(Strategy().LimitAmount, 3.0);
    EXPECT_EQ(view_.GetText(c::kLimitAmount), L"3");
    Click(c::kLimitDollars);
    // In dollars too the stored limit equals the text.
    EXPECT_DOUBLE_EQ(Strategy().LimitAmount, std::stod(view_.GetText(c::kLimitAmount)));
    // Half a cent is the most that rounding to two decimals can take away.
    EXPECT_NEAR(Strategy().LimitAmount, 3 * tic, 0.005);
}

TEST_F(AutopilotTabOnSampleBook, WithoutStopAndLimitTradesExitOnSignals) {
    Strategy().UseStop = true;
    Strategy().UseLimit = true;
    // Remain is the opposite of the "Exit On Signals" box: true leaves the box unticked.
    Strategy().Remain = true;
    tab_.Refresh(false);
    EXPECT_FALSE(view_.GetCheck(c::kExitOnSignals));
    Tick(c::kUseStop, false);
    // Turning off the stop alone must not touch Remain; the rule takes hold once the limit is off
    // as well.
    EXPECT_TRUE(Strategy().Remain) << "the limit still closes trades";
    EXPECT_FALSE(view_.Get(c::kStopAmount).enabled);
    Tick(c::kUseLimit, false);
    EXPECT_FALSE(Strategy().Remain);
    EXPECT_TRUE(view_.GetCheck(c::kExitOnSignals));
    // With neither stop nor limit the box is ticked and locked, so the user cannot take away this
    // exit too.
    EXPECT_FALSE(view_.Get(c::kExitOnSignals).enabled);
}

TEST_F(AutopilotTabOnSampleBook, TheTrendListsFollowTheTrendChart) {
    // With two charts or more, the second half of the test can move to a chart other than the
    // first listed.
    ASSERT_GE(doc_.GetChartCount(), 2);
    Strategy().TakeSides = autopilot::kSidesBoth;
    // An id that should match no chart of the book, to bring about the fallback to the first
    // listed one.
    Strategy().TrendChartId = -12345;
    tab_.Refresh(false);
    // Position 3 is the Trend choice and is stored as the value 3; it is what enables the trend
    // controls.
    view_.Select(c::kTakeSides, 3);
    tab_.OnSelect(c::kTakeSides);
    EXPECT_EQ(Strategy().TakeSides, 3);
    EXPECT_TRUE(view_.Get(c::kTrendChart).enabled);
    const std::vector<TabListItem> charts = view_.GetItems(c::kTrendChart);
    const std::vector<document::BookChart*> book = doc_.Charts();
    ASSERT_EQ(charts.size(), book.size());
    EXPECT_EQ(charts.front().data, book.back()->GetInstanceId()) << "the book's charts in reverse order";
    EXPECT_EQ(charts.back().data, book.front()->GetInstanceId());
    EXPECT_EQ(Strategy().TrendChartId, charts.front().data) << "an unknown trend chart becomes the first listed";

    // Another chart: the trend system goes back to none, then the first it offers.
    const int other = charts.size() > 1 ? 1 : 0;
    // Turns a list position into a book index, since the list runs backwards: with four charts,
    // position 1 is index 4 - 1 - 1 = 2.
    chart::OrvaChart* trend = document::ChartObjectOf(book[book.size() - 1 - static_cast<std::size_t>(other)]);
    ASSERT_NE(trend, nullptr);
    TabTestShowNothing(*trend);
    // Study 11 is MACD, which is system 5. The studies are switched before the chart is chosen,
    // because the choice fills the system list from them.
    trend->SetStudyShown(11, true);
    trend->settings.MACD_SHOW_ARROW = 0;
    trend->SetStudyShown(22, true);
    trend->settings.SHOW_RSI_AROW = 0;
    view_.Select(c::kTrendChart, other);
    tab_.OnSelect(c::kTrendChart);
    if (other == 1) {
        EXPECT_EQ(view_.Texts(c::kTrendSystem), (std::vector<std::wstring>{L"MACD", L"RSI"}));
        // MACD comes before RSI in the fixed order, so it is the first offered, and the Q-Calc
        // search follows it.
        EXPECT_EQ(Strategy().TrendSystem, 5);
        EXPECT_EQ(view_.Get(c::kQCalcTrend).mode, 5);
    }
    view_.Select(c::kTakeSides, 1);
    tab_.OnSelect(c::kTakeSides);
    EXPECT_FALSE(view_.Get(c::kTrendChart).enabled);
    EXPECT_FALSE(view_.Get(c::kQCalcTrend).enabled);
}

TEST_F(AutopilotTabOnSampleBook, AnEmptyProfileGetsStrategy1AsTheDefault) {
    // The refresh itself makes the entry, since the registry starts out with no strategies.
    tab_.Refresh(false);
    EXPECT_EQ(ProfileInt("AP_STRATEGY_COUNT"), 1);
    // The default is a slot number, so 0 names the first strategy and does not mean that there is
    // none.
    EXPECT_EQ(ProfileInt("AP_STRATEGY_DEFAULT"), 0);
    EXPECT_EQ(ProfileName(0), "Strategy 1");
    EXPECT_EQ(view_.Texts(c::kStrategies), std::vector<std::wstring>{L"Strategy 1"});
    EXPECT_EQ(view_.Get(c::kStrategies).selection, 0);
    // One value of the strategy is enough to show that its settings were written, and not just its
    // name.
    EXPECT_FALSE(settings::GetStringFromRegistry(autopilot::kAutopilotProfileKey,
                                                 autopilot::AutopilotEngine::StrategyValueName(L"Strategy 1", "BOOL_LIMIT"),
                                                 platform::RegRoot::CurrentUser, true)
                     .empty())
        << "the chart's strategy is saved under it";
    EXPECT_TRUE(Strategy().StrategyName.empty()) << "the chart's name is not changed";
}

TEST_F(AutopilotTabOnSampleBook, NamedStrategiesAreCreatedSortedLoadedAndDeleted) {
    tab_.Refresh(false);
    // Creating saves the chart's strategy as it stands under the new name, so the quantity is set
    // before each call: Zebra holds 4 and Alpha holds 6.
    auto create = [&](const std::wstring& name, bool isDefault) {
        newAnswer_ = NewStrategyAnswer{name, isDefault};
        Click(c::kNew);
    };
    Strategy().Qty = 4;
    create(L"Zebra", false);
    Strategy().Qty = 6;
    create(L"Alpha \u00E9t\u00E9", false);
    EXPECT_EQ(view_.Texts(c::kStrategies), (std::vector<std::wstring>{L"Alpha \u00E9t\u00E9", L"Strategy 1", L"Zebra"}));
    // Slots follow the order of creation, the list that of the alphabet: Alpha is in slot 2 but
    // first in the list.
    EXPECT_EQ(ProfileName(2), "Alpha \xC3\xA9t\xC3\xA9") << "written as UTF-8";
    EXPECT_EQ(Strategy().StrategyName, L"Alpha \u00E9t\u00E9");
    EXPECT_EQ(view_.Texts(c::kStrategies)[static_cast<std::size_t>(view_.Get(c::kStrategies).selection)],
              L"Alpha \u00E9t\u00E9");

    // Choosing Zebra loads its settings into the chart.
    ASSERT_TRUE(view_.Choose(c::kStrategies, L"Zebra"));
    tab_.OnSelect(c::kStrategies);
    // The chart still had Alpha's quantity of 6, so the 4 can only come from Zebra's saved
    // settings.
    EXPECT_EQ(Strategy().Qty, 4);
    EXPECT_EQ(Strategy().StrategyName, L"Zebra");

    // Deleting slot 1 of three, then a new one takes slot 1; the count stays.
    prompter_.Then(platform::kIdYes);
    Click(c::kDelete);
    EXPECT_EQ(ProfileName(1), "");
    EXPECT_EQ(view_.Texts(c::kStrategies), (std::vector<std::wstring>{L"Alpha \u00E9t\u00E9", L"Strategy 1"}));
    EXPECT_EQ(prompter_.Asked().back().text, L"Are you sure you would like to delete strategy:\n\n\"Zebra\"?");
    create(L"Middle", false);
    EXPECT_EQ(ProfileName(1), "Middle");
    // The count is the number of slots in use so far, emptied ones included, not of strategies. It
    // may not shrink on a delete: slot 2 still holds Alpha and a smaller count would hide it.
    EXPECT_EQ(ProfileInt("AP_STRATEGY_COUNT"), 3);

    // "No" keeps it.
    ASSERT_TRUE(view_.Choose(c::kStrategies, L"Middle"));
    prompter_.Then(platform::kIdNo);
    Click(c::kDelete);
    EXPECT_EQ(ProfileName(1), "Middle");
}

TEST_F(AutopilotTabOnSampleBook, DeletingTheDefaultDoesNotMakeTheNextNewOneTheDefault) {
    tab_.Refresh(false);
    ASSERT_EQ(ProfileInt("AP_STRATEGY_DEFAULT"), 0);
    ASSERT_TRUE(view_.Choose(c::kStrategies, L"Strategy 1"));
    prompter_.Then(platform::kIdYes);
    Click(c::kDelete);
    EXPECT_TRUE(view_.Get(c::kStrategies).items.empty());
    newAnswer_ = NewStrategyAnswer{L"Fresh", false};
    Click(c::kNew);
    EXPECT_EQ(ProfileName(0), "Fresh") << "the emptied slot is reused";
    // Fresh now sits in the slot the deleted default had. Had the default stayed at 0, Fresh would
    // have become the default without being asked for.
    EXPECT_NE(ProfileInt("AP_STRATEGY_DEFAULT"), 0);
    newAnswer_ = NewStrategyAnswer{L"Chosen", true};
    Click(c::kNew);
    // Slot 0 is taken by Fresh, so Chosen goes into slot 1, and its flag makes that the default.
    EXPECT_EQ(ProfileInt("AP_STRATEGY_DEFAULT"), 1);

    // Deleting everything leaves the list empty; no entry is made again.
    for (int i = 0; i < 2; ++i) {
        // Position 0 serves both rounds, because the list is filled again after each delete and
        // the remaining strategy moves up.
        view_.Select(c::kStrategies, 0);
        prompter_.Then(platform::kIdYes);
        Click(c::kDelete);
    }
    tab_.Refresh(false);
    EXPECT_TRUE(view_.Get(c::kStrategies).items.empty());
    // The count stays at 2 with both slots empty. That sets this profile apart from a new one,
    // which would be given "Strategy 1" by the refresh.
    EXPECT_EQ(ProfileInt("AP_STRATEGY_COUNT"), 2);
}

TEST_F(AutopilotTabOnSampleBook, ARefreshThatChangesNothingKeepsTheResults) {
    tab_.Refresh(false);
    document::BookAutopilot ap(&doc_);
    // The results must be current before the second refresh, or the check after it would prove
    // nothing.
    ASSERT_TRUE(ap.EnsureCalculated());
    tab_.Refresh(false);
    EXPECT_TRUE(chart_->autopilot.IsCalculated()) << "showing the page again runs no second back-test";
    view_.Choose(c::kSystem, L"Herd Tide");
    tab_.OnSelect(c::kSystem);
    // Also catches a failed Choose, whose result is not looked at: the system would still be 7.
    EXPECT_EQ(Strategy().System, 1);
    EXPECT_TRUE(view_.Get(c::kHtdExit).shown);
    // Being calculated does not mean here that the old results survived. The change marked them
    // stale, and filling in the average bar range ran the back-test again within the same handler.
    EXPECT_TRUE(chart_->autopilot.IsCalculated()) << "the average bar range ran the changed strategy once";
}

}  // namespace
}  // namespace orva::panel

namespace orva::panel {
namespace {

// The hints the Autopilot's own work sends to the book's views (markers made
// by a run, the account's marker rebuild, a redraw, an indicator's or
// overlay's page, a trade shown on the chart) never refresh the Autopilot tab,
// whose refresh marks the results stale: the tab and the results page cannot
// drive each other round.
TEST(AutopilotTabHints, TheAutopilotsOwnHintsDoNotRefreshTheTab) {
    // Each hint is routed twice, with the Autopilot tab as the visible page and with the Charts
    // page, since routing may depend on which one is shown.
    for (int hint : {4090, 4094, 4096, 123127, 123128, 123131})
        for (bool visible : {true, false})
            for (const TabCall& call : RouteHint(hint, visible ? PageKind::Autopilot : PageKind::Charts, true))
                EXPECT_FALSE(call.page == PageKind::Autopilot && call.action == TabAction::Refresh)
                    << "hint " << hint << (visible ? " with the tab shown" : "");
    // A switched study does refresh it, shown or not.
    const std::vector<TabCall> toggled = RouteHint(123132, PageKind::Charts, true);
    // Looks for the whole call, page and action together, with the Charts page in front, so the
    // refresh must reach the tab while it is hidden.
    EXPECT_NE(std::find(toggled.begin(), toggled.end(), TabCall{PageKind::Autopilot, TabAction::Refresh}), toggled.end());
}

}  // namespace
}  // namespace orva::panel
