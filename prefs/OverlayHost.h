#pragma once
// The overlay settings host: the Preferences tab's page that holds one
// settings page per overlay kind. Unlike the indicator host it creates every
// page window at once when it is created (reporting each to the splash
// window), in a fixed order; the first page that cannot be created stops the
// creation, and a page without a window is never loaded or shown.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "prefs/HostWindow.h"
#include "prefs/PageEngine.h"
#include "prefs/SectionPageHost.h"

namespace orva::prefs {

struct OverlayPageInfo {
    int kind;
    std::wstring_view caption;
    std::wstring_view failureText;
    /// The texts reported to the splash window after the page was created
    /// (the ATR stop page reports its own and the parabolic SAR page's).
    std::span<const char* const> statusTexts;
    std::string_view helpPath;
};

/// The 17 overlay pages in the order they are created.
std::span<const OverlayPageInfo> OverlayPages();
const OverlayPageInfo* OverlayPageOf(int kind);
/// The help path of an overlay kind (also kind 34, which has no page here); empty for none.
std::string_view OverlayHelpPath(int kind);
/// The page table of an overlay kind; null while the kind's page is not built.
const PageDef* OverlayPageDef(int kind);

class OverlayHost : public SectionPageHost {
public:
    OverlayHost(PageServices& services, HostWindow& window);

    /// Creates every page window in order, reporting each text to `status`;
    /// at the first failure shows the failure box and returns false.
    bool Create(const std::function<void(const char*)>& status);

    /// Shows the kind's page (a negative kind keeps the current one); nothing without a chart.
    void ShowOverlayPrefs(int kind);
    /// While the candle-pattern page is the current one: which of its Q-Calc
    /// buttons are enabled, evaluated again (the tab calls it when it is shown).
    void RefreshPatternPrefs();

    std::string HelpAddress() const override;

private:
    void ShowAgain(int kind) override { ShowOverlayPrefs(kind); }
};

}  // namespace orva::prefs
