/*
 * Gives the trading dialogs their shared conversions, sizes, rows and message boxes, and builds
 * the help pane of the order dialogs. StackHelpedOrderDialog joins the parts: it puts the pane's
 * toggle button into the row made by OrderDialogButtons and the pane's sizer below it.
 * OrderDialogButtons also arranges the fit on first showing. The pane can be shown or hidden in
 * the layout only once the dialog has its sizer, so SetShown belongs after the stacking.
 */
#include "tradingui/DialogFields.h"
#include "chartview/HelpAddress.h"

#include <memory>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cwchar>
#include <string>

#include "chartview/ChartViewController.h"
#include "chartview/wx/OpenUrl.h"
#include "platform/Prompt.h"

namespace orva::tradingui {

// Splits the yyyymmdd number by division: 20240315 gives day 15, month 3 and year 2024. wxDateTime
// counts months from 0, so March is passed as 2.
wxDateTime ToDateTime(const orva::marketdata::VDate& date) {
    const int ymd = date.GetYyyymmdd();
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(ymd % 100),
                      static_cast<wxDateTime::Month>(ymd / 100 % 100 - 1), ymd / 10000);
}

// The inverse of ToDateTime; adding 1 turns wx's zero-based month back into the calendar one.
orva::marketdata::VDate FromDateTime(const wxDateTime& date) {
    return orva::marketdata::VDate::FromYmd(date.GetYear(), static_cast<int>(date.GetMonth()) + 1, date.GetDay());
}

double NumberIn(const wxTextCtrl* field) {
    const std::wstring text = field->GetValue().ToStdWstring();
    wchar_t* end = nullptr;
    const double value = std::wcstod(text.c_str(), &end);
    // When wcstod converts nothing it leaves end at the start of the text. "2.5x" gives 2.5, while
    // "abc" and an empty field give 0, which a caller can't tell from a typed 0.
    return end == text.c_str() ? 0.0 : value;
}

wxSize Dlu(const wxWindow* window, int width, int height) {
    return window->ConvertDialogToPixels(wxSize(width, height));
}

wxSize ButtonSize(const wxWindow* window, int width) { return wxSize(Dlu(window, width, 0).x, -1); }

void FitWhenShown(wxDialog& dialog) {
    // The flag is shared with the handler because it has to outlive this function; it keeps later
    // showings from moving or resizing the dialog again.
    auto done = std::make_shared<bool>(false);
    dialog.Bind(wxEVT_SHOW, [&dialog, done](wxShowEvent& e) {
        // Lets the toolkit go on with its own handling of the show event.
        e.Skip();
        if (!e.IsShown() || *done) return;
        *done = true;
        // Deferred to the event loop, so the measuring happens after the show event has been dealt
        // with, not in the middle of it.
        dialog.CallAfter([&dialog] {
            dialog.Layout();
            dialog.Fit();
            dialog.CentreOnParent();
        });
    });
}

wxSizer* SideButtons(wxWindow* parent, bool buy, wxRadioButton*& buyButton, wxRadioButton*& sellButton,
                     bool stacked) {
    auto* row = new wxBoxSizer(stacked ? wxVERTICAL : wxHORIZONTAL);
    // wxRB_GROUP opens a new group and the Sell button joins it by following without the flag, so
    // the order of creation matters: choosing one clears the other.
    buyButton = new wxRadioButton(parent, 127, "Buy", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    sellButton = new wxRadioButton(parent, 128, "Sell");
    (buy ? buyButton : sellButton)->SetValue(true);
    row->Add(buyButton, 0, stacked ? wxBOTTOM : wxRIGHT, 4);
    row->Add(sellButton);
    return row;
}

void FinishOrderDialog(wxDialog& dialog, wxSizer* fields, std::function<bool()> accept) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(fields, 0, wxALL, 10);
    top->Add(dialog.CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    dialog.SetSizerAndFit(top);
    // The result of accept is dropped, so accept itself must end the dialog, as
    // AcceptUnlessProblem does.
    dialog.Bind(wxEVT_BUTTON, [accept = std::move(accept)](wxCommandEvent&) { accept(); }, wxID_OK);
}

wxSizer* OrderDialogButtons(wxDialog& dialog, wxWindow* left) {
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(left);
    buttons->AddStretchSpacer();
    auto* ok = new wxButton(&dialog, wxID_OK, "OK", wxDefaultPosition, ButtonSize(&dialog, 50));
    ok->SetDefault();
    buttons->Add(ok, 0, wxRIGHT, 4);
    buttons->Add(new wxButton(&dialog, wxID_CANCEL, "Cancel", wxDefaultPosition, ButtonSize(&dialog, 50)));
    FitWhenShown(dialog);
    return buttons;
}

void StackHelpedOrderDialog(wxDialog& dialog, wxSizer* details, wxSizer* fee, OrderTypesHelpPane& help) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(details, 0, wxEXPAND | wxALL, 8);
    top->Add(fee, 0, wxLEFT | wxRIGHT, 8);
    top->Add(OrderDialogButtons(dialog, help.ToggleButton()), 0, wxEXPAND | wxALL, 8);
    // Only the pane has a proportion above 0, so it takes whatever extra height the dialog gets.
    top->Add(help.Pane(), 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    // Sets the sizer without fitting; the size comes from the pane's SetShown and from
    // FitWhenShown.
    dialog.SetSizer(top);
}

bool AcceptUnlessProblem(wxDialog& dialog, const std::optional<std::wstring>& problem) {
    if (problem) {
        ShowWarning({*problem, L"Incorrect Order"});
        return false;
    }
    if (dialog.IsModal()) dialog.EndModal(wxID_OK);
    return true;
}

void ShowWarning(const orva::trading::DialogMessage& message) {
    platform::ShowMessageBox(message.text, message.caption, platform::kMbOk | platform::kMbIconWarning,
                             platform::PromptOwner::MainWindow);
}

// Any result other than Yes counts as a no.
bool AskWarning(const orva::trading::DialogMessage& message) {
    return platform::ShowMessageBox(message.text, message.caption, platform::kMbYesNo | platform::kMbIconWarning,
                                    platform::PromptOwner::MainWindow) == platform::kIdYes;
}

// The handlers bound here keep this, so the pane object must stay at its address for as long as
// its controls can send events.
OrderTypesHelpPane::OrderTypesHelpPane(wxDialog& dialog, std::vector<orva::trading::OrderTypeHelp> topics,
                                       int firstShown, wxSize textSize, std::string page)
    : dialog_(dialog), topicTexts_(std::move(topics)), page_(std::move(page)) {
    toggle_ = new wxButton(&dialog, kToggleId, "Help >>>", wxDefaultPosition, ButtonSize(&dialog, 50));
    topics_ = new wxChoice(&dialog, kTopicsId, wxDefaultPosition, wxSize(Dlu(&dialog, 112, 12).x, -1));
    // Titles go in unsorted, so a list position is also the index into topicTexts_ that ShowTopic
    // expects.
    for (const auto& t : topicTexts_) topics_->Append(wxString(t.title));
    text_ = new wxTextCtrl(&dialog, kTextId, wxEmptyString, wxDefaultPosition, Dlu(&dialog, textSize.x, textSize.y),
                           wxTE_MULTILINE | wxTE_READONLY | wxVSCROLL);
    auto* more = new wxButton(&dialog, kMoreId, "More Information", wxDefaultPosition, ButtonSize(&dialog, 97));
    auto* pane = new wxBoxSizer(wxVERTICAL);
    auto* choose = new wxBoxSizer(wxHORIZONTAL);
    choose->AddStretchSpacer();
    choose->Add(new wxStaticText(&dialog, wxID_ANY, "Order Types:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    choose->Add(topics_);
    pane->Add(choose, 0, wxEXPAND | wxBOTTOM, 4);
    pane->Add(text_, 1, wxEXPAND | wxBOTTOM, 4);
    pane->Add(more);
    pane_ = pane;
    topics_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ShowTopic(topics_->GetSelection()); });
    toggle_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SetShown(!shown_); });
    more->Bind(wxEVT_BUTTON,
               [this](wxCommandEvent&) { orva::chartview::OpenUrl(orva::chartview::HelpPageAddress(page_)); });
    // A firstShown outside the topics selects nothing; GetSelection then gives wxNOT_FOUND (-1)
    // and ShowTopic leaves the explanation empty.
    if (firstShown >= 0 && firstShown < static_cast<int>(topicTexts_.size())) topics_->SetSelection(firstShown);
    ShowTopic(topics_->GetSelection());
}

void OrderTypesHelpPane::ShowTopic(int index) {
    const bool known = index >= 0 && index < static_cast<int>(topicTexts_.size());
    // ChangeValue, unlike SetValue, sends no text event.
    text_->ChangeValue(known ? wxString(topicTexts_[index].explanation) : wxString());
}

void OrderTypesHelpPane::SetShown(bool shown) {
    shown_ = shown;
    toggle_->SetLabel(shown ? "Help <<<" : "Help >>>");
    if (wxSizer* top = dialog_.GetSizer()) {
        // The last argument makes the search recursive, so the pane is found even inside a nested
        // sizer.
        top->Show(pane_, shown, true);
        top->Layout();
        // Drops any minimum size set earlier, which would stop Fit from shrinking the dialog once
        // the pane is hidden.
        dialog_.SetMinSize(wxDefaultSize);
        dialog_.Fit();
    }
}

}  // namespace orva::tradingui
