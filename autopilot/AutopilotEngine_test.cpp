/*
 * Checks how the engine gets its settings and passes them on: from the profile at construction,
 * through named strategies, and through the tagged text block. The fixture supplies an in-memory
 * registry and a fixed date, both of which the engine's constructor uses, so profile values must
 * be stored before the engine under test is created. Most comparisons take the whole strategy at
 * once, which makes a lost or swapped field visible. No test here runs a back-test, so no chart is
 * needed.
 */
#include "autopilot/AutopilotEngine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "platform/Registry.h"
#include "settings/RegistryServices.h"
#include "testsupport/ScopedGlobal.h"

namespace orva::autopilot {
namespace {

// The expected start dates and the AP_STARTDT line of kDefaultBlock depend on this date. Change
// them together.
orva::marketdata::VDate EngineTestToday() { return orva::marketdata::VDate::FromYmd(2011, 3, 7); }

// GoogleTest builds a new fixture for each test, so stored values do not carry over from one test
// to the next.
class AutopilotEngineTest : public ::testing::Test {
protected:
    orva::platform::ScopedMemoryRegistry registry_;
    orva::test::ScopedGlobal today_{&AutopilotEngine::SetDateSource, &EngineTestToday};

    // Stores the raw bytes of the value, so the argument's type decides the stored width. That is
    // why callers spell out types such as std::int32_t, and why some pick a wrong one on purpose.
    // A failed ASSERT leaves only this helper, not the calling test.
    template <class T>
    void Store(const std::string& name, const T& value) {
        ASSERT_TRUE(orva::settings::SetValToRegistry(kAutopilotProfileKey, name, &value, sizeof value));
    }
    // Text needs its own helper because Store would write the bytes of the std::string object
    // instead of its characters.
    void StoreText(const std::string& name, const std::string& text) {
        ASSERT_TRUE(orva::settings::SetValToRegistry(kAutopilotProfileKey, name, std::string_view(text)));
    }
};

// The block of a freshly constructed engine, byte for byte.
const char* const kDefaultBlock =
    "<AP_QTY>1</AP_QTY>\r\n"
    "<AP_PRCQTY>0</AP_PRCQTY>\r\n"
    "<AP_PRCQTYMAX>20</AP_PRCQTYMAX>\r\n"
    "<AP_SYSTEM>27</AP_SYSTEM>\r\n"
    "<AP_TRAIL>0</AP_TRAIL>\r\n"
    "<AP_BRKEVEN>0</AP_BRKEVEN>\r\n"
    "<AP_ISSTP>0</AP_ISSTP>\r\n"
    "<AP_ISLMT>0</AP_ISLMT>\r\n"
    "<AP_STOP>0</AP_STOP>\r\n"
    "<AP_STOPAMT>1.000000</AP_STOPAMT>\r\n"
    "<AP_LMTAMT>1.000000</AP_LMTAMT>\r\n"
    "<AP_MKTSIG>1</AP_MKTSIG>\r\n"
    "<AP_ABVBLW>1</AP_ABVBLW>\r\n"
    "<AP_REMAIN>0</AP_REMAIN>\r\n"
    "<AP_SIDES>0</AP_SIDES>\r\n"
    "<AP_HTDFILTER>0</AP_HTDFILTER>\r\n"
    "<AP_EXTHTD>0</AP_EXTHTD>\r\n"
    "<AP_CONDIND>0</AP_CONDIND>\r\n"
    "<AP_SYSTEM2>27</AP_SYSTEM2>\r\n"
    "<AP_BARSP>1</AP_BARSP>\r\n"
    "<AP_BARSN>1</AP_BARSN>\r\n"
    "<AP_LMTSTYLE>1</AP_LMTSTYLE>\r\n"
    "<AP_ISTHRUST>0</AP_ISTHRUST>\r\n"
    "<AP_THRUSTP>1</AP_THRUSTP>\r\n"
    "<AP_THRUSTB>1</AP_THRUSTB>\r\n"
    "<AP_ISGAP>1</AP_ISGAP>\r\n"
    "<AP_GAP>1</AP_GAP>\r\n"
    "<AP_ISPROFIT>0</AP_ISPROFIT>\r\n"
    "<AP_PROFITP>1</AP_PROFITP>\r\n"
    "<AP_PROFITB>1</AP_PROFITB>\r\n"
    "<AP_STARTDT>3/7/2011</AP_STARTDT>\r\n"
    "<AP_BAL>50000.000000</AP_BAL>\r\n"
    "<AP_FEE>0.000000</AP_FEE>\r\n"
    "<AP_USEMARTIN>0</AP_USEMARTIN>\r\n"
    "<AP_MARTINDAMP>1</AP_MARTINDAMP>\r\n"
    "<AP_LMTSIG>0</AP_LMTSIG>\r\n"
    "<AP_TTSYSTEM>27</AP_TTSYSTEM>\r\n"
    "<AP_TTCHARTID>0</AP_TTCHARTID>\r\n"
    "<AP_TTCHARTSYM></AP_TTCHARTSYM>\r\n"
    "<AP_ISNONACTIVE>0</AP_ISNONACTIVE>\r\n"
    "<AP_NONACTIVEP>1</AP_NONACTIVEP>\r\n"
    "<AP_NONACTIVEB>1</AP_NONACTIVEB>\r\n"
    "<AP_PROFITB2>5</AP_PROFITB2>\r\n"
    "<AP_ISPROFIT2>0</AP_ISPROFIT2>\r\n"
    "<AP_PROFIT2P>1</AP_PROFIT2P>\r\n"
    "<AP_PROFIT2B>1</AP_PROFIT2B>\r\n"
    "<AP_PROFIT2B2>5</AP_PROFIT2B2>\r\n";

/// A strategy with every field off its default (booleans flipped).
AutopilotStrategy EngineTestChangedStrategy() {
    // UseMartingale and StrategyName are not set here; tests that need them set them themselves. A
    // new strategy field should get a non-default value here, or the save and block tests would
    // pass even if the field were dropped.
    AutopilotStrategy s;
    s.Qty = 3;
    s.System = 5;
    s.TrailingStop = 4;
    s.UseBreakEven = true;
    s.UseStop = true;
    s.UseLimit = true;
    s.StopStyle = 1;
    s.LimitStyle = false;
    s.StopAmount = 3.2;
    s.LimitAmount = 450.5;
    s.TradeTime = true;
    s.UseMktSignal = false;
    s.EntryType = 2;
    s.UsePercentQty = true;
    s.PercentQtyMax = 7;
    s.AboveBelow = 4;
    s.Remain = true;
    s.TakeSides = 3;
    s.UseBarsBackFilter = true;
    s.UseHtdExit = true;
    s.UseCond = true;
    s.System2 = 7;
    s.WithinBars = 2;
    // Zero differs from the default of 1 and has to survive the range limits applied on loading.
    // The negative ProfitPts below checks the same for values under zero.
    s.WithinBars2 = 0;
    s.UseThrust = true;
    s.UseNonActive = true;
    s.ThrustPts = 40;
    s.ThrustBars = 3;
    s.NonActivePts = 5;
    s.NonActiveBars = 6;
    s.UseGap = false;
    s.GapPts = 2;
    s.UseProfit = true;
    s.ProfitPts = -4;
    s.ProfitBars = 2;
    s.ProfitBars2 = 9;
    s.UseProfit2 = true;
    s.ProfitPts2 = 30;
    s.Profit2Bars = 3;
    s.Profit2Bars2 = 11;
    s.MartingaleDampNr = 4;
    s.TrendChartId = 12;
    // The accented letter shows that the text goes through UTF-8, where it takes two bytes.
    s.TrendChartSymbol = L"Corn Dec 2011 \u00e9";
    s.TrendTime = 2;
    s.TrendSystem = 1;
    return s;
}

TEST_F(AutopilotEngineTest, ANewEngineOnAnEmptyProfileHoldsTheFactoryStrategy) {
    AutopilotEngine engine;
    EXPECT_EQ(engine.strategy, AutopilotStrategy{});
    EXPECT_EQ(engine.StartDate, orva::marketdata::VDate::FromYmd(2011, 3, 7));
    EXPECT_EQ(engine.InitialBalance, 50000.0);
    EXPECT_EQ(engine.Fee, 0.0);
    EXPECT_TRUE(engine.AutoRecalc);
    EXPECT_FALSE(engine.ShowOrders);
    EXPECT_FALSE(engine.OrdersPlaced);
    // The start date already holds today, but pending means that the first run on a chart with
    // bars replaces it with the first bar's date.
    EXPECT_TRUE(engine.StartDatePending);
    EXPECT_TRUE(engine.IsDirty());
    // A starting value only. A full run overwrites it with the number of returns it collected.
    EXPECT_EQ(engine.Student().degreesOfFreedom, 10);
    for (int i = 0; i < kStatisticCount; ++i) {
        // The drawdown quantity starts at 1, the same value the second pass resets it to.
        EXPECT_EQ(engine.StoredStatistic(i), i == kMaxDrawdownQty ? 1.0 : 0.0) << "statistic " << i;
    }
    // The text <GET> asks for the block to be written. The other tests pass tagged text instead,
    // which is read into the engine.
    EXPECT_EQ(engine.SerializeTags(22, "<GET>"), kDefaultBlock);
}

TEST_F(AutopilotEngineTest, SystemNamesFollowTheirNumbers) {
    struct Case {
        std::int32_t system;
        const wchar_t* name;
    };
    // Numbers 3 and 24 lie inside the range but have no name, and neither has 27, the system of a
    // new strategy. The values -1 and 28 lie just outside the range and must give an empty name
    // too.
    const Case cases[] = {{0, L"CRS"},  {1, L"HTD"},   {2, L"ZIGZAG"}, {3, L""},   {4, L"PSAR"}, {9, L"% B"},
                          {19, L"% R"}, {22, L"ULT"},  {23, L"MA"},    {24, L""},  {25, L"ATR"}, {26, L"CANDL"},
                          {27, L""},    {28, L""},     {-1, L""}};
    for (const Case& c : cases) EXPECT_EQ(SystemName(c.system), c.name) << c.system;
}

TEST_F(AutopilotEngineTest, MarkingStaleFollowsAutoRecalcUnlessForced) {
    struct Case {
        const char* name;
        bool autoRecalc;
        bool force;
        bool marked;
    };
    const Case cases[] = {{"auto recalc, not forced", true, false, true},
                          {"auto recalc, forced", true, true, true},
                          {"manual, not forced: no-op", false, false, false},
                          {"manual, forced", false, true, true}};
    for (const Case& c : cases) {
        AutopilotEngine engine;
        engine.AutoRecalc = c.autoRecalc;
        // A new engine is already stale, so it is first set to calculated. Otherwise the case in
        // which MarkDirty does nothing could not be told from the others.
        engine.SetCalculated(true);
        EXPECT_EQ(engine.MarkDirty(c.force), c.marked) << c.name;
        EXPECT_EQ(engine.IsDirty(), c.marked) << c.name;
    }
}

TEST_F(AutopilotEngineTest, ProfileFeeBalanceAndDefaultStrategyAreReadAtTheirExactSize) {
    AutopilotEngine saver;
    saver.strategy = EngineTestChangedStrategy();
    // The settings are saved under the strategy's name, while the slot value below stores only
    // that name. The default number picks the slot, the slot gives the name, and the name leads to
    // the settings.
    ASSERT_TRUE(saver.SaveStrategy(L"Trend \u00fcber"));
    // The literal is split because a hex escape takes in every hex digit that follows, and the b
    // and e of the name would be read as part of it.
    StoreText("AP_STRATEGY_2", "Trend \xc3\xbc" "ber");
    Store("AP_STRATEGY_DEFAULT", std::int32_t{2});
    Store("VAL_CHART_TRADE_ANANLYSIS_FEES", 12.5);
    // Four bytes are stored where the balance is an eight-byte double, so the value is ignored and
    // 50000 remains.
    Store("VAL_CHART_TRADE_ANANLYSIS_INITBAL", std::int32_t{7});  // wrong width: the default holds

    AutopilotEngine engine;
    AutopilotStrategy expected = EngineTestChangedStrategy();
    // A named strategy does not carry these.
    expected.Remain = false;
    expected.TrendChartId = 0;
    expected.TrendChartSymbol.clear();
    // Saving is done under this name, and loading puts it into the strategy.
    expected.StrategyName = L"Trend \u00fcber";
    EXPECT_EQ(engine.strategy, expected);
    EXPECT_EQ(engine.Fee, 12.5);
    EXPECT_EQ(engine.InitialBalance, 50000.0);
    // The constructor also places the fee among the statistics, so it can be read before any run.
    EXPECT_EQ(engine.StoredStatistic(kFeePerSide), 12.5);
}

TEST_F(AutopilotEngineTest, ADefaultSlotWithoutANameOrOutOfRangeKeepsTheFactoryStrategy) {
    struct Case {
        const char* name;
        std::int32_t slot;
        const char* slotName;  // stored under the slot, null for none
    };
    // Slots 0 and 4 fail because of their name, -1 and kMaxStrategySlots because of their number.
    // The cap itself is the first number beyond the valid ones.
    const Case cases[] = {{"slot -1", -1, "A"}, {"slot without a name value", 4, nullptr},
                          {"empty name", 0, ""}, {"slot beyond the cap", kMaxStrategySlots, "A"}};
    for (const Case& c : cases) {
        // Each case gets its own empty registry, so a slot stored by an earlier case cannot affect
        // it.
        orva::platform::ScopedMemoryRegistry fresh;
        AutopilotEngine saver;
        // Strategy A really exists with a quantity of 9, so a slot accepted by mistake would show
        // up as a difference from the factory strategy.
        saver.strategy.Qty = 9;
        ASSERT_TRUE(saver.SaveStrategy(L"A"));
        Store("AP_STRATEGY_DEFAULT", c.slot);
        if (c.slotName != nullptr) StoreText("AP_STRATEGY_" + std::to_string(c.slot), c.slotName);
        AutopilotEngine engine;
        EXPECT_EQ(engine.strategy, AutopilotStrategy{}) << c.name;
    }
}

TEST_F(AutopilotEngineTest, StoredStrategyBytesAndNames) {
    AutopilotEngine engine;
    engine.strategy = EngineTestChangedStrategy();
    ASSERT_TRUE(engine.SaveStrategy(L"S1"));
    const std::vector<std::string> names = AutopilotEngine::StrategySettingNames();
    // A setting that is added or removed changes this number and the two value counts at the end
    // of the test.
    ASSERT_EQ(names.size(), 42u);
    std::set<std::string> distinct(names.begin(), names.end());
    // Two settings sharing one name would overwrite each other when saved, and the set would then
    // be smaller than the list.
    EXPECT_EQ(distinct.size(), 42u);
    struct Case {
        const char* setting;
        std::string bytes;
    };
    // Gives the value's bytes as they lie in memory, so both the width and the content of the
    // stored value are compared.
    auto bytesOf = [](const auto& v) { return std::string(reinterpret_cast<const char*>(&v), sizeof v); };
    // The setting names do not tell the type: BOOL_USE_LIMIT_ENTRY and BOOL_TAKE_SIDES hold
    // four-byte integers, while BOOL_TRAILING is a single byte. VAL_TRAILING_AMOUNT holds
    // StopAmount. The two profit bar settings get different numbers, 3 and 11, so that a swap
    // would be noticed.
    const Case cases[] = {
        {"BOOL_TRAILING", std::string(1, '\1')},
        {"BOOL_USE_GAP", std::string(1, '\0')},
        {"BOOL_USE_LIMIT_ENTRY", bytesOf(std::int32_t{2})},
        {"VAL_TRAILING_AMOUNT", bytesOf(3.2)},
        {"VAL_LIMIT_AMOUNT", bytesOf(450.5)},
        {"BOOL_TAKE_SIDES", bytesOf(std::int32_t{3})},
        {"VAL_PROFIT_PTS", bytesOf(std::int32_t{-4})},
        {"VAL_PROFIT2_BARS", bytesOf(std::int32_t{3})},
        {"VAL_PROFIT_BARS2_2", bytesOf(std::int32_t{11})},
        {"VAL_TT_TIME", bytesOf(std::int32_t{2})},
    };
    for (const Case& c : cases) {
        const std::string stored = orva::settings::GetStringFromRegistry(
            kAutopilotProfileKey, "AP_STRATEGY_S1_" + std::string(c.setting), orva::platform::RegRoot::CurrentUser,
            true);
        EXPECT_EQ(stored, c.bytes) << c.setting;
    }
    EXPECT_EQ(AutopilotEngine::StrategyValueName(L"\u00fc", "VAL_QTY"), "AP_STRATEGY_\xc3\xbc_VAL_QTY");
    // The registry was empty before the save, so 42 values mean one for each listed setting and
    // nothing else.
    EXPECT_EQ(registry_->ValueCount(), 42u);
    EXPECT_TRUE(engine.SaveStrategy(L""));  // an empty name writes nothing
    EXPECT_EQ(registry_->ValueCount(), 42u);
}

TEST_F(AutopilotEngineTest, LoadingReadsExactWidthsClampsAndKeepsWhatIsMissing) {
    AutopilotEngine engine;
    // Loss recovery is switched on so that the test can see loading switch it off. Remain is
    // switched on to see it left alone.
    engine.strategy.UseMartingale = true;
    engine.strategy.Remain = true;
    engine.SetCalculated(true);
    Store(AutopilotEngine::StrategyValueName(L"x", "VAL_QTY"), std::int32_t{-5});           // below range
    Store(AutopilotEngine::StrategyValueName(L"x", "VAL_SYSTEM"), std::int32_t{99});        // outside 0..27
    Store(AutopilotEngine::StrategyValueName(L"x", "VAL_GAP_PTS"), std::int16_t{7});        // wrong width
    Store(AutopilotEngine::StrategyValueName(L"x", "BOOL_USE_GAP"), std::uint8_t{2});       // any non-zero byte
    Store(AutopilotEngine::StrategyValueName(L"x", "BOOL_LIMIT"), std::int32_t{1});         // a bool is one byte
    Store(AutopilotEngine::StrategyValueName(L"x", "VAL_LIMIT_AMOUNT"), 1.0 / 0.0 * 0.0);  // not a number
    Store(AutopilotEngine::StrategyValueName(L"x", "VAL_TRAILING_AMOUNT"), 2.5);
    engine.LoadStrategy(L"x");
    // Numbers out of range are moved to the nearest limit: -5 becomes 1, and 99 becomes the
    // highest system number, which stands for no system.
    EXPECT_EQ(engine.strategy.Qty, 1);
    EXPECT_EQ(engine.strategy.System, kNoSystem);
    // A value of the wrong width counts as absent, so the field keeps the 1 it had. The four-byte
    // BOOL_LIMIT and the amount that is not a number leave their fields unchanged in the same way.
    EXPECT_EQ(engine.strategy.GapPts, 1);
    EXPECT_TRUE(engine.strategy.UseGap);
    EXPECT_FALSE(engine.strategy.UseLimit);
    EXPECT_EQ(engine.strategy.LimitAmount, 1.0);
    EXPECT_EQ(engine.strategy.StopAmount, 2.5);
    EXPECT_FALSE(engine.strategy.UseMartingale);
    EXPECT_TRUE(engine.strategy.Remain);  // not a setting of a named strategy
    EXPECT_TRUE(engine.IsDirty());

    // A name never saved changes nothing but the loss recovery, and still marks stale.
    AutopilotEngine other;
    other.strategy.Qty = 4;
    other.strategy.UseMartingale = true;
    other.SetCalculated(true);
    // An unknown name is not an error and does not reset the strategy: the quantity of 4 stays.
    other.LoadStrategy(L"never saved");
    EXPECT_EQ(other.strategy.Qty, 4);
    EXPECT_FALSE(other.strategy.UseMartingale);
    EXPECT_TRUE(other.IsDirty());

    // The empty name resets every setting and keeps the name and run settings.
    other.strategy.StrategyName = L"kept";
    other.Fee = 3.0;
    // Unlike an unknown name, the empty one brings back the defaults, so the quantity of 4 is
    // lost. The fee belongs to the engine and not to the strategy, so it is kept.
    other.LoadStrategy(L"");
    AutopilotStrategy reset;
    reset.StrategyName = L"kept";
    EXPECT_EQ(other.strategy, reset);
    EXPECT_EQ(other.Fee, 3.0);
}

TEST_F(AutopilotEngineTest, StrategyNamesAreCleanedAndCapped) {
    struct Case {
        const char* name;
        std::wstring in;
        std::wstring out;
    };
    // Tab, line breaks and 0x7f are removed without a replacement, so the letters close up. The
    // capped case works only while kMaxStrategyNameLength is below 100.
    const Case cases[] = {{"plain", L"Strategy 1", L"Strategy 1"},
                          {"control characters dropped", L"a\tb\r\nc\x7f" L"d", L"abcd"},
                          {"capped", std::wstring(100, L'x'), std::wstring(kMaxStrategyNameLength, L'x')},
                          {"accented kept", L"\u00e9t\u00e9", L"\u00e9t\u00e9"}};
    for (const Case& c : cases) EXPECT_EQ(CleanStrategyName(c.in), c.out) << c.name;
}

TEST_F(AutopilotEngineTest, TheBlockWritesAndReadsBackEveryValue) {
    AutopilotEngine writer;
    writer.strategy = EngineTestChangedStrategy();
    // Has more digits than the six decimals the block writes, so reading it back must give the
    // rounded 1.234568.
    writer.strategy.StopAmount = 1.2345678;
    writer.strategy.UseMartingale = true;
    writer.StartDate = orva::marketdata::VDate::FromYmd(2010, 12, 31);
    writer.InitialBalance = 25000.25;
    writer.Fee = 4.5;
    const std::string block = writer.SerializeTags(22, "<GET>");
    EXPECT_NE(block.find("<AP_STOPAMT>1.234568</AP_STOPAMT>\r\n"), std::string::npos);
    EXPECT_NE(block.find("<AP_STARTDT>12/31/2010</AP_STARTDT>\r\n"), std::string::npos);
    // The line is written as 0 although the writer has loss recovery switched on.
    EXPECT_NE(block.find("<AP_USEMARTIN>0</AP_USEMARTIN>\r\n"), std::string::npos);
    EXPECT_NE(block.find("<AP_TTCHARTSYM>Corn Dec 2011 \xc3\xa9</AP_TTCHARTSYM>\r\n"), std::string::npos);
    EXPECT_NE(block.find("<AP_LMTAMT>450.500000</AP_LMTAMT>\r\n"), std::string::npos);

    AutopilotEngine reader;
    // Set to calculated beforehand so that the check further down can show that reading leaves the
    // results valid.
    reader.SetCalculated(true);
    // Reading returns an empty text. Version 12 is the lowest that is read, and it already takes
    // in the whole block.
    EXPECT_EQ(reader.SerializeTags(12, block), "");
    AutopilotStrategy expected = EngineTestChangedStrategy();
    expected.StopAmount = 1.234568;
    expected.TradeTime = false;  // not carried by the book
    expected.TrendTime = 0;
    EXPECT_EQ(reader.strategy, expected);
    EXPECT_EQ(reader.StartDate, orva::marketdata::VDate::FromYmd(2010, 12, 31));
    // A date read from the block counts as chosen, so a later run does not replace it with the
    // first bar's date.
    EXPECT_FALSE(reader.StartDatePending);
    EXPECT_EQ(reader.InitialBalance, 25000.25);
    EXPECT_EQ(reader.Fee, 4.5);
    EXPECT_TRUE(reader.IsCalculated());  // reading does not mark stale
    // Written again, the block is the same bytes.
    EXPECT_EQ(reader.SerializeTags(22, "<GET>"), block);
}

TEST_F(AutopilotEngineTest, ReadingTheBlockByVersionOrderAndMalformedValues) {
    // The last five fields are the values expected after reading. Where a case does not touch a
    // field, its default is listed: quantity 1, system 27, above/below 1, gap on and a stop amount
    // of 1.0.
    struct Case {
        const char* name;
        int version;
        std::string text;
        std::int32_t qty;
        std::int32_t system;
        std::int32_t aboveBelow;
        bool useGap;
        double stopAmount;
    };
    // Lines are looked for in the block's fixed order and only forward, so a system line ahead of
    // the quantity line is passed over. An absent line keeps the old value, but a line without
    // digits reads as 0: the gap turns off, and the quantity goes from 0 up to its minimum of 1.
    // The above/below number does not fit 32 bits and ends at the limit of 1000000.
    const Case cases[] = {
        {"version 11 reads nothing", 11, "<AP_QTY>5</AP_QTY><AP_SYSTEM>6</AP_SYSTEM>", 1, 27, 1, true, 1.0},
        {"version 12 reads", 12, "<AP_QTY>5</AP_QTY><AP_SYSTEM>6</AP_SYSTEM>", 5, 6, 1, true, 1.0},
        {"missing line keeps its value, the rest read", 22, "<AP_QTY>5</AP_QTY><AP_ABVBLW>3</AP_ABVBLW>", 5, 27, 3,
         true, 1.0},
        {"a line standing before one already read is not found", 22, "<AP_SYSTEM>6</AP_SYSTEM><AP_QTY>5</AP_QTY>", 5,
         27, 1, true, 1.0},
        {"digits then letters", 22, "<AP_QTY>12ab</AP_QTY><AP_STOPAMT> 2.5x</AP_STOPAMT>", 12, 27, 1, true, 2.5},
        {"no digits reads 0 (then clamped)", 22, "<AP_QTY>abc</AP_QTY><AP_ISGAP></AP_ISGAP>", 1, 27, 1, false, 1.0},
        {"out of range clamped", 22, "<AP_SYSTEM>-3</AP_SYSTEM><AP_ABVBLW>99999999999</AP_ABVBLW>", 1, 0, 1000000,
         true, 1.0},
        {"negative and huge amounts clamped", 22, "<AP_STOPAMT>-4</AP_STOPAMT>", 1, 27, 1, true, 0.0},
    };
    for (const Case& c : cases) {
        // A new engine for each case, since values that are not read keep what the engine held
        // before.
        AutopilotEngine engine;
        engine.SerializeTags(c.version, c.text);
        EXPECT_EQ(engine.strategy.Qty, c.qty) << c.name;
        EXPECT_EQ(engine.strategy.System, c.system) << c.name;
        EXPECT_EQ(engine.strategy.AboveBelow, c.aboveBelow) << c.name;
        EXPECT_EQ(engine.strategy.UseGap, c.useGap) << c.name;
        EXPECT_EQ(engine.strategy.StopAmount, c.stopAmount) << c.name;
    }
}

TEST_F(AutopilotEngineTest, TheStartDateLineAndTheLossRecoveryLine) {
    AutopilotEngine engine;
    // Loss recovery is on in the engine and also in the text, yet it must be off after reading.
    // The damping number beside it is still read.
    engine.strategy.UseMartingale = true;
    engine.SerializeTags(22, "<AP_STARTDT>3/7/2011</AP_STARTDT><AP_USEMARTIN>1</AP_USEMARTIN>"
                             "<AP_MARTINDAMP>6</AP_MARTINDAMP>");
    EXPECT_EQ(engine.StartDate, orva::marketdata::VDate::FromYmd(2011, 3, 7));
    EXPECT_FALSE(engine.StartDatePending);
    EXPECT_FALSE(engine.strategy.UseMartingale);
    EXPECT_EQ(engine.strategy.MartingaleDampNr, 6);

    AutopilotEngine bad;
    // Neither month 13 nor day 40 exists. The date stays pending as well, so a run would still
    // take the first bar's date.
    bad.SerializeTags(22, "<AP_STARTDT>13/40/2011</AP_STARTDT>");
    EXPECT_EQ(bad.StartDate, EngineTestToday());  // an impossible date keeps the constructed one
    EXPECT_TRUE(bad.StartDatePending);
}

}  // namespace
}  // namespace orva::autopilot
