#pragma once
// "Place Spread Order": the two legs' contracts and ratios, the side of the
// spread, the number of spreads, the order type (Stop, MOC, Limit), the
// spread price and the date, good till cancelled and the commission per
// side. A filled spread shows each leg's fill price for editing; a cancelled
// one shows everything but the commission without editing.
#include <wx/dialog.h>

#include "trading/AccountDialogs.h"

class wxCheckBox;
class wxChoice;
class wxDatePickerCtrl;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

namespace orva::tradingui {

class SpreadOrderDialog : public wxDialog {
public:
    SpreadOrderDialog(wxWindow* parent, const orva::trading::SpreadOrderEntry& request);
    /// What the controls hold now, over the request's other fields.
    orva::trading::SpreadOrderEntry Answer() const;
    /// The OK button: true (and the dialog closes with OK) when the entries make a spread order.
    bool TryAccept();

    wxStaticText* LegsText() const { return legs_; }
    wxRadioButton* BuyCtrl() const { return buy_; }
    wxRadioButton* SellCtrl() const { return sell_; }
    wxTextCtrl* QuantityCtrl() const { return quantity_; }
    wxChoice* TypeCtrl() const { return type_; }
    wxTextCtrl* PriceCtrl() const { return price_; }
    wxTextCtrl* BuyLegFillCtrl() const { return buyLegFill_; }
    wxTextCtrl* SellLegFillCtrl() const { return sellLegFill_; }
    wxTextCtrl* CommissionCtrl() const { return commission_; }

private:
    orva::trading::SpreadOrderEntry request_;
    wxStaticText* legs_ = nullptr;
    wxRadioButton* buy_ = nullptr;
    wxRadioButton* sell_ = nullptr;
    wxTextCtrl* quantity_ = nullptr;
    wxChoice* type_ = nullptr;
    wxTextCtrl* price_ = nullptr;
    wxDatePickerCtrl* date_ = nullptr;
    wxCheckBox* gtc_ = nullptr;
    wxTextCtrl* buyLegFill_ = nullptr;
    wxTextCtrl* sellLegFill_ = nullptr;
    wxTextCtrl* commission_ = nullptr;
};

}  // namespace orva::tradingui
