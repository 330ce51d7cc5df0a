#pragma once
// The window of a settings host (the indicator host, the overlay host): a
// "Help" button, and a group box captioned with the study's name over the
// page area, in which one page window at a time is shown. The host's logic
// (IndicatorHost, OverlayHost) decides; this window creates, shows and places.
// A page created by the host gets its window when it is first shown or asked
// for, so a host that creates all its pages at start-up builds none of them.
#include <wx/panel.h>

#include <functional>
#include <map>

#include "prefs/HostWindow.h"

class wxStaticBox;
class wxStaticBoxSizer;

namespace orva::prefs {

class TablePage;

class HostPanel : public wxPanel, public HostWindow {
public:
    /// Creates the window of a kind's page inside `parent` (null when it cannot be created).
    using PageFactory = std::function<wxWindow*(wxWindow* parent, int kind)>;

    HostPanel(wxWindow* parent, PageFactory factory, std::function<void()> help);

    /// The page window of a kind, built now if it was not yet; null when the host did not create it.
    wxWindow* PageWindow(int kind);
    /// Whether the host's page of a kind has had its window built.
    bool IsPageBuilt(int kind) const;
    /// The page shown; -1 for none.
    int ShownPage() const { return shown_; }
    wxString Caption() const;

    // HostWindow
    bool CreatePageWindow(int page) override;
    bool HasPageWindow(int page) const override { return pages_.count(page) != 0; }
    void ShowOnly(int page, const std::wstring& caption) override;
    void LayoutPages() override;
    void PageLoaded(int page) override;
    void OpenUrl(const std::string& address) override;

private:
    PageFactory factory_;
    /// The pages the host created; null until the page's window is built.
    wxStaticBox* box_ = nullptr;
    wxStaticBoxSizer* boxSizer_ = nullptr;
    std::map<int, wxWindow*> pages_;
    int shown_ = -1;
};

}  // namespace orva::prefs
