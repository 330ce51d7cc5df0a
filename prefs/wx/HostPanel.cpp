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

wxWindow* HostPanel::PageWindow(int kind) const {
    const auto it = pages_.find(kind);
    return it == pages_.end() ? nullptr : it->second;
}

wxString HostPanel::Caption() const { return box_->GetLabel(); }

bool HostPanel::CreatePageWindow(int page) {
    if (pages_.count(page)) return true;
    wxWindow* w = factory_ ? factory_(box_, page) : nullptr;
    if (w == nullptr) return false;
    w->Hide();
    boxSizer_->Add(w, 1, wxEXPAND | wxALL, FromDIP(2));
    pages_[page] = w;
    return true;
}

void HostPanel::ShowOnly(int page, const std::wstring& caption) {
    for (const auto& [kind, w] : pages_) w->Show(kind == page);
    shown_ = pages_.count(page) ? page : -1;
    box_->SetLabel(caption);
    if (wxWindow* w = PageWindow(page)) w->Raise();
    Layout();
}

void HostPanel::LayoutPages() { Layout(); }

void HostPanel::PageLoaded(int page) {
    if (auto* table = dynamic_cast<TablePage*>(PageWindow(page))) table->ShowState();
}

void HostPanel::OpenUrl(const std::string& address) { orva::chartview::OpenUrl(address); }

}  // namespace orva::prefs
