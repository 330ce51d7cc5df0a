/*
 * Tests the three layers that hold the settings pages: the tab model, which picks a page for a
 * tool, indicator or overlay, and the indicator and overlay hosts, which manage the pages inside
 * two of those tabs. Recording windows stand in for the real ones, log the requests in order and
 * can refuse a page, while a fake prompter collects the error messages. The indicator host creates
 * a page when its kind is first shown; the overlay host and the tab create theirs up front and
 * stop at the first failure. Most checks therefore compare exact call strings or creation lists.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "chart/OrvaChart.h"
#include "chartview/HelpAddress.h"
#include "chartview/ChartViewController.h"
#include "platform/Registry.h"
#include "prefs/BandPages.h"
#include "prefs/ChartPrefsPage.h"
#include "prefs/MacdPage.h"
#include "prefs/PageTesting.h"
#include "prefs/PrefsTabModel.h"
#include "tools/ToolOrderPhysical.h"
#include "testsupport/FakePrompter.h"

namespace orva::prefs {
namespace {

/// A host window that records what the host asks and can refuse to create pages.
class PrefsRecordingWindow : public PrefsTabWindow {
public:
    std::set<int> refuse;  ///< pages whose creation fails
    // Pages that got a window, and the source of HasPageWindow's answer. The creations list below
    // also keeps refused attempts and repeats, so the two differ after a failure.
    std::set<int> created;
    std::vector<int> creations;
    std::vector<std::string> calls;
    // Starts at -2 because -1 is a real answer, meaning that no page is shown; a test can thus
    // tell "show none" from "never asked".
    int shown = -2;
    std::wstring caption;
    std::wstring applyText;

    bool CreatePageWindow(int page) override {
        creations.push_back(page);
        // Refusing leaves the page out of `created`, so the host keeps seeing it as a page without
        // a window and may ask again.
        if (refuse.count(page)) return false;
        created.insert(page);
        return true;
    }
    bool HasPageWindow(int page) const override { return created.count(page) != 0; }
    void ShowOnly(int page, const std::wstring& text) override {
        shown = page;
        caption = text;
        calls.push_back("show " + std::to_string(page));
    }
    void LayoutPages() override { calls.push_back("layout"); }
    void PageLoaded(int page) override { calls.push_back("loaded " + std::to_string(page)); }
    void OpenUrl(const std::string& address) override { calls.push_back("open " + address); }
    // Kept out of the call log, so the strings compared with Calls() do not depend on how often
    // the button text is set.
    void SetApplyText(std::wstring_view text) override { applyText = text; }
    std::string Calls() const {
        std::string out;
        for (const std::string& c : calls) out += (out.empty() ? "" : ", ") + c;
        return out;
    }
};

// One window per layer, because the tab model takes its own window and those of both hosts. A test
// that declares its own prompter finds the messages there instead of in prompter_.
class PrefsHostTest : public test::TwoChartPageTest {
protected:
    PrefsRecordingWindow tabWindow_, indicatorWindow_, overlayWindow_;
    orva::test::FakePrompter prompter_;
};

TEST_F(PrefsHostTest, IndicatorHostCreatesAPageOnceAndShowsItsCaption) {
    IndicatorHost host(services_, indicatorWindow_);
    // Set before the first Refresh, so the text "17" checked below can only have come from the
    // chart's record.
    chart_.settings.PERIOD_MACD1 = 17;
    host.Refresh(kMacdKind);
    EXPECT_EQ(indicatorWindow_.creations, std::vector<int>{kMacdKind});
    // The page is loaded before it is shown, so it appears with its values already in place.
    EXPECT_EQ(indicatorWindow_.Calls(), "loaded 11, layout, show 11");
    EXPECT_EQ(indicatorWindow_.caption, L"Moving Average Convergence / Divergence");
    EXPECT_EQ(host.EngineOf(kMacdKind)->State(macd::kPeriod1).text, L"17");

    host.Refresh(1);
    EXPECT_EQ(indicatorWindow_.shown, 1);
    EXPECT_EQ(indicatorWindow_.caption, L"Average True Range");

    // Changed behind the page's back while another kind is shown. The second visit must load again
    // even though the window already exists.
    chart_.settings.PERIOD_MACD1 = 18;
    host.Refresh(kMacdKind);
    EXPECT_EQ(indicatorWindow_.creations, (std::vector<int>{kMacdKind, 1})) << "the MACD window is reused";
    EXPECT_EQ(host.EngineOf(kMacdKind)->State(macd::kPeriod1).text, L"18") << "and reloaded";
    EXPECT_EQ(host.CurrentKind(), kMacdKind);
}

TEST_F(PrefsHostTest, IndicatorHostKindsWithoutAPage) {
    IndicatorHost host(services_, indicatorWindow_);
    // 30 to 33 and 36 are overlay kinds and 99 is the ribbon overlay; the indicator host answers
    // them with no page, an empty caption and the help address of an empty path.
    for (int kind : {30, 31, 32, 33, 36, 99}) {
        host.Refresh(kind);
        EXPECT_EQ(indicatorWindow_.shown, -1) << kind;
        EXPECT_EQ(indicatorWindow_.caption, L"") << kind;
        EXPECT_EQ(host.HelpAddress(), orva::chartview::HelpPageAddress("")) << kind;
    }
    // For these kinds the host does not even try to create a window, so no error message can come
    // up either.
    EXPECT_TRUE(indicatorWindow_.creations.empty());
}

// A page that cannot be created is reported, never loaded or shown; for
// kinds 34 and 35 the caption stays over no page; the next show tries again.
TEST_F(PrefsHostTest, IndicatorHostPageCreationFailure) {
    IndicatorHost host(services_, indicatorWindow_);
    indicatorWindow_.refuse = {kMacdKind, 35};
    host.Refresh(kMacdKind);
    // Asserted rather than expected, because the next lines index the first message.
    ASSERT_EQ(prompter_.Count(), 1u);
    EXPECT_EQ(prompter_.Asked()[0].text, L"MACD Preferences Dialog");
    EXPECT_EQ(prompter_.Asked()[0].caption, L"Failure to create dialog");
    EXPECT_EQ(indicatorWindow_.Calls(), "layout, show -1");
    EXPECT_EQ(indicatorWindow_.caption, L"");

    indicatorWindow_.calls.clear();
    host.Refresh(35);
    EXPECT_EQ(prompter_.Asked()[1].text, L"QZ9 Preferences Dialog");
    // Kind 35 differs from MACD here: the window is told to show 35 and given its caption although
    // the creation was refused and nothing was loaded.
    EXPECT_EQ(indicatorWindow_.Calls(), "layout, show 35");
    EXPECT_EQ(indicatorWindow_.caption, L"Quartz Nine");

    indicatorWindow_.refuse.clear();
    host.Refresh(kMacdKind);
    // Three attempts, counting the two refused ones: a failure is not remembered, and MACD
    // succeeds once the refusal is lifted.
    EXPECT_EQ(indicatorWindow_.creations, (std::vector<int>{kMacdKind, 35, kMacdKind}));
    EXPECT_EQ(indicatorWindow_.shown, kMacdKind);
}

TEST_F(PrefsHostTest, IndicatorHostWithoutAChartChangesNothing) {
    IndicatorHost host(services_, indicatorWindow_);
    host.Refresh(kMacdKind);
    // An index of -1 stands for no current chart. The earlier Refresh gave the host a kind, so a
    // call that wrongly took kind 1 would show in CurrentKind.
    services_.current = -1;
    indicatorWindow_.calls.clear();
    host.Refresh(1);
    host.ShowIndicatorPrefs(false, 1);
    host.OnQvnDefaults();
    host.OnApplyToAllCharts();
    EXPECT_EQ(host.CurrentKind(), kMacdKind);
    EXPECT_TRUE(indicatorWindow_.calls.empty()) << indicatorWindow_.Calls();
    EXPECT_TRUE(services_.calls.empty()) << services_.Calls();
}

// The default buttons act on the kind shown only, then reload its page; the
// user's defaults are the program values every book shares.
TEST_F(PrefsHostTest, IndicatorHostDefaultButtons) {
    IndicatorHost host(services_, indicatorWindow_);
    host.Refresh(kMacdKind);
    chart_.settings.PERIOD_MACD1 = 30;
    // Belongs to another study; a reset that reached beyond the shown kind would overwrite this 4.
    chart_.settings.PERIOD_RSI = 4;
    services_.calls.clear();
    host.OnQvnDefaults();
    EXPECT_EQ(chart_.settings.PERIOD_MACD1, 12);
    EXPECT_EQ(chart_.settings.PERIOD_RSI, 4) << "another study keeps its settings";
    // A factory reset changes computed values, so the study is invalidated before the redraw hint
    // goes out.
    EXPECT_EQ(services_.Calls(), "invalidate 11, hint 4096");
    EXPECT_EQ(host.EngineOf(kMacdKind)->State(macd::kPeriod1).text, L"12");

    // Saves 21 from the first chart, then makes the second chart current and loads the defaults
    // there. Its own 3 turning into 21 shows that the saved defaults do not belong to one chart.
    chart_.settings.PERIOD_MACD1 = 21;
    host.OnSaveAsMyDefault();
    other_.settings.PERIOD_MACD1 = 3;
    services_.current = 1;
    host.OnMyDefaults();
    EXPECT_EQ(other_.settings.PERIOD_MACD1, 21);
    EXPECT_EQ(host.EngineOf(kMacdKind)->State(macd::kPeriod1).text, L"21");

    other_.settings.PERIOD_MACD1 = 9;
    // The second chart is still current, so the copy runs from it to the first one: 9 replaces 21.
    host.OnApplyToAllCharts();
    EXPECT_EQ(chart_.settings.PERIOD_MACD1, 9);
}

// The overlay host's default buttons act the same way on its kind shown,
// and load and show that page again.
TEST_F(PrefsHostTest, OverlayHostDefaultButtons) {
    OverlayHost host(services_, overlayWindow_);
    // An empty callback is accepted, so progress texts are optional. Create must succeed first,
    // since this host makes its pages here and not when they are shown.
    ASSERT_TRUE(host.Create({}));
    chart_.LoadFactoryDefaults(kDonchianKind, true);
    // Reads the factory period instead of fixing a number, so the test holds if the default
    // changes; the added 7 and 3 make sure the later values differ from it.
    const std::int32_t factory = chart_.settings.DON_PERIOD;
    host.ShowOverlayPrefs(kDonchianKind);
    chart_.settings.DON_PERIOD = factory + 7;
    chart_.settings.PERIOD_RSI = 4;
    overlayWindow_.calls.clear();
    host.OnQvnDefaults();
    EXPECT_EQ(chart_.settings.DON_PERIOD, factory);
    EXPECT_EQ(chart_.settings.PERIOD_RSI, 4) << "another section keeps its settings";
    // No layout call is expected here, in contrast to the indicator host, which lays its pages out
    // on a refresh.
    EXPECT_EQ(overlayWindow_.Calls(), "loaded 95, show 95");

    chart_.settings.DON_PERIOD = factory + 3;
    host.OnSaveAsMyDefault();
    other_.settings.DON_PERIOD = 2;
    // The switch to the second chart makes OnMyDefaults write there, so the value has to travel
    // through the saved defaults.
    services_.current = 1;
    host.OnMyDefaults();
    EXPECT_EQ(other_.settings.DON_PERIOD, factory + 3);

    other_.settings.DON_PERIOD = 11;
    host.OnApplyToAllCharts();
    EXPECT_EQ(chart_.settings.DON_PERIOD, 11);
}

TEST_F(PrefsHostTest, HelpAddresses) {
    // Neither host has created pages in advance, and the overlay host never does in this test: the
    // help address follows from the kind and needs no page window.
    IndicatorHost indicators(services_, indicatorWindow_);
    OverlayHost overlays(services_, overlayWindow_);
    const auto page = [](const char* path) { return orva::chartview::HelpPageAddress(path); };
    struct Case {
        const char* name;
        bool overlay;
        int kind;
        std::string address;
    };
    // Kinds 11 and 31 are each asked of the host that does not own them and give the address of an
    // empty path. The ribbon has a kind of its own in each host, 34 and 99, yet both lead to the
    // same help page.
    const Case cases[] = {
        {"MACD", false, 11, page("node/1549")},
        {"ribbon indicator", false, 34, page("node/1611")},
        {"Quartz Nine", false, 35, page("node/1807")},
        {"an overlay kind asked of the indicator host", false, 31, page("")},
        {"ribbon overlay", true, 99, page("node/1611")},
        {"candle patterns", true, 37, page("node/1819")},
        {"a kind without a page", true, 11, page("")},
    };
    for (const Case& c : cases) {
        if (c.overlay) {
            overlays.ShowOverlayPrefs(c.kind);
            overlays.OnHelp();
            // Showing the page logs calls as well, so the opened address is taken from the end of
            // the log.
            EXPECT_EQ(overlayWindow_.calls.back(), "open " + c.address) << c.name;
        } else {
            indicators.Refresh(c.kind);
            indicators.OnHelp();
            EXPECT_EQ(indicatorWindow_.calls.back(), "open " + c.address) << c.name;
        }
    }
}

TEST_F(PrefsHostTest, OverlayHostCreatesEveryPageInOrder) {
    OverlayHost host(services_, overlayWindow_);
    std::vector<std::string> texts;
    ASSERT_TRUE(host.Create([&](const char* t) { texts.emplace_back(t); }));
    // The creation order is fixed and is not the order of the kind numbers. The texts below follow
    // it except at 72 and 39, where both pages are created first and the ATR stop text, for 39,
    // comes before the parabolic SAR text.
    EXPECT_EQ(overlayWindow_.creations,
              (std::vector<int>{94, 95, 97, 72, 39, 50, 96, 98, 32, 33, 30, 31, 68, 99, 36, 37, 38}));
    const std::vector<std::string> expected = {"Bollinger Band Preferences.",
                                               "Donchian Channel Preferences.",
                                               "Moving Averages Preferences.",
                                               "ATR Stop Overlay Preferences.",
                                               "Parabolic SAR Preferences.",
                                               "Pivot Points Preferences.",
                                               "MAC Preferences.",
                                               "Zig Zag Preferences.",
                                               "Alligator Preferences.",
                                               "Keltner Bands Preferences.",
                                               "Switch Tracker Preferences.",
                                               "Crest Lines Preferences.",
                                               "Historical Averages Preferences.",
                                               "Ribbon Overlay Preferences.",
                                               "Ichimoku Kinko Hyo Overlay Preferences.",
                                               "Candle Overlay Preferences.",
                                               "Volume By Price Overlay Preferences."};
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(prompter_.Count(), 0u);
}

TEST_F(PrefsHostTest, OverlayHostStopsAtTheFirstPageThatFails) {
    struct Case {
        const char* name;
        int refused;
        std::wstring text;
        std::size_t created;
        std::size_t texts;
    };
    // The counts follow from the creation order. Page 32 has eight pages before it, so 8 are
    // created and 8 texts reported. Page 39 is the fifth: 94, 95, 97 and 72 exist by then, but the
    // text for 72 waits for 39, which leaves 3 texts.
    const Case cases[] = {
        {"the Alligator page", 32, L"Alligator Preferences Dialog", 8, 8},
        {"the ATR stop page: neither its text nor the parabolic SAR's", 39, L"Average True Range Stop", 4, 3},
        {"the candle-pattern page", 37, L"Candlestick Auto-Recognition Preferences Dialog", 15, 15},
        {"the first page", 94, L"Bollinger Bands Preferences Dialog", 0, 0},
    };
    for (const Case& c : cases) {
        // Window, prompter and host are new for each case, so the counts start from zero.
        PrefsRecordingWindow window;
        window.refuse = {c.refused};
        orva::test::FakePrompter prompter;
        OverlayHost host(services_, window);
        std::size_t texts = 0;
        EXPECT_FALSE(host.Create([&](const char*) { ++texts; })) << c.name;
        EXPECT_EQ(window.created.size(), c.created) << c.name;
        EXPECT_EQ(texts, c.texts) << c.name;
        ASSERT_EQ(prompter.Count(), 1u) << c.name;
        EXPECT_EQ(prompter.Asked()[0].text, c.text) << c.name;
        EXPECT_EQ(prompter.Asked()[0].caption, L"Failure to create dialog") << c.name;
        // The page that failed is never loaded or shown.
        host.ShowOverlayPrefs(c.refused);
        EXPECT_EQ(window.shown, -1) << c.name;
        EXPECT_EQ(window.Calls(), "show -1") << c.name;
    }
}

TEST_F(PrefsHostTest, OverlayHostShowsTheKindsPageUnderItsCaption) {
    OverlayHost host(services_, overlayWindow_);
    ASSERT_TRUE(host.Create({}));
    const struct {
        int kind;
        int shown;
        std::wstring caption;
    } cases[] = {{37, 37, L"Candlestick Auto-Recognition"},
                 {31, 31, L"Crest Lines"},
                 {30, 30, L"Herd Tide"},
                 {-1, 30, L"Herd Tide"},  // a negative kind keeps the current one
                 {11, -1, L""}};
    // The cases run on one host and build on each other: kind -1 shows Herd Tide because 30 was
    // shown just before it.
    for (const auto& c : cases) {
        host.ShowOverlayPrefs(c.kind);
        EXPECT_EQ(overlayWindow_.shown, c.shown) << c.kind;
        EXPECT_EQ(overlayWindow_.caption, c.caption) << c.kind;
    }
    services_.current = -1;
    host.ShowOverlayPrefs(37);
    // Kind 11 has no overlay page, yet the last case made it the current kind. It stays current
    // here, since the request for 37 is dropped without a book.
    EXPECT_EQ(host.CurrentKind(), 11) << "without a book nothing changes";
    EXPECT_EQ(overlayWindow_.shown, -1);
}

// A plain TEST, since the mapping is a free function that needs no chart or window.
TEST(PrefsTabPages, PageOfEveryToolType) {
    struct Case {
        const char* name;
        int type;
        int page;
    };
    // Page 0, the chart page, is the answer for no tool, for tools without a page (16 and 30) and
    // for unknown types such as 39. Several types may share a page: 32, 33 and 34 lead to 30,
    // types 1 and 35 to 4, types 7 and 26 to 19.
    const Case cases[] = {
        {"no tool", -1, 0},      {"line", 1, 4},          {"multi-line", 2, 6},      {"rectangle", 3, 24},
        {"circle", 4, 25},       {"head and shoulders", 5, 11}, {"Elliott wave", 6, 7}, {"fifty", 7, 19},
        {"Fibonacci ruler", 8, 20}, {"channel", 9, 18},   {"trend channel", 10, 17}, {"123", 11, 10},
        {"dart", 12, 12},        {"Gann fan", 13, 15},    {"multi fan", 14, 14},     {"wedge", 15, 13},
        {"bear/bull", 16, 0},    {"risk reward", 17, 27}, {"dollar calculator", 18, 26}, {"text", 19, 23},
        {"flag", 20, 28},        {"arrow", 21, 5},        {"day calculator", 22, 9}, {"Fibonacci time", 23, 22},
        {"pitchfork", 24, 16},   {"Fibonacci arcs", 25, 21}, {"N%", 26, 19},         {"crosshair", 27, 3},
        {"futures order", 28, 29}, {"arc", 29, 8},        {"bezier", 30, 0},         {"type 31", 31, 0},
        {"option call", 32, 30}, {"option put", 33, 30},  {"option marker", 34, 30}, {"line with arrow", 35, 4},
        {"physical order", 36, 31}, {"type 37", 37, 0},   {"Raff channel", 38, 32},  {"type 0", 0, 0},
        {"type 39", 39, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(PrefsPageForTool(c.type), c.page) << c.name;
}

TEST_F(PrefsHostTest, TabButtonTextFollowsThePageShown) {
    PrefsTabModel tab(services_, tabWindow_, indicatorWindow_, overlayWindow_);
    ASSERT_TRUE(tab.Create({}));
    struct Case {
        const char* name;
        std::function<void()> act;
        int page;
        std::wstring text;
    };
    // Order pages and other pages take turns at first, so the text has to change in both
    // directions and a button left on "Orders" would be noticed. The order pages are 29, 30 and
    // 31; an indicator or overlay kind of -1 means the chart page.
    const Case cases[] = {
        {"a futures order marker", [&] { tab.ShowPageForTool(28); }, 29, L"Apply To All Orders"},
        {"the indicator panel", [&] { tab.ShowIndicatorPage(kMacdKind); }, 1, L"Apply To All Charts"},
        {"an option marker", [&] { tab.ShowPageForTool(33); }, 30, L"Apply To All Orders"},
        {"a tool without a page", [&] { tab.ShowPageForTool(16); }, 0, L"Apply To All Charts"},
        {"a physical order marker", [&] { tab.ShowPageForTool(36); }, 31, L"Apply To All Orders"},
        {"an overlay", [&] { tab.ShowOverlayPage(94); }, 2, L"Apply To All Charts"},
        {"the chart by the indicator hint", [&] { tab.ShowIndicatorPage(-1); }, 0, L"Apply To All Charts"},
        {"the chart by the overlay hint", [&] { tab.ShowOverlayPage(-1); }, 0, L"Apply To All Charts"},
    };
    for (const Case& c : cases) {
        c.act();
        EXPECT_EQ(tab.CurrentPage(), c.page) << c.name;
        EXPECT_EQ(tabWindow_.shown, c.page) << c.name;
        EXPECT_EQ(tabWindow_.applyText, c.text) << c.name;
        EXPECT_EQ(tab.ApplyText(), c.text) << c.name;
    }
}

TEST_F(PrefsHostTest, TabCreatesItsPagesInOrderWithTheirTexts) {
    PrefsTabModel tab(services_, tabWindow_, indicatorWindow_, overlayWindow_);
    std::vector<std::string> texts;
    ASSERT_TRUE(tab.Create([&](const char* t) { texts.emplace_back(t); }));
    // Page 32 comes between 17 and 18, so creation order and page number part from there on.
    const std::vector<int> order = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                                    17, 32, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};
    EXPECT_EQ(tabWindow_.creations, order);
    // The tab's own 33 pages plus the 17 pages that the overlay host reports through the same
    // callback.
    ASSERT_EQ(texts.size(), 33u + 17u);
    EXPECT_EQ(texts[0], "Chart Preferences.");
    EXPECT_EQ(texts[1], "Indicator Preferences.");
    EXPECT_EQ(texts[2], "Bollinger Band Preferences.") << "the overlay host's pages report while it is created";
    EXPECT_EQ(texts[18], "Volume By Price Overlay Preferences.");
    // The overlay tab's own text comes after the 17 texts of its pages, which fill places 2 to 18.
    EXPECT_EQ(texts[19], "Overlay Preferences.");
    // Place 20 belongs to page 3, so page 17 is at 34 and page 32, created right after it, at 35.
    EXPECT_EQ(texts[20 + 15], "Raff Regression Channel Tool Preferences.");
    EXPECT_EQ(texts.back(), "Physical Orders Preferences.");
}

TEST_F(PrefsHostTest, TabCreationStopsAtAPageThatFails) {
    struct Case {
        const char* name;
        int page;
        std::wstring text;
        std::size_t created;
    };
    // The number created is the page's place in the creation order: 18 pages (0 to 17) come before
    // page 32, and page 18 follows with 19 before it.
    const Case cases[] = {
        {"the chart page", 0, L"Charts Dialog", 0},
        {"the indicator host", 1, L"Indicators Dialog", 1},
        {"the Raff channel page, right after the trend channel", 32, L"Raff Regression Channel Dialog", 18},
        {"the channel page after it", 18, L"Channel Dialog", 19},
    };
    for (const Case& c : cases) {
        // The tab's window is new for each case because its pages are counted; the two host
        // windows are shared and not compared.
        PrefsRecordingWindow window;
        window.refuse = {c.page};
        orva::test::FakePrompter prompter;
        PrefsTabModel tab(services_, window, indicatorWindow_, overlayWindow_);
        EXPECT_FALSE(tab.Create({})) << c.name;
        EXPECT_EQ(window.created.size(), c.created) << c.name;
        ASSERT_EQ(prompter.Count(), 1u) << c.name;
        EXPECT_EQ(prompter.Asked()[0].text, c.text) << c.name;
        EXPECT_EQ(prompter.Asked()[0].caption, L"Failure to create dialog") << c.name;
        // A page that has no window is never shown or loaded.
        if (c.page == 0) {
            tab.ShowIndicatorPage(-1);
            EXPECT_EQ(window.shown, -1) << c.name;
            EXPECT_EQ(window.Calls(), "show -1") << c.name;
        }
    }
}

TEST_F(PrefsHostTest, TabButtonsActOnThePageShown) {
    PrefsTabModel tab(services_, tabWindow_, indicatorWindow_, overlayWindow_);
    ASSERT_TRUE(tab.Create({}));
    tab.ShowIndicatorPage(kMacdKind);
    chart_.settings.PERIOD_MACD1 = 30;
    // TICK_STYLE belongs to the chart page and PERIOD_MACD1 to the MACD page. Each half of the
    // test changes both and checks that the button resets just the one on the page shown.
    chart_.settings.TICK_STYLE = 3;
    tab.OnQvnDefaults();
    EXPECT_EQ(chart_.settings.PERIOD_MACD1, 12);
    EXPECT_EQ(chart_.settings.TICK_STYLE, 3) << "the display section is not the indicator's";

    // A kind of -1 moves the tab to the chart page, so the same buttons now act on the display
    // settings.
    tab.ShowIndicatorPage(-1);
    chart_.settings.PERIOD_MACD1 = 30;
    tabWindow_.calls.clear();
    services_.calls.clear();
    tab.OnQvnDefaults();
    EXPECT_EQ(chart_.settings.TICK_STYLE, 0);
    EXPECT_EQ(chart_.settings.PERIOD_MACD1, 30);
    // The chart page is loaded again but not shown again, as it is already in front.
    EXPECT_EQ(tabWindow_.Calls(), "loaded 0");
    // Display settings call for a redraw alone; the MACD reset in the host test also invalidates
    // its study.
    EXPECT_EQ(services_.Calls(), "hint 4096");

    chart_.settings.TICK_STYLE = 2;
    tab.OnApplyToAll();
    EXPECT_EQ(other_.settings.TICK_STYLE, 2);

    // The tool pages' buttons are theirs; the tab does nothing else with them.
    tab.ShowPageForTool(27);
    // Page 27 belongs to a tool. The 4 would be lost if the tab still sent the factory button to
    // the chart page.
    chart_.settings.TICK_STYLE = 4;
    tab.OnQvnDefaults();
    tab.OnApplyToAll();
    EXPECT_EQ(chart_.settings.TICK_STYLE, 4);
}

TEST_F(PrefsHostTest, TabShowsAndDrivesTheOrderMarkerPageOfASelectedMarker) {
    PrefsTabModel tab(services_, tabWindow_, indicatorWindow_, overlayWindow_);
    ASSERT_TRUE(tab.Create({}));
    // The chart takes over the marker, and the raw pointer it returns is kept for the checks
    // below. The cast fits because the tool was created as this type in the same statement.
    auto* marker = static_cast<orva::tools::ToolOrderPhysical*>(
        chart_.AddTool(std::make_unique<orva::tools::ToolOrderPhysical>(&chart_)));
    // Selected before the page is shown, so that the page has a marker to read its caption and
    // colours from.
    marker->SetSelected(true);
    tab.ShowPageForTool(orva::tools::tooltype::kOrderPhysical);
    EXPECT_EQ(tab.CurrentPage(), 31);
    EXPECT_EQ(tabWindow_.applyText, L"Apply To All Orders");
    // Asserted because the following lines dereference the page.
    ASSERT_NE(tab.MarkerPage(31), nullptr);
    EXPECT_EQ(tab.ToolTableModel(31), tab.MarkerPage(31)) << "the tab's window builds the page from it";
    EXPECT_EQ(tab.MarkerPage(31)->State(markerpage::kCaption).text, L"Physical Commodity Transaction");
    EXPECT_EQ(tab.MarkerPage(31)->State(markerpage::kLongColour).colour, marker->GetStyle().foreground.color);

    // The tab's factory button reaches the page shown: the preview's look comes back and shows.
    orva::settings::ToolStyle changed = marker->GetStyle();
    changed.foreground.color = 0x123456;
    // Changes the marker directly and not through the page, so both the marker and the page's
    // colour control must be brought back by the button.
    marker->SetStyle(changed);
    tabWindow_.calls.clear();
    tab.OnQvnDefaults();
    EXPECT_EQ(marker->GetStyle().foreground.color, 0xFF0000u);
    EXPECT_EQ(tab.MarkerPage(31)->State(markerpage::kLongColour).colour, 0xFF0000u);
    EXPECT_EQ(tabWindow_.Calls(), "loaded 31");
    // The three order pages have a marker page object; page 28, a tool page outside that group,
    // gives null.
    for (int page : {29, 30}) EXPECT_NE(tab.MarkerPage(page), nullptr) << page;
    EXPECT_EQ(tab.MarkerPage(28), nullptr);
}

TEST_F(PrefsHostTest, TabRefreshReloadsTheHostsOwnKind) {
    PrefsTabModel tab(services_, tabWindow_, indicatorWindow_, overlayWindow_);
    ASSERT_TRUE(tab.Create({}));
    tab.ShowIndicatorPage(kMacdKind);
    // Changed in the record after the page was loaded, so the text turns to 44 only if the tab's
    // Refresh reaches the indicator host and loads its current kind again.
    chart_.settings.PERIOD_MACD2 = 44;
    tab.Refresh();
    EXPECT_EQ(tab.Indicators().EngineOf(kMacdKind)->State(macd::kPeriod2).text, L"44");
    tab.ShowOverlayPage(37);
    // Drops the calls from showing the page, so the log below holds the refresh alone.
    overlayWindow_.calls.clear();
    tab.Refresh();
    // The candle-pattern page is loaded, shown, and shown again once its
    // Q-Calc buttons were evaluated anew.
    EXPECT_EQ(overlayWindow_.Calls(), "loaded 37, show 37, loaded 37");
}

}  // namespace
}  // namespace orva::prefs
