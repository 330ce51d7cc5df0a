#include "tradingui/FuturesOrderDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cwchar>

#include "tradingui/DialogFields.h"


namespace orva::tradingui {

FuturesOrderDialog::FuturesOrderDialog(wxWindow* parent, const orva::trading::FuturesOrderEntry& request)
    : wxDialog(parent, wxID_ANY, "Place Futures Order"), request_(request) {
    auto* grid = new wxFlexGridSizer(2, wxSize(8, 6));
    auto label = [&](const char* text) {
        grid->Add(new wxStaticText(this, wxID_ANY, text), 0, wxALIGN_CENTER_VERTICAL);
    };
    label("Contract:");
    contract_ = new wxStaticText(this, wxID_ANY, wxString(request.contract.GetText()));
    grid->Add(contract_, 0, wxALIGN_CENTER_VERTICAL);
    label("Side:");
    grid->Add(SideButtons(this, request.buy, buy_, sell_));
    label("Quantity:");
    quantity_ = new wxTextCtrl(this, wxID_ANY, wxString::Format("%d", static_cast<int>(request.quantity)));
    grid->Add(quantity_, 0, wxEXPAND);
    label("Order type:");
    type_ = new wxChoice(this, wxID_ANY);
    for (const char* name : orva::trading::kFuturesOrderTypeList) type_->Append(name);
    const bool known = request.orderType >= 0 && request.orderType < static_cast<int>(type_->GetCount());
    type_->SetSelection(known ? request.orderType : 0);
    grid->Add(type_, 0, wxEXPAND);
    priceLabel_ = new wxStaticText(this, wxID_ANY, request.mode == 2 || request.mode == 3 ? "Filled at:" : "Price:");
    grid->Add(priceLabel_, 0, wxALIGN_CENTER_VERTICAL);
    price_ = new wxTextCtrl(this, wxID_ANY, wxString::Format("%.4f", request.price));
    grid->Add(price_, 0, wxEXPAND);
    label(request.mode == 2 || request.mode == 3 ? "Fill date:" : "Date:");
    date_ = new wxDatePickerCtrl(this, wxID_ANY, ToDateTime(request.date));
    grid->Add(date_, 0, wxEXPAND);
    label("Commission per side: $");
    commission_ = new wxTextCtrl(this, wxID_ANY, wxString::Format("%.2f", request.commission));
    grid->Add(commission_, 0, wxEXPAND);
    gtc_ = new wxCheckBox(this, wxID_ANY, "Good till cancelled");
    gtc_->SetValue(request.gtc);
    grid->AddSpacer(0);
    grid->Add(gtc_);
    // An exercise order keeps its prices and dates.
    if (request.mode == 3) {
        price_->Enable(false);
        date_->Enable(false);
    }
    FinishOrderDialog(*this, grid, [this] { return TryAccept(); });
}

orva::trading::FuturesOrderEntry FuturesOrderDialog::Answer() const {
    orva::trading::FuturesOrderEntry entry = request_;
    entry.buy = buy_->GetValue();
    entry.quantity = static_cast<std::int32_t>(NumberIn(quantity_));
    entry.orderType = type_->GetSelection();
    entry.price = NumberIn(price_);
    entry.date = FromDateTime(date_->GetValue());
    entry.gtc = gtc_->GetValue();
    entry.commission = NumberIn(commission_);
    return entry;
}

bool FuturesOrderDialog::TryAccept() {
    return AcceptUnlessProblem(*this, orva::trading::FuturesOrderEntryProblem(Answer()));
}

}  // namespace orva::tradingui
