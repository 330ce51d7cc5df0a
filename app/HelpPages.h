#pragma once
// The web pages of the Help menu and of context help (F1): the help site's
// page for what the user is looking at (the control panel's page, the
// selected drawing tool, the chart's selected study), the manual, the
// videos, the account page and the problem report page. The base addresses
// are the program's own settings; no account credential goes into an address.
#include <string>

namespace orva::app {

/// The base addresses (HTTPS).
inline constexpr const char* kVideoPage = "https://www.quorvane.example/support/videos/futures-eod/";
inline constexpr const char* kAccountPage = "https://www.quorvane.example/account/";
inline constexpr const char* kSupportSite = "https://support.quorvane.example/";
/// The product number the problem report page files reports under.
inline constexpr int kReportProductId = 359;

/// The page of the help site for a path ("node/1474"); the manual's first
/// page for an empty path.
std::string HelpPageUrl(const std::string& path);
/// The problem report page for the program's version.
std::string ReportProblemUrl(const std::string& version);

/// Which window context help is asked in.
enum class HelpContext { ControlPanel, ChartWindow, Other };

/// What context help looks at.
struct HelpSubject {
    HelpContext context = HelpContext::Other;
    int panelPage = 0;          ///< the control panel's page kind
    bool hasChart = false;      ///< a book with a current chart
    int selectedToolType = -1;  ///< the type of the chart's first selected tool; -1 none
    int currentToolType = 0;    ///< the book's current tool
    bool showAllStudies = false;
    int study = -1;             ///< the chart's selected study
};
/// The help page path for what the user looks at; empty for the manual's first page.
std::string ContextHelpPath(const HelpSubject& subject);

}  // namespace orva::app
