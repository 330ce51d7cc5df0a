/*
 * Lays out the four buttons over an area that shows one page at a time, and builds each page's
 * window on demand. The model first registers its page numbers with no window; showing a page
 * records its number, and the window is built then if the tab has been shown, otherwise when the
 * tab first is. Every request for a window goes through PageWindow(), which builds it once and
 * keeps it in pages_. The panel's actions go to the model, which calls back through the
 * PrefsTabWindow methods to switch, reload or relabel.
 */
#include "prefs/wx/PrefsTab.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "chartview/wx/OpenUrl.h"
#include "prefs/wx/FlagPageWindow.h"
#include "prefs/wx/HostPanel.h"
#include "prefs/wx/TablePage.h"

namespace orva::prefs {

PrefsTab::PrefsTab(wxWindow* parent, PageServices& services, const std::function<void(const char*)>& status)
    : wxPanel(parent, wxID_ANY), services_(services) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* buttons = new wxFlexGridSizer(2, FromDIP(3), FromDIP(3));
    auto* qvn = new wxButton(this, wxID_ANY, "QVN Defaults");
    auto* mine = new wxButton(this, wxID_ANY, "My Defaults");
    apply_ = new wxButton(this, wxID_ANY, "Apply To All Charts");
    auto* save = new wxButton(this, wxID_ANY, "Save As My Default");
    column->Add(new wxStaticText(this, wxID_ANY, "Restore Settings:"), 0, wxLEFT | wxTOP, FromDIP(3));
    buttons->Add(qvn, 0, wxEXPAND);
    buttons->Add(mine, 0, wxEXPAND);
    buttons->Add(apply_, 0, wxEXPAND);
    buttons->Add(save, 0, wxEXPAND);
    column->Add(buttons, 0, wxALL, FromDIP(3));
    area_ = new wxPanel(this, wxID_ANY);
    // BuildPage() adds each page to this sizer, so it must be set before the first page is built.
    area_->SetSizer(new wxBoxSizer(wxVERTICAL));
    column->Add(area_, 1, wxEXPAND | wxTOP, FromDIP(5));
    SetSizer(column);

    // The hosts' windows exist before the model that drives them.
    indicatorPanel_ = new HostPanel(
        area_,
        [this](wxWindow* host, int kind) -> wxWindow* {
            // The host exists before the model, so a request made in between finds model_ null and
            // gets the empty panel.
            PageEngine* engine = model_ ? model_->Indicators().EngineOf(kind) : nullptr;
            if (engine != nullptr) return new TablePage(host, *engine);
            return new wxPanel(host, wxID_ANY);  // a kind whose page is not built yet shows its caption alone
        },
        [this] { model_->Indicators().OnHelp(); });
    overlayPanel_ = new HostPanel(
        area_,
        [this](wxWindow* host, int kind) -> wxWindow* {
            PageEngine* engine = model_ ? model_->Overlays().EngineOf(kind) : nullptr;
            if (engine != nullptr) return new TablePage(host, *engine);
            return new wxPanel(host, wxID_ANY);
        },
        [this] { model_->Overlays().OnHelp(); });
    // The hosts are children of the area from the start but join its sizer in BuildPage(), so they
    // stay hidden until then.
    indicatorPanel_->Hide();
    overlayPanel_->Hide();
    // The model takes references to both hosts and to this tab as its window, so it comes after
    // the hosts, and the buttons that call it are bound after it.
    model_ = std::make_unique<PrefsTabModel>(services_, *this, *indicatorPanel_, *overlayPanel_);

    qvn->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { model_->OnQvnDefaults(); });
    mine->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { model_->OnMyDefaults(); });
    save->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { model_->OnSaveAsMyDefault(); });
    apply_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { model_->OnApplyToAll(); });

    created_ = model_->Create(status);
    // With the tab not shown yet, this records the chart page as the one to show and builds
    // nothing.
    ShowOnly(kChartPage, std::wstring());
}

// The model is destroyed with the members, before the wxPanel base deletes the child windows, so a
// page window must not use the model while it is being destroyed.
PrefsTab::~PrefsTab() = default;

// Calling it again for a page keeps the window already built, since emplace leaves an existing
// entry alone.
bool PrefsTab::CreatePageWindow(int page) {
    // The page is the tab's from now on; its window waits for its first show.
    pages_.emplace(page, nullptr);
    return true;
}

bool PrefsTab::IsPageBuilt(int page) const {
    const auto it = pages_.find(page);
    return it != pages_.end() && it->second != nullptr;
}

// Expects a page that is registered and has no window yet, as PageWindow() makes sure; a second
// call would add a second window to the sizer. The two hosts are taken as they are, and the other
// pages get a new window.
wxWindow* PrefsTab::BuildPage(int page) {
    wxWindow* w = nullptr;
    switch (page) {
        case kChartPage: w = chartPage_ = new TablePage(area_, model_->ChartPage()); break;
        case kIndicatorHostPage: w = indicatorPanel_; break;
        case kOverlayHostPage: w = overlayPanel_; break;
        case kFlagPage:
            w = flagWindow_ = new FlagPageWindow(area_, model_->Flags(), [this] { model_->OnToolHelp(kFlagPage); });
            flagWindow_->ShowState();
            break;
        default:
            if (PageModel* engine = model_->ToolTableModel(page)) {
                // A tool page: its Help button over the table of its controls.
                auto* panel = new wxPanel(area_, wxID_ANY);
                auto* column = new wxBoxSizer(wxVERTICAL);
                auto* help = new wxButton(panel, wxID_ANY, "Help");
                // The page number is captured by value because the button is pressed long after
                // this call has returned.
                help->Bind(wxEVT_BUTTON, [this, page](wxCommandEvent&) { model_->OnToolHelp(page); });
                column->Add(help, 0, wxALL, FromDIP(3));
                auto* table = new TablePage(panel, *engine);
                column->Add(table, 1, wxEXPAND);
                panel->SetSizer(column);
                // pages_ will hold the outer panel with the Help button, so the table inside it is
                // kept here for ToolTable() to find.
                toolTables_[page] = table;
                w = panel;
            } else {
                w = new wxPanel(area_, wxID_ANY);  // a page not built as a table yet
            }
            break;
    }
    // Hidden before it joins the sizer, which gives no room to hidden windows; the page on show
    // keeps the whole area until ShowOnly() switches.
    w->Hide();
    area_->GetSizer()->Add(w, 1, wxEXPAND);
    pages_[page] = w;
    return w;
}

// Null means the page was not registered; a registered page without a window gets one here.
wxWindow* PrefsTab::PageWindow(int page) {
    const auto it = pages_.find(page);
    if (it == pages_.end()) return nullptr;
    return it->second != nullptr ? it->second : BuildPage(page);
}

// The call is made for its effect: building the page sets chartPage_, which would otherwise still
// be null.
TablePage* PrefsTab::ChartPage() {
    PageWindow(kChartPage);
    return chartPage_;
}

FlagPageWindow* PrefsTab::FlagWindow() {
    PageWindow(kFlagPage);
    return flagWindow_;
}

// The cast turns the empty panel of a kind without an engine into null.
TablePage* PrefsTab::IndicatorPage(int kind) const {
    return dynamic_cast<TablePage*>(indicatorPanel_->PageWindow(kind));
}

// Builds the page if need be, even one that turns out to hold no tool table, for which the answer
// is null.
TablePage* PrefsTab::ToolTable(int page) {
    PageWindow(page);
    const auto it = toolTables_.find(page);
    return it == toolTables_.end() ? nullptr : it->second;
}

wxString PrefsTab::ApplyButtonText() const { return apply_->GetLabel(); }

void PrefsTab::ShowOnly(int page, const std::wstring&) {
    // Recorded first, whether or not the page can be built now, because the first Shown action
    // reads it.
    shownPage_ = page;
    // Built on its first show; before the tab itself was first shown, only
    // remembered (the chart page and any page a hint shows meanwhile).
    wxWindow* shown = tabShown_ || IsPageBuilt(page) ? PageWindow(page) : nullptr;
    // Runs even when the page was not built, so pages built earlier on request are hidden as well.
    for (const auto& [number, w] : pages_)
        if (w != nullptr) w->Show(number == page);
    if (shown != nullptr) shown->Raise();
    // The page just shown had no place in the layout while hidden, so it gets its size here.
    area_->Layout();
}

void PrefsTab::LayoutPages() { area_->Layout(); }

void PrefsTab::PageLoaded(int page) {
    // A page not built yet shows the engine's state when it is built.
    if (!IsPageBuilt(page)) return;
    if (page == kChartPage && chartPage_ != nullptr) chartPage_->ShowState();
    // ToolTable() builds missing pages, which the test above rules out here; for pages that are
    // not tool tables it gives null.
    if (TablePage* table = ToolTable(page)) table->ShowState();
    if (page == kFlagPage && flagWindow_ != nullptr) flagWindow_->ShowState();
}

void PrefsTab::OpenUrl(const std::string& address) { orva::chartview::OpenUrl(address); }

// A view need not end in a null character, so the text is copied to a string before wxString takes
// it.
void PrefsTab::SetApplyText(std::wstring_view text) { apply_->SetLabel(wxString(std::wstring(text))); }

void PrefsTab::OnPanelAction(orva::panel::TabAction action, int, void* argument) {
    using orva::panel::TabAction;
    // The hint's argument points to the tool or study number; a missing one is passed on as -1.
    const int* number = static_cast<const int*>(argument);
    switch (action) {
        case TabAction::ShowToolPage: model_->ShowPageForTool(number ? *number : -1); break;
        case TabAction::ShowStudyPage: model_->ShowIndicatorPage(number ? *number : -1); break;
        case TabAction::ShowOverlayPage: model_->ShowOverlayPage(number ? *number : -1); break;
        case TabAction::Shown:
            if (!tabShown_) {
                // Must be set before ShowOnly(), which builds nothing new while it is false. If a
                // hint chose a tool page while the tab was hidden, shownPage_ names that page, so
                // it is built and the chart page is not.
                tabShown_ = true;
                ShowOnly(shownPage_, std::wstring());
            }
            // The page shown is reloaded from the current chart and the chart repainted.
            model_->Refresh();
            services_.Hint(orva::document::hint::kRedraw);
            break;
        default: break;
    }
}

}  // namespace orva::prefs
