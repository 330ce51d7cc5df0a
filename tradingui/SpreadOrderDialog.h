#pragma once
// "Place Spread Order": a spread bought or sold on a spread chart (Buy buys
// leg 1 and sells leg 2, Sell the other way round), the legs' contracts and
// ratios, the number of spreads, the order type (Stop, MOC, Limit, all on
// closing prices), the spread price in the spread's notation, good till
// cancelled and the commission per side, with the order types explained in
// a pane that "Help >>>" shows. A filled spread in edit shows each leg's
// fill; a leg's fill left changes the spread price. OK checks the price
// against the placement date's close and the quantity, showing every refusal.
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

namespace orva::tradingui {

class SpreadOrderDialog : public wxDialog {
public:
    // The two leg descriptions take ids of their own: the toolkit accepts no
    // id above 32767.
    enum ControlId {
        kDateLabelId = 116, kDateId = 121, kLeg1LabelId = 978,
        kLeg2LabelId = 979, kLeg1SymbolId = 107, kLeg2SymbolId = 134, kLeg1RatioId = 106, kLeg2RatioId = 133,
        kQuantityId = 124, kSpinId = 1817, kTypeId = 137, kPriceId = 138, kGtcId = 103, kFilledAtId = 609,
        kLeg1FillId = 135, kLeg2FillId = 136, kCommissionId = 122
    };
    static constexpr const char* kWindowName = "spreadOrderDialog";

    SpreadOrderDialog(wxWindow* parent, const orva::trading::SpreadOrderEntry& request, bool helpShown = false);
    ~SpreadOrderDialog() override;
    /// What the controls hold now, over the request's other fields.
    orva::trading::SpreadOrderEntry Answer() const;
    /// The OK button: the price rule and the quantity; every refusal is
    /// shown and the dialog stays; without one it closes with OK.
    bool TryAccept();
    bool HelpShown() const { return help_->Shown(); }

    wxRadioButton* BuyCtrl() const { return buy_; }
    wxRadioButton* SellCtrl() const { return sell_; }
    wxTextCtrl* QuantityCtrl() const { return quantity_; }
    wxChoice* TypeCtrl() const { return type_; }
    wxTextCtrl* PriceCtrl() const { return price_; }
    wxCheckBox* GtcCtrl() const { return gtc_; }
    wxTextCtrl* Leg1FillCtrl() const { return leg1Fill_; }
    wxTextCtrl* Leg2FillCtrl() const { return leg2Fill_; }
    wxStaticText* FilledAtLabel() const { return filledAt_; }
    wxStaticText* Leg1Label() const { return leg1Label_; }
    wxStaticText* Leg2Label() const { return leg2Label_; }
    wxStaticText* Leg1Text() const { return leg1Text_; }
    wxTextCtrl* CommissionCtrl() const { return commission_; }
    OrderTypesHelpPane& Help() { return *help_; }

    /// A leg's fill left: the spread price becomes the buy leg's fill less the sell leg's.
    void OnFillLeft();
    /// Buy or Sell chosen: the legs are relabelled (their fill texts stay).
    void OnSideChanged();

private:
    /// The fields from the controls (fills by the side shown now).
    void ReadControls();
    /// The controls from the fields.
    void FillControls();

    orva::trading::SpreadOrderEntry entry_;
    orva::marketdata::ContractKey leg1_;
    orva::marketdata::ContractKey leg2_;
    orva::marketdata::ContractKey spreadKey_;
    wxStaticText* leg1Text_ = nullptr;
    wxStaticText* leg2Text_ = nullptr;
    wxStaticText* dateLabel_ = nullptr;
    wxDatePickerCtrl* date_ = nullptr;
    wxRadioButton* buy_ = nullptr;
    wxRadioButton* sell_ = nullptr;
    wxStaticText* leg1Label_ = nullptr;
    wxStaticText* leg2Label_ = nullptr;
    wxTextCtrl* quantity_ = nullptr;
    wxSpinButton* spin_ = nullptr;
    wxChoice* type_ = nullptr;
    wxTextCtrl* price_ = nullptr;
    wxCheckBox* gtc_ = nullptr;
    wxStaticText* filledAt_ = nullptr;
    wxTextCtrl* leg1Fill_ = nullptr;
    wxTextCtrl* leg2Fill_ = nullptr;
    wxTextCtrl* commission_ = nullptr;
    std::unique_ptr<OrderTypesHelpPane> help_;
};

}  // namespace orva::tradingui
