#pragma once
// "Place Options Order": an option order on a futures contract, edited in
// place. The side, the quantity, the strike (the chart's strikes of the
// chosen type, highest first), put or call, the premium and the total it
// costs or brings, a contingency on a futures price break (above or below a
// price), the commission per side (setting 738). What the chart's options
// data say is shown beside: the position's delta and the premium of the
// order date, marked "*" when the data hold no quote (an estimate). A filled
// order lets only its premium change. OK asks before it places an order at a
// strike without data or with no premium, then writes the entries into the order.
#include <wx/dialog.h>

#include <string>
#include <vector>

#include "trading/AccountDialogs.h"

class wxCheckBox;
class wxChoice;
class wxDatePickerCtrl;
class wxRadioButton;
class wxSpinButton;
class wxStaticText;
class wxTextCtrl;

namespace orva::chart {
class OrvaChart;
}  // namespace orva::chart

namespace orva::tradingui {

class OptionOrderDialog : public wxDialog {
public:
    enum ControlId {
        kChartTextId = 995, kDateLabelId = 976, kDateId = 511, kExpirationId = 532, kPayLabelId = 977,
        kQuantityId = 544, kSpinId = 1817, kStrikeId = 284, kPutCallId = 281, kPremiumId = 543, kTotalId = 545,
        kContingentId = 317, kAboveBelowId = 258, kContingencyPriceId = 529, kDeltaId = 531, kEstimateNoteId = 1017,
        kCommissionId = 527, kHelpId = 674
    };
    static constexpr const char* kWindowName = "optionOrderDialog";

    /// `chart`: the chart whose options data and price notation are used (may be null).
    OptionOrderDialog(wxWindow* parent, orva::trading::FuturesOptionOrder& order, const orva::chart::OrvaChart* chart);
    /// The OK button: a quantity below 1 is said and put back to 1 with the
    /// dialog kept open; asks about a strike without data or no premium (No
    /// keeps the dialog open), then saves into the order and closes with OK.
    bool TryAccept();
    /// After OK: the contingency price differs from the one proposed or loaded.
    bool ContingencyPriceChanged() const { return contingencyChanged_; }

    wxStaticText* ChartText() const { return chartText_; }
    wxStaticText* DateLabel() const { return dateLabel_; }
    wxStaticText* PayLabel() const { return payLabel_; }
    wxTextCtrl* ExpirationCtrl() const { return expiration_; }
    wxRadioButton* BuyCtrl() const { return buy_; }
    wxRadioButton* SellCtrl() const { return sell_; }
    wxTextCtrl* QuantityCtrl() const { return quantity_; }
    wxChoice* StrikeCtrl() const { return strike_; }
    wxChoice* PutCallCtrl() const { return putCall_; }
    wxTextCtrl* PremiumCtrl() const { return premium_; }
    wxTextCtrl* TotalCtrl() const { return total_; }
    wxCheckBox* ContingentCtrl() const { return contingent_; }
    wxChoice* AboveBelowCtrl() const { return aboveBelow_; }
    wxTextCtrl* ContingencyPriceCtrl() const { return contingencyPrice_; }
    wxTextCtrl* DeltaCtrl() const { return delta_; }
    wxStaticText* EstimateNote() const { return estimateNote_; }
    wxTextCtrl* CommissionCtrl() const { return commission_; }

    // The steps the controls' handlers take (also for tests).
    void OnPutCallChanged();
    void OnSideChanged();
    /// A quantity below 1: the message, and the field back at 1; true then.
    bool OnQuantityLeft();
    void OnContingentClicked();
    void OnPremiumLeft();
    void OnContingencyPriceLeft();
    void UpdateEstimate();
    void UpdateTotal();

private:
    void LoadFromOrder();
    void FillStrikes();
    /// The strike as chosen; the order's own strike while none is chosen.
    std::wstring StrikeText() const;
    bool IsCall() const;
    bool IsBuy() const;
    double ParseOptionPremium(const std::wstring& text) const;
    void SaveToOrder();

    orva::trading::FuturesOptionOrder& order_;
    const orva::chart::OrvaChart* chart_;
    bool filled_ = false;
    orva::marketdata::VDate dateValue_;
    std::wstring orderStrikeText_;
    std::vector<std::wstring> strikes_;
    std::wstring loadedPremium_;
    double contingencyReference_ = 0.0;
    bool contingencyChanged_ = false;
    bool askingQuantity_ = false;  ///< the quantity's message is on the screen

    wxStaticText* chartText_ = nullptr;
    wxStaticText* dateLabel_ = nullptr;
    wxDatePickerCtrl* date_ = nullptr;
    wxTextCtrl* expiration_ = nullptr;
    wxStaticText* payLabel_ = nullptr;
    wxRadioButton* buy_ = nullptr;
    wxRadioButton* sell_ = nullptr;
    wxTextCtrl* quantity_ = nullptr;
    wxSpinButton* spin_ = nullptr;
    wxChoice* strike_ = nullptr;
    wxChoice* putCall_ = nullptr;
    wxTextCtrl* premium_ = nullptr;
    wxTextCtrl* total_ = nullptr;
    wxCheckBox* contingent_ = nullptr;
    wxChoice* aboveBelow_ = nullptr;
    wxTextCtrl* contingencyPrice_ = nullptr;
    wxTextCtrl* delta_ = nullptr;
    wxStaticText* estimateNote_ = nullptr;
    wxTextCtrl* commission_ = nullptr;
};

}  // namespace orva::tradingui
