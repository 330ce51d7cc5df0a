/*
 * Builds the two settings dialogs and the context menu that leads to the first. Each dialog reads
 * the stored settings in its constructor, lets the user change just the controls, and writes them
 * back in StoreAndClose, so Cancel leaves the stored settings alone. The range dialog also
 * corrects its boxes during typing.
 */
#include "panel/wx/AutopilotDialogs.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "panel/AutopilotQCalc.h"
#include "panel/AutopilotStatsColumns.h"

namespace orva::panel {

// For a mode without ranges the constructor returns before any control exists and count_ stays 0,
// so callers have to ask Served() before they show the dialog or store from it.
QCalcRangesDialog::QCalcRangesDialog(wxWindow* parent, int mode)
    : wxDialog(parent, wxID_ANY, "Range Settings"), mode_(mode) {
    const std::optional<QCalcRangeForm> form = OpenQCalcRanges(mode);
    served_ = form.has_value();
    if (!served_) return;
    SetTitle(wxString(form->caption));
    count_ = form->boxes;
    auto* grid = new wxFlexGridSizer(3, FromDIP(4), FromDIP(8));
    // Boxes are numbered from 1, as in their labels, while the arrays start at 0. The control ids
    // follow the number: box 1 has id 1193.
    for (int k = 1; k <= count_; ++k) {
        grid->Add(new wxStaticText(this, wxID_ANY, wxString::Format("Range %d", k)), 0, wxALIGN_CENTER_VERTICAL);
        auto* box = new wxTextCtrl(this, 1192 + k, wxString(form->texts[static_cast<std::size_t>(k - 1)]),
                                   wxDefaultPosition, wxSize(FromDIP(90), -1));
        boxes_[static_cast<std::size_t>(k - 1)] = box;
        grid->Add(box);
        grid->Add(new wxStaticText(this, wxID_ANY, wxString(form->descriptions[static_cast<std::size_t>(k - 1)])), 0,
                  wxALIGN_CENTER_VERTICAL);
        box->Bind(wxEVT_TEXT, [this, k](wxCommandEvent&) { OnBoxChanged(k); });
    }
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* defaults = new wxButton(this, 1209, "QVN Defaults");
    buttons->Add(defaults);
    buttons->AddStretchSpacer();
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    buttons->Add(ok, 0, wxRIGHT, FromDIP(4));
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 0, wxALL, FromDIP(8));
    sizer->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(8));
    SetSizerAndFit(sizer);
    ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { StoreAndClose(); });
    defaults->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { PutDefaults(); });
}

void OfferRangeSettings(wxWindow& button, std::function<void()> open) {
    // Menu item numbers stay below 32767, the toolkit's limit.
    constexpr int kRangeSettingsCommand = 23900;
    // The bound handler owns open. The menu's handler may refer to it because PopupMenu returns
    // after the menu has closed.
    button.Bind(wxEVT_RIGHT_DOWN, [&button, open = std::move(open)](wxMouseEvent&) {
        if (!button.IsEnabled()) return;
        wxMenu menu;
        menu.Append(kRangeSettingsCommand, "Range Settings");
        menu.Bind(wxEVT_MENU, [&open](wxCommandEvent&) { open(); }, kRangeSettingsCommand);
        button.PopupMenu(&menu);
    });
}

void ShowRangeSettings(wxWindow* parent, int mode) {
    QCalcRangesDialog dialog(parent, mode);
    if (dialog.Served()) dialog.ShowModal();
}

// A change in box n can call for a correction in another box, so the rule's box is read and
// rewritten, not simply the one typed in. The caret goes to the end so that typing continues
// behind the corrected text.
void QCalcRangesDialog::OnBoxChanged(int n) {
    if (correcting_) return;
    const int ruleBox = QCalcRangeRuleBox(n);
    wxTextCtrl* box = Box(ruleBox);
    if (box == nullptr) return;
    if (const auto fixed = QCalcRangeCorrection(mode_, ruleBox, box->GetValue().ToStdWstring())) {
        correcting_ = true;
        box->ChangeValue(wxString(*fixed));
        box->SetInsertionPointEnd();
        correcting_ = false;
    }
}

// SetValue sends a text event, unlike ChangeValue, so each default passes through OnBoxChanged as
// typed text does.
void QCalcRangesDialog::PutDefaults() {
    const std::array<std::wstring, 6> texts = QCalcRangeDefaultTexts(mode_);
    for (int k = 1; k <= count_; ++k) Box(k)->SetValue(wxString(texts[static_cast<std::size_t>(k - 1)]));
}

// Entries beyond count_ stay empty texts. EndModal is valid for a modal dialog alone, so one shown
// otherwise is hidden.
void QCalcRangesDialog::StoreAndClose() {
    std::array<std::wstring, 6> texts;
    for (int k = 1; k <= count_; ++k) texts[static_cast<std::size_t>(k - 1)] = Box(k)->GetValue().ToStdWstring();
    StoreQCalcRanges(mode_, texts);
    if (IsModal()) EndModal(wxID_OK);
    else Hide();
}

StatsColumnsDialog::StatsColumnsDialog(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Column Setup") {
    list_ = new wxListCtrl(this, 916, wxDefaultPosition, FromDIP(wxSize(460, 360)), wxLC_REPORT | wxLC_SINGLE_SEL);
    const int ppi = wxGetDisplayPPI().x > 0 ? wxGetDisplayPPI().x : 96;
    const int nameWidth = ScaledColumnWidth(125, ppi);
    list_->AppendColumn("Column Name", wxLIST_FORMAT_LEFT, nameWidth);
    // The description takes the width that is left: 460 pixels less a scroll bar of 17, 1 spare
    // and a name column of 125 give 317. This keeps a horizontal scroll bar away.
    list_->AppendColumn("Column Description", wxLIST_FORMAT_LEFT,
                        list_->GetClientSize().x - wxSystemSettings::GetMetric(wxSYS_VSCROLL_X) - 1 - nameWidth);
    // CheckItem works once check boxes are enabled, so this comes before the rows.
    list_->EnableCheckBoxes(true);
    const StatsColumnFlags flags = ReadStatsColumnFlags();
    // Rows go in by column index, and StoreAndClose relies on row c being column c when it reads
    // the marks.
    for (int c = 0; c < kStatsColumnCount; ++c) {
        const StatsColumnInfo& info = StatsColumns()[static_cast<std::size_t>(c)];
        const long row = list_->InsertItem(c, wxString(info.setupName));
        list_->SetItem(row, 1, wxString(info.description));
        list_->CheckItem(row, flags[static_cast<std::size_t>(c)]);
    }
    // "No. RT Trades" stays shown whatever is clicked.
    list_->Bind(wxEVT_LIST_ITEM_UNCHECKED, [this](wxListEvent& e) {
        if (e.GetIndex() == 0) list_->CheckItem(0, true);
    });
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(list_, 1, wxEXPAND | wxALL, FromDIP(8));
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    sizer->Add(ok, 0, wxALIGN_RIGHT | wxRIGHT | wxBOTTOM, FromDIP(8));
    SetSizerAndFit(sizer);
    ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { StoreAndClose(); });
}

void StatsColumnsDialog::StoreAndClose() {
    StatsColumnFlags flags{};
    for (int c = 0; c < kStatsColumnCount; ++c) flags[static_cast<std::size_t>(c)] = list_->IsItemChecked(c);
    WriteStatsColumnFlags(flags);
    if (IsModal()) EndModal(wxID_OK);
    else Hide();
}

}  // namespace orva::panel
