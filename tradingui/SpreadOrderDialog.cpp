#include "tradingui/SpreadOrderDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "tradingui/DialogFields.h"

namespace orva::tradingui {

SpreadOrderDialog::SpreadOrderDialog(wxWindow* parent, const orva::trading::SpreadOrderEntry& request)
    : wxDialog(parent, wxID_ANY, "Place Spread Order"), request_(request) {
    auto* grid = new wxFlexGridSizer(2, wxSize(8, 6));
    auto label = [&](const char* text) {
        grid->Add(new wxStaticText(this, wxID_ANY, text), 0, wxALIGN_CENTER_VERTICAL);
    };
    label("Legs:");
    legs_ = new wxStaticText(this, wxID_ANY,
                             wxString::Format("Buy %d x %s, sell %d x %s",
                                              static_cast<int>(request.buy ? request.firstRatio : request.secondRatio),
                                              wxString(request.buyLegContract.GetText()),
                                              static_cast<int>(request.buy ? request.secondRatio : request.firstRatio),
                                              wxString(request.sellLegContract.GetText())));
    grid->Add(legs_, 0, wxALIGN_CENTER_VERTICAL);
    label("Spread:");
    grid->Add(SideButtons(this, request.buy, buy_, sell_));
    label("Spreads:");
    quantity_ = new wxTextCtrl(this, wxID_ANY, wxString::Format("%d", static_cast<int>(request.quantity)));
    grid->Add(quantity_, 0, wxEXPAND);
    label("Order type:");
    type_ = new wxChoice(this, wxID_ANY);
    for (const char* name : orva::trading::kSpreadOrderTypeList) type_->Append(name);
    const bool known = request.orderType >= 0 && request.orderType < static_cast<int>(type_->GetCount());
    type_->SetSelection(known ? request.orderType : 0);
    grid->Add(type_, 0, wxEXPAND);
    label(request.filled ? "Filled at:" : "Spread price:");
    price_ = new wxTextCtrl(this, wxID_ANY, wxString::Format("%.4f", request.spreadPrice));
    grid->Add(price_, 0, wxEXPAND);
    label("Buy leg filled at:");
    buyLegFill_ = new wxTextCtrl(this, wxID_ANY, wxString::Format("%.4f", request.buyLegFill));
    grid->Add(buyLegFill_, 0, wxEXPAND);
    label("Sell leg filled at:");
    sellLegFill_ = new wxTextCtrl(this, wxID_ANY, wxString::Format("%.4f", request.sellLegFill));
    grid->Add(sellLegFill_, 0, wxEXPAND);
    label("Date:");
    date_ = new wxDatePickerCtrl(this, wxID_ANY, ToDateTime(request.date));
    grid->Add(date_, 0, wxEXPAND);
    label("Commission per side: $");
    commission_ = new wxTextCtrl(this, wxID_ANY, wxString::Format("%.2f", request.commission));
    grid->Add(commission_, 0, wxEXPAND);
    gtc_ = new wxCheckBox(this, wxID_ANY, "Good till cancelled");
    gtc_->SetValue(request.gtc);
    grid->AddSpacer(0);
    grid->Add(gtc_);
    // Only a filled spread's leg fills are edited; a cancelled spread keeps all but its commission.
    buyLegFill_->Enable(request.filled && !request.cancelled);
    sellLegFill_->Enable(request.filled && !request.cancelled);
    for (wxWindow* w : std::initializer_list<wxWindow*>{buy_, sell_, quantity_, type_, price_, date_, gtc_})
        w->Enable(!request.cancelled);
    FinishOrderDialog(*this, grid, [this] { return TryAccept(); });
}

orva::trading::SpreadOrderEntry SpreadOrderDialog::Answer() const {
    orva::trading::SpreadOrderEntry entry = request_;
    entry.buy = buy_->GetValue();
    entry.quantity = static_cast<std::int32_t>(NumberIn(quantity_));
    entry.orderType = type_->GetSelection();
    entry.spreadPrice = NumberIn(price_);
    entry.buyLegFill = NumberIn(buyLegFill_);
    entry.sellLegFill = NumberIn(sellLegFill_);
    entry.date = FromDateTime(date_->GetValue());
    entry.gtc = gtc_->GetValue();
    entry.commission = NumberIn(commission_);
    return entry;
}

bool SpreadOrderDialog::TryAccept() {
    return AcceptUnlessProblem(*this, orva::trading::SpreadOrderEntryProblem(Answer()));
}

}  // namespace orva::tradingui
