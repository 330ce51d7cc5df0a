#include "app/HelpPages.h"

#include <iterator>

#include "chartview/ChartViewController.h"
#include "chartview/HelpAddress.h"

namespace orva::app {

namespace {

struct Page {
    int key;
    const char* path;
};

// The control panel's page kinds.
constexpr Page kPanelPages[] = {{0, "node/1482"}, {1, "node/1578"}, {2, "node/1477"}, {3, "node/1477"},
                                {4, "node/1522"}, {6, "node/1601"}, {7, "node/1587"}, {8, "node/1606"},
                                {9, "node/1477"}, {10, "node/1777"}};

// The indicator panel's studies.
constexpr Page kStudyPages[] = {
    {0, "node/1539"},  {1, "node/1540"},  {2, "node/1541"},  {3, "node/1542"},  {4, "node/1543"},
    {5, "node/1606"},  {6, "node/1544"},  {7, "node/1545"},  {8, "node/1546"},  {9, "node/1547"},
    {10, "node/1548"}, {11, "node/1549"}, {12, "node/1550"}, {13, "node/1551"}, {14, "node/1552"},
    {15, "node/1591"}, {16, "node/1553"}, {17, "node/1554"}, {18, "node/1555"}, {19, "node/1597"},
    {20, "node/1556"}, {21, "node/1557"}, {22, "node/1558"}, {23, "node/1596"}, {24, "node/1559"},
    {25, "node/1560"}, {26, "node/1588"}, {27, "node/1561"}, {28, "node/1562"}, {29, "node/1563"},
    {34, "node/1611"}, {35, "node/1807"},
};

// The drawing tool types the chart window's help knows no page of.
constexpr int kToolsWithoutPage[] = {7, 16, 31, 37};

template <std::size_t N>
std::string Find(const Page (&pages)[N], int key) {
    for (const Page& p : pages)
        if (p.key == key) return p.path;
    return {};
}

}  // namespace

std::string HelpPageUrl(const std::string& path) {
    return orva::chartview::HelpPageAddress(path);
}

std::string ReportProblemUrl(const std::string& version) {
    std::string safe;
    // The version text goes into the query as it is only when it is a version.
    for (char c : version)
        if ((c >= '0' && c <= '9') || c == '.') safe += c;
    return std::string(kSupportSite) + "report_bug.cgi?pid=" + std::to_string(kReportProductId) + "&version=" + safe;
}

std::string ContextHelpPath(const HelpSubject& s) {
    switch (s.context) {
        case HelpContext::ControlPanel: return Find(kPanelPages, s.panelPage);
        case HelpContext::Other: return {};
        case HelpContext::ChartWindow: break;
    }
    if (!s.hasChart) return {};
    const int type = s.selectedToolType >= 0 ? s.selectedToolType : s.currentToolType;
    if (type == 0) return s.showAllStudies ? std::string() : Find(kStudyPages, s.study);
    for (int none : kToolsWithoutPage)
        if (type == none) return {};
    // The tools' pages are the chart window's (its tool menus open the same ones).
    const std::string path = orva::chartview::HelpTopicFor(type, false);
    return path == "node/1457" ? std::string() : path;
}

}  // namespace orva::app
