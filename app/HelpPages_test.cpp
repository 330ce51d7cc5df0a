// Context help: the page for the control panel's page, the selected or
// current drawing tool, or the chart's selected study.
#include "app/HelpPages.h"

#include "chartview/HelpAddress.h"
#include "platform/Registry.h"

#include <gtest/gtest.h>

namespace orva::app {
namespace {

// Runs each subject through ContextHelpPath and then HelpPageUrl, so an empty path shows up as the
// address of the first page, node/1457.
TEST(HelpPages, ContextHelpFollowsWhatTheUserLooksAt) {
    // The chart fields keep their defaults, since the control panel branch returns before it reads
    // them.
    auto panel = [](int page) {
        HelpSubject s;
        s.context = HelpContext::ControlPanel;
        s.panelPage = page;
        return s;
    };
    // `selected` is -1 when no tool is selected; then `current` decides the page. Tool type 0 is
    // the pointer, the one type for which `all` and `study` matter.
    auto chart = [](int selected, int current, bool all, int study) {
        HelpSubject s;
        s.context = HelpContext::ChartWindow;
        s.hasChart = true;
        s.selectedToolType = selected;
        s.currentToolType = current;
        s.showAllStudies = all;
        s.study = study;
        return s;
    };
    // hasChart stays false, so the path is empty before tools or studies are looked at.
    HelpSubject noChart;
    noChart.context = HelpContext::ChartWindow;
    // The pages as paths of a help site the user set (the installed manual's
    // files stand for the same paths: chartview/HelpAddress).
    platform::ScopedMemoryRegistry registry;
    const std::string site = "https://help.quorvane.example/";
    // The size passed is one more than the string's length, to take in the closing zero. The value
    // has to be set before the loop, as the expected addresses begin with this site.
    registry->SetValue(platform::RegRoot::CurrentUser, orva::chartview::kHelpKey, orva::chartview::kHelpSiteValue,
                       platform::RegType::Text, site.c_str(), static_cast<std::uint32_t>(site.size() + 1));
    struct Case {
        const char* name;
        HelpSubject subject;
        const char* url;
    };
    // Selected 19 with current 24 gives the page of 19, because a selected type of 0 or more wins.
    // With the pointer, study 22 finds node/1558, while study 31 has no row and falls back to the
    // first page. Types 7 and 31 are listed as tools without a page.
    const Case cases[] = {
        {"charts page", panel(0), "https://help.quorvane.example/node/1482"},
        {"account page", panel(1), "https://help.quorvane.example/node/1578"},
        {"preferences page", panel(9), "https://help.quorvane.example/node/1477"},
        {"Autopilot page", panel(10), "https://help.quorvane.example/node/1777"},
        {"page kind 5: the first page", panel(5), "https://help.quorvane.example/node/1457"},
        {"a page kind above 10", panel(11), "https://help.quorvane.example/node/1457"},
        {"pointer and one study: the study's page", chart(-1, 0, false, 22), "https://help.quorvane.example/node/1558"},
        {"pointer and all studies: the first page", chart(-1, 0, true, 22), "https://help.quorvane.example/node/1457"},
        {"the ribbon study", chart(-1, 0, false, 34), "https://help.quorvane.example/node/1611"},
        {"a study without a page", chart(-1, 0, false, 31), "https://help.quorvane.example/node/1457"},
        {"the current tool: pitchfork", chart(-1, 24, false, 22), "https://help.quorvane.example/node/1510"},
        {"a selected tool wins over the current one", chart(19, 24, false, 22),
         "https://help.quorvane.example/node/1525"},
        {"a selected 50% tool: no page of its own", chart(7, 0, false, 22), "https://help.quorvane.example/node/1457"},
        {"panning mode", chart(-1, 31, false, 22), "https://help.quorvane.example/node/1457"},
        {"an option order marker", chart(32, 0, false, 22), "https://help.quorvane.example/node/1586"},
        {"no chart: the manual", noChart, "https://help.quorvane.example/node/1457"},
        {"another window", HelpSubject{}, "https://help.quorvane.example/node/1457"},
    };
    // The row's name is printed on failure, as all rows share this line.
    for (const Case& c : cases) EXPECT_EQ(HelpPageUrl(ContextHelpPath(c.subject)), c.url) << c.name;
}

}  // namespace
}  // namespace orva::app
