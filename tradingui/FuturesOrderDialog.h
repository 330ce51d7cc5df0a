#pragma once
// "Place Futures Order": the side, the quantity, the contract, the order type
// (Market, Stop, Limit, MIT, MOC, MOO), the price in the contract's notation,
// good till cancelled, a trailing stop (by dollars, price bars back, PSAR,
// Zig Zag or HTD Blue Light), the placement date and the commission per side,
// with the order types explained in a pane that "Help >>>" shows. Editing a
// filled order changes only its price; a cancelled or exercise order
// changes nothing. OK rounds the price to a tick, stores the commission
// (setting 178) and the quantity (setting 181) and refuses a quantity or a
// price of 0 or less; the account checks the rest and may open the dialog
// again with the entries.
#include <wx/dialog.h>

#include <memory>

#include "trading/AccountDialogs.h"
#include "tradingui/DialogFields.h"

class wxCheckBox;
class wxChoice;
class wxDatePickerCtrl;
class wxRadioButton;
class wxSpinButton;
class wxStaticText;
class wxTextCtrl;

namespace orva::marketdata {
class VSymbol;
}  // namespace orva::marketdata

namespace orva::tradingui {

class FuturesOrderDialog : public wxDialog {
public:
    enum ControlId {
        kChartTextId = 995, kDateLabelId = 116, kDateId = 115, kQuantityId = 124, kSpinId = 1817,
        kSymbolId = 126, kTypeId = 112, kPriceId = 123, kGtcId = 109, kTrailingId = 409,
        kTrailModeId = 859, kTrailAmountId = 858, kCommissionId = 117
    };
    /// The dialog's window name, by which a test of the program finds it.
    static constexpr const char* kWindowName = "futuresOrderDialog";

    /// `helpShown`: the help pane opens shown (a dialog opened again with the
    /// user's entries keeps it as the user left it).
    FuturesOrderDialog(wxWindow* parent, const orva::trading::FuturesOrderEntry& request, bool helpShown = false);
    ~FuturesOrderDialog() override;
    /// What the controls hold now, over the request's other fields.
    orva::trading::FuturesOrderEntry Answer() const;
    /// The OK button: rounds the price, stores the commission and quantity,
    /// and closes with OK unless the quantity or price is refused.
    bool TryAccept();
    bool HelpShown() const { return help_->Shown(); }

    wxStaticText* ChartText() const { return chartText_; }
    wxStaticText* DateLabel() const { return dateLabel_; }
    wxRadioButton* BuyCtrl() const { return buy_; }
    wxRadioButton* SellCtrl() const { return sell_; }
    wxTextCtrl* QuantityCtrl() const { return quantity_; }
    wxTextCtrl* SymbolCtrl() const { return symbol_; }
    wxChoice* TypeCtrl() const { return type_; }
    wxTextCtrl* PriceCtrl() const { return price_; }
    wxDatePickerCtrl* DateCtrl() const { return date_; }
    wxCheckBox* GtcCtrl() const { return gtc_; }
    wxCheckBox* TrailingCtrl() const { return trailing_; }
    wxChoice* TrailModeCtrl() const { return trailMode_; }
    wxTextCtrl* TrailAmountCtrl() const { return trailAmount_; }
    wxTextCtrl* CommissionCtrl() const { return commission_; }
    OrderTypesHelpPane& Help() { return *help_; }

private:
    void ApplyTrailEnables();
    void ReadPriceText();
    void ReformatPrice();

    orva::trading::FuturesOrderEntry entry_;
    orva::trading::FuturesOrderLook look_;
    const orva::marketdata::VSymbol* contractSymbol_ = nullptr;  ///< the contract's symbol, when found
    double commissionValue_ = 0.0;
    wxStaticText* chartText_ = nullptr;
    wxStaticText* dateLabel_ = nullptr;
    wxRadioButton* buy_ = nullptr;
    wxRadioButton* sell_ = nullptr;
    wxTextCtrl* quantity_ = nullptr;
    wxSpinButton* spin_ = nullptr;
    wxTextCtrl* symbol_ = nullptr;
    wxChoice* type_ = nullptr;
    wxTextCtrl* price_ = nullptr;
    wxDatePickerCtrl* date_ = nullptr;
    wxCheckBox* gtc_ = nullptr;
    wxCheckBox* trailing_ = nullptr;
    wxChoice* trailMode_ = nullptr;
    wxTextCtrl* trailAmount_ = nullptr;
    wxTextCtrl* commission_ = nullptr;
    std::unique_ptr<OrderTypesHelpPane> help_;
};

}  // namespace orva::tradingui
