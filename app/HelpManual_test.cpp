/*
 * Checks the built manual against the places that open it and the facts it should carry. The first
 * test gathers page paths from the help tables, context help and the chart window, and looks each
 * one up among the built pages. The second compares titles and pieces of text. The last writes the
 * manual to a temporary folder and follows the links between the files. Lookups go through
 * chartview::ManualFileOf, so what counts is the file a path ends in.
 */
#include "app/HelpManual.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "app/HelpPages.h"
#include "chartview/ChartViewController.h"
#include "chartview/HelpAddress.h"
#include "prefs/IndicatorHost.h"
#include "prefs/OverlayHost.h"
#include "prefs/ToolPageFrame.h"
#include "testsupport/TempDir.h"
#include "trading/OptionStrategy.h"
#include "trading/OrderDialogRules.h"

namespace fs = std::filesystem;

namespace orva::app {
namespace {

// Compares file names, not paths, so two spellings of one page match. The result points into
// `pages` and lasts only as long as that vector; null means no page has the file.
const ManualPage* PageOf(const std::vector<ManualPage>& pages, const std::string& path) {
    const std::string file = chartview::ManualFileOf(path);
    for (const ManualPage& page : pages)
        if (chartview::ManualFileOf(page.path) == file) return &page;
    return nullptr;
}

// Every page path a window of the program opens is a page of the manual.
TEST(HelpManual, EveryPageTheProgramOpensIsThere) {
    const std::vector<ManualPage> pages = ManualPages();
    std::set<std::string> files;
    // insert reports false for a file name already in the set, which catches two pages that would
    // overwrite each other on disk.
    for (const ManualPage& page : pages)
        EXPECT_TRUE(files.insert(chartview::ManualFileOf(page.path)).second) << "twice: " << page.path;
    std::vector<std::string> opened = {chartview::kManualFirstPage, "node/1474", trading::kOptionStrategyHelpPage,
                                       trading::kOptionOrderHelpPage, trading::kOrderTypesHelpPage, "node/2067"};
    // Kinds 5 and 11 have no row in the panel table and give an empty path, which must still lead
    // to a page.
    for (int kind = 0; kind <= 11; ++kind) {
        HelpSubject subject;
        subject.context = HelpContext::ControlPanel;
        subject.panelPage = kind;
        opened.push_back(ContextHelpPath(subject));
    }
    for (int type = -1; type <= 40; ++type) {
        opened.push_back(chartview::HelpTopicFor(type, false));
        opened.push_back(chartview::HelpTopicFor(type, true));
    }
    for (const auto& info : prefs::IndicatorPages()) opened.emplace_back(info.helpPath);
    for (const auto& info : prefs::OverlayPages()) opened.emplace_back(info.helpPath);
    for (const auto& info : prefs::ToolPages()) opened.emplace_back(info.helpPath);
    // A failed EXPECT lets the loop go on, so one run names all the missing pages.
    for (const std::string& path : opened) EXPECT_NE(PageOf(pages, path), nullptr) << "no page for \"" << path << '"';
}

// The pages say what the program's tables hold: a study's settings, a
// control panel tab, a tool, the chart window's keys.
TEST(HelpManual, PagesTellTheTablesFacts) {
    const std::vector<ManualPage> pages = ManualPages();
    struct Case {
        const char* name;
        const char* path;
        const char* title;
        const char* text;
    };
    const Case cases[] = {
        {"FirstPage", "node/1457", "Quorvane Commodities & Futures: the manual", "First steps"},
        {"Keys", "node/1474", "Keyboard shortcuts", "<kbd>Home</kbd></td><td>moves the current bar to the first bar"},
        {"KeysWithCtrl", "node/1474", "Keyboard shortcuts", "moves the current bar 20 bars back"},
        {"AStudysSettings", "node/1558", "Relative Strength Index", "<li>RSI Period</li>"},
        {"APanelTab", "node/1578", "The Account tab", "deposit"},
        {"ATool", "node/1510", "Andrews Pitchfork", "drawing tools bar"},
        {"AnOverlay", "node/1567", "Bollinger Bands", "Chart Overlays"},
    };
    for (const Case& c : cases) {
        const ManualPage* page = PageOf(pages, c.path);
        // ASSERT, because the next lines read through the pointer.
        ASSERT_NE(page, nullptr) << c.name;
        EXPECT_EQ(page->title, c.title) << c.name;
        EXPECT_NE(page->body.find(c.text), std::string::npos) << c.name << ": " << page->body;
    }
}

// The written manual's links all reach a page of it.
TEST(HelpManual, WrittenPagesLinkToPagesThatAreThere) {
    orva::test::TempDir temp;
    std::string error;
    ASSERT_TRUE(WriteManual(temp / "manual", error)) << error;
    // Group 1 is the text between the quotes; it is taken below as a file name inside the manual's
    // folder.
    const std::regex link("href=\"([^\"]+)\"");
    int links = 0;
    for (const auto& entry : fs::directory_iterator(temp / "manual")) {
        const std::string html = orva::test::ReadFileBytes(entry.path());
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u) << entry.path();
        for (std::sregex_iterator it(html.begin(), html.end(), link), end; it != end; ++it, ++links)
            EXPECT_TRUE(fs::is_regular_file(temp / "manual" / (*it)[1].str())) << entry.path() << " links to " << (*it)[1];
    }
    // Without a lower bound the test would pass when the pattern matched no link at all.
    EXPECT_GT(links, 80);
}

}  // namespace
}  // namespace orva::app
