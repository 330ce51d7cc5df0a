#pragma once
// The indicator settings host: the Preferences tab's page that holds one
// settings page per indicator kind, shows the page of the kind asked for
// under the kind's full name, creates a page's window the first time its kind
// is shown, and carries out the tab's four buttons for the kind shown.
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "prefs/HostWindow.h"
#include "prefs/PageEngine.h"
#include "prefs/SectionPageHost.h"

namespace orva::prefs {

struct IndicatorPageInfo {
    int kind;
    std::wstring_view caption;      ///< the group box's caption
    std::wstring_view failureText;  ///< the creation-failure box's text
    std::string_view helpPath;      ///< appended to the help site's address
};

/// The 32 kinds that have a page (0 to 29, 34 the ribbon, 35 Quartz Nine), in kind order.
std::span<const IndicatorPageInfo> IndicatorPages();
/// The row of a kind; null for a kind without a page.
const IndicatorPageInfo* IndicatorPageOf(int kind);
/// The page table of an indicator kind; null while the kind's page is not built.
const PageDef* IndicatorPageDef(int kind);

class IndicatorHost : public SectionPageHost {
public:
    IndicatorHost(PageServices& services, HostWindow& window);

    /// With a target chart: ShowIndicatorPrefs with the kind; otherwise nothing.
    void Refresh(int kind);
    /// Shows the kind's page for the chart (none: nothing changes).
    void ShowIndicatorPrefs(bool hasChart, int kind);

    /// The help site's page of the kind shown (the site alone for a kind without one).
    std::string HelpAddress() const override;

private:
    void ShowAgain(int kind) override { Refresh(kind); }
};

}  // namespace orva::prefs
