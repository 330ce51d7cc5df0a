#pragma once
// "Place Futures Order": the contract, the side, the quantity, the order type
// (Market, Stop, Limit, MIT, MOC, MOO), the price and the date, good till
// cancelled and the commission per side. A filled order shows its fill
// price and date for editing; an exercise order shows them without editing.
// OK closes it only when the entries make an order (FuturesOrderEntryProblem);
// the account checks the rest and may open it again with the entries.
#include <wx/dialog.h>

#include "trading/AccountDialogs.h"

class wxCheckBox;
class wxChoice;
class wxDatePickerCtrl;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

namespace orva::tradingui {

class FuturesOrderDialog : public wxDialog {
public:
    FuturesOrderDialog(wxWindow* parent, const orva::trading::FuturesOrderEntry& request);
    /// What the controls hold now, over the request's other fields.
    orva::trading::FuturesOrderEntry Answer() const;
    /// The OK button: true (and the dialog closes with OK) when the entries make an order.
    bool TryAccept();

    wxStaticText* ContractText() const { return contract_; }
    wxRadioButton* BuyCtrl() const { return buy_; }
    wxRadioButton* SellCtrl() const { return sell_; }
    wxTextCtrl* QuantityCtrl() const { return quantity_; }
    wxChoice* TypeCtrl() const { return type_; }
    wxStaticText* PriceLabel() const { return priceLabel_; }
    wxTextCtrl* PriceCtrl() const { return price_; }
    wxDatePickerCtrl* DateCtrl() const { return date_; }
    wxCheckBox* GtcCtrl() const { return gtc_; }
    wxTextCtrl* CommissionCtrl() const { return commission_; }

private:
    orva::trading::FuturesOrderEntry request_;
    wxStaticText* contract_ = nullptr;
    wxRadioButton* buy_ = nullptr;
    wxRadioButton* sell_ = nullptr;
    wxTextCtrl* quantity_ = nullptr;
    wxChoice* type_ = nullptr;
    wxStaticText* priceLabel_ = nullptr;
    wxTextCtrl* price_ = nullptr;
    wxDatePickerCtrl* date_ = nullptr;
    wxCheckBox* gtc_ = nullptr;
    wxTextCtrl* commission_ = nullptr;
};

}  // namespace orva::tradingui
