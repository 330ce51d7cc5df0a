#pragma once
// "Place Physical Commodity Cash/Forward Contract Transaction": the hedge the
// transaction belongs to (one of the contract's hedge descriptions), bought
// or sold, the units (with what the hedge has left), the price as the cash
// price of the day or a custom price, the transaction and delivery dates and
// where it is delivered to or from.
#include <wx/dialog.h>

#include <string>

#include "trading/AccountDialogs.h"
#include "trading/PhysicalOffset.h"

class wxChoice;
class wxDatePickerCtrl;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

namespace orva::marketdata {
class VSymbol;
}

namespace orva::tradingui {

class PhysicalOrderDialog : public wxDialog {
public:
    static constexpr int kHelpId = 985;

    PhysicalOrderDialog(wxWindow* parent, const orva::trading::PhysicalOrderEntry& request);
    orva::trading::PhysicalOrderEntry Answer() const;
    /// The OK button: true (and the dialog closes with OK) when the entries make a transaction.
    bool TryAccept();
    /// A hedge chosen in the list: the side that offsets it, what it has left
    /// (the active book's account) and a quantity of 0.
    void OnHedgeChosen();
    /// The page "Help" opens in the browser.
    static std::string HelpAddress();

    wxChoice* DescriptionCtrl() const { return description_; }
    wxRadioButton* BuyCtrl() const { return buy_; }
    wxRadioButton* SellCtrl() const { return sell_; }
    wxTextCtrl* QuantityCtrl() const { return quantity_; }
    wxStaticText* RemainingText() const { return remaining_; }
    wxChoice* PriceTypeCtrl() const { return priceType_; }
    wxTextCtrl* PriceCtrl() const { return price_; }
    wxTextCtrl* DeliverToFromCtrl() const { return deliverToFrom_; }
    wxStaticText* DeliveryLabel() const { return deliveryLabel_; }
    /// Where the commodity is usually delivered: "(at the bin)" and the like, or empty.
    wxStaticText* DeliveryPlaceNote() const { return deliveryPlace_; }

private:
    orva::trading::PhysicalOrderEntry request_;
    orva::trading::PhysicalContractTexts texts_;
    const orva::marketdata::VSymbol* symbol_ = nullptr;  ///< the contract's; null when the database lacks it
    wxChoice* description_ = nullptr;
    wxRadioButton* buy_ = nullptr;
    wxRadioButton* sell_ = nullptr;
    wxTextCtrl* quantity_ = nullptr;
    wxStaticText* remaining_ = nullptr;
    wxChoice* priceType_ = nullptr;
    wxTextCtrl* price_ = nullptr;
    wxDatePickerCtrl* date_ = nullptr;
    wxDatePickerCtrl* deliveryDate_ = nullptr;
    wxTextCtrl* deliverToFrom_ = nullptr;
    wxStaticText* deliveryLabel_ = nullptr;
    wxStaticText* deliveryPlace_ = nullptr;
};

}  // namespace orva::tradingui
