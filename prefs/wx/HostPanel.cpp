/*
 * Keeps one entry per page kind in pages_, null until the page's window is built. CreatePageWindow
 * only registers the kind; PageWindow builds the window through the factory on first use, and
 * ShowOnly makes it the one visible page. A kind must therefore be registered before it can be
 * shown.
 */
#include "prefs/wx/HostPanel.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "chartview/wx/OpenUrl.h"
#include "prefs/wx/TablePage.h"

namespace orva::prefs {

HostPanel::HostPanel(wxWindow* parent, PageFactory factory, std::function<void()> help)
    : wxPanel(parent, wxID_ANY), factory_(std::move(factory)) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* helpButton = new wxButton(this, wxID_ANY, "Help");
    helpButton->Bind(wxEVT_BUTTON, [help = std::move(help)](wxCommandEvent&) {
        if (help) help();
    });
    column->Add(helpButton, 0, wxBOTTOM, FromDIP(2));
    boxSizer_ = new wxStaticBoxSizer(wxVERTICAL, this, wxEmptyString);
    box_ = boxSizer_->GetStaticBox();
    column->Add(boxSizer_, 1, wxEXPAND);
    SetSizer(column);
}

wxWindow* HostPanel::PageWindow(int kind) {
    const auto it = pages_.find(kind);
    if (it == pages_.end()) return nullptr;
    if (it->second == nullptr) {
        // Built now, hidden, with the engine's state shown by the page itself.
        wxWindow* w = factory_(box_, kind);
        // A factory failure leaves the entry null, so the next request tries again.
        if (w == nullptr) return nullptr;
        w->Hide();
        boxSizer_->Add(w, 1, wxEXPAND | wxALL, FromDIP(2));
        it->second = w;
    }
    return it->second;
}

// Looks into pages_ directly, because asking PageWindow would build the page.
bool HostPanel::IsPageBuilt(int kind) const {
    const auto it = pages_.find(kind);
    return it != pages_.end() && it->second != nullptr;
}

wxString HostPanel::Caption() const { return box_->GetLabel(); }

bool HostPanel::CreatePageWindow(int page) {
    if (!factory_) return false;
    // emplace keeps an existing entry, so registering a kind twice does not lose its window.
    pages_.emplace(page, nullptr);
    return true;
}

void HostPanel::ShowOnly(int page, const std::wstring& caption) {
    wxWindow* shown = PageWindow(page);  // built on its first show
    // A new page is built hidden, so this loop has to follow PageWindow to make it visible. When
    // building fails, the other pages are hidden all the same.
    for (const auto& [kind, w] : pages_)
        if (w != nullptr) w->Show(kind == page);
    shown_ = shown != nullptr ? page : -1;
    box_->SetLabel(caption);
    if (shown != nullptr) shown->Raise();
    Layout();
}

void HostPanel::LayoutPages() { Layout(); }

void HostPanel::PageLoaded(int page) {
    // A page not built yet shows the engine's state when it is built.
    if (!IsPageBuilt(page)) return;
    if (auto* table = dynamic_cast<TablePage*>(PageWindow(page))) table->ShowState();
}

void HostPanel::OpenUrl(const std::string& address) { orva::chartview::OpenUrl(address); }

}  // namespace orva::prefs
