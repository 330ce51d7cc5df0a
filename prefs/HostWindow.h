#pragma once
// What a settings host (the indicator host, the overlay host, the
// Preferences tab) asks of its window: create a page's window, show one page
// under a caption, place the pages, show a page's new control state, open a
// help page. The hosts' logic is core code that calls it; the tests record it.
#include <string>

namespace orva::prefs {

class HostWindow {
public:
    virtual ~HostWindow() = default;
    /// Creates the window of a page (once); false when it cannot be created.
    virtual bool CreatePageWindow(int page) = 0;
    /// Whether the page has a window.
    virtual bool HasPageWindow(int page) const = 0;
    /// Shows that page alone (-1: none) with the caption over it.
    virtual void ShowOnly(int page, const std::wstring& caption) = 0;
    /// Places every page that has a window in the page area.
    virtual void LayoutPages() = 0;
    /// The page's controls were filled from the chart: the window shows them.
    virtual void PageLoaded(int page) = 0;
    /// Opens a web page in the browser.
    virtual void OpenUrl(const std::string& address) = 0;
};

/// The caption of the box shown when a page cannot be created.
inline constexpr const wchar_t* kPageFailureCaption = L"Failure to create dialog";

}  // namespace orva::prefs
