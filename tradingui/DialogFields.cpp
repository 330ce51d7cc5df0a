#include "tradingui/DialogFields.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <cwchar>
#include <string>

#include "platform/Prompt.h"

namespace orva::tradingui {

wxDateTime ToDateTime(const orva::marketdata::VDate& date) {
    const int ymd = date.GetYyyymmdd();
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(ymd % 100),
                      static_cast<wxDateTime::Month>(ymd / 100 % 100 - 1), ymd / 10000);
}

orva::marketdata::VDate FromDateTime(const wxDateTime& date) {
    return orva::marketdata::VDate::FromYmd(date.GetYear(), static_cast<int>(date.GetMonth()) + 1, date.GetDay());
}

double NumberIn(const wxTextCtrl* field) {
    const std::wstring text = field->GetValue().ToStdWstring();
    wchar_t* end = nullptr;
    const double value = std::wcstod(text.c_str(), &end);
    return end == text.c_str() ? 0.0 : value;
}

wxSizer* SideButtons(wxWindow* parent, bool buy, wxRadioButton*& buyButton, wxRadioButton*& sellButton) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    buyButton = new wxRadioButton(parent, wxID_ANY, "Buy", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    sellButton = new wxRadioButton(parent, wxID_ANY, "Sell");
    (buy ? buyButton : sellButton)->SetValue(true);
    row->Add(buyButton, 0, wxRIGHT, 8);
    row->Add(sellButton);
    return row;
}

void FinishOrderDialog(wxDialog& dialog, wxSizer* fields, std::function<bool()> accept) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(fields, 0, wxALL, 10);
    top->Add(dialog.CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    dialog.SetSizerAndFit(top);
    dialog.Bind(wxEVT_BUTTON, [accept = std::move(accept)](wxCommandEvent&) { accept(); }, wxID_OK);
}

bool AcceptUnlessProblem(wxDialog& dialog, const std::optional<std::wstring>& problem) {
    if (problem) {
        platform::ShowMessageBox(*problem, L"Incorrect Order", platform::kMbOk | platform::kMbIconWarning,
                                 platform::PromptOwner::MainWindow);
        return false;
    }
    if (dialog.IsModal()) dialog.EndModal(wxID_OK);
    return true;
}

}  // namespace orva::tradingui
