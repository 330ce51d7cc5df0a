/*
 * Edits one option order in place in a wxWidgets dialog. The constructor builds the controls,
 * reads the order into them through LoadFromOrder and binds the handlers last, so loading sets
 * none of them off. From then on the fields hold the state: a change of strike, type, side or
 * quantity goes through UpdateEstimate, which takes delta and premium from the chart and ends in
 * UpdateTotal. TryAccept checks the quantity, puts its questions and calls SaveToOrder last, so a
 * refusal leaves the order as it was. The chart may be null; texts then fall back to plain decimal
 * numbers.
 */
#include "tradingui/OptionOrderDialog.h"
#include "chartview/HelpAddress.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/datectrl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cwchar>

#include "chart/OrvaChart.h"
#include "chartview/ChartViewController.h"
#include "chartview/wx/OpenUrl.h"
#include "marketdata/VContractMonthOptions.h"
#include "marketdata/VSymbol.h"
#include "platform/Log.h"
#include "platform/Prompt.h"
#include "settings/ProgSettings.h"
#include "trading/ContractLookup.h"
#include "trading/FuturesOptionOrder.h"
#include "trading/OrderDialogRules.h"
#include "trading/OrderPriceRules.h"
#include "trading/PriceRounding.h"
#include "tradingui/DialogFields.h"

namespace orva::tradingui {

namespace rules = orva::trading;

namespace {

/// A plain decimal reading of a text (0 when it starts with no number).
double OptionOrderPlainNumber(const std::wstring& text) {
    // wcstod stops at the first character that cannot belong to the number, so "7.5*" reads as
    // 7.5; for "abc" it leaves end at the start of the text, the case answered with 0.
    wchar_t* end = nullptr;
    const double value = std::wcstod(text.c_str(), &end);
    return end == text.c_str() ? 0.0 : value;
}

}  // namespace

OptionOrderDialog::OptionOrderDialog(wxWindow* parent, orva::trading::FuturesOptionOrder& order,
                                     const orva::chart::OrvaChart* chart)
    : wxDialog(parent, wxID_ANY, "Place Options Order", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE,
               kWindowName),
      order_(order),
      chart_(chart) {
    auto* details = new wxStaticBoxSizer(wxVERTICAL, this, "Order Details");
    wxWindow* box = details->GetStaticBox();
    const int field = Dlu(this, 70, 13).x;

    // The contract, the placement date and the expiration.
    auto* head = new wxFlexGridSizer(3, wxSize(6, 4));
    head->AddGrowableCol(0);
    chartText_ = new wxStaticText(box, kChartTextId, "Chart Text");
    dateLabel_ = new wxStaticText(box, kDateLabelId, "Placed on:", wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT);
    date_ = new wxDatePickerCtrl(box, kDateId);
    date_->Enable(false);  // never changed here
    expiration_ = new wxTextCtrl(box, kExpirationId, wxEmptyString, wxDefaultPosition,
                                 wxSize(Dlu(this, 79, 13).x, -1), wxTE_READONLY);
    head->Add(chartText_, 0, wxALIGN_CENTER_VERTICAL);
    head->Add(dateLabel_, 0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT);
    head->Add(date_, 0, wxEXPAND);
    head->AddSpacer(0);
    head->Add(new wxStaticText(box, wxID_ANY, "Expiration date:"), 0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT);
    head->Add(expiration_, 0, wxEXPAND);
    details->Add(head, 0, wxEXPAND | wxALL, 4);

    // The order row: side, quantity, strike, type, premium and what it costs.
    auto* row = new wxFlexGridSizer(6, wxSize(6, 2));
    payLabel_ = new wxStaticText(box, kPayLabelId, "Paid");
    for (wxWindow* caption : std::initializer_list<wxWindow*>{
             new wxStaticText(box, wxID_ANY, ""), new wxStaticText(box, wxID_ANY, "Qty"),
             new wxStaticText(box, wxID_ANY, "Strike"), new wxStaticText(box, wxID_ANY, "Type"),
             new wxStaticText(box, wxID_ANY, "Premium"), payLabel_})
        row->Add(caption, 0, wxALIGN_BOTTOM);
    row->Add(SideButtons(box, true, buy_, sell_, true), 0, wxALIGN_CENTER_VERTICAL);
    auto* quantityBox = new wxBoxSizer(wxHORIZONTAL);
    quantity_ = new wxTextCtrl(box, kQuantityId, "0", wxDefaultPosition, wxSize(Dlu(this, 29, 13).x, -1));
    spin_ = new wxSpinButton(box, kSpinId, wxDefaultPosition, wxSize(-1, quantity_->GetBestSize().y), wxSP_VERTICAL);
    // The buttons step from 1 to 100, but the field takes typed numbers outside that range;
    // OnQuantityLeft and TryAccept check those.
    spin_->SetRange(1, 100);
    quantityBox->Add(quantity_, 0, wxALIGN_CENTER_VERTICAL);
    quantityBox->Add(spin_, 0, wxALIGN_CENTER_VERTICAL);
    row->Add(quantityBox, 0, wxALIGN_CENTER_VERTICAL);
    strike_ = new wxChoice(box, kStrikeId, wxDefaultPosition, wxSize(field, -1));
    row->Add(strike_, 0, wxALIGN_CENTER_VERTICAL);
    putCall_ = new wxChoice(box, kPutCallId, wxDefaultPosition, wxSize(field, -1));
    // The order of these entries is a code: IsCall tests for index 1 and LoadFromOrder selects 0
    // for a put, so Put stays first.
    putCall_->Append("Put");
    putCall_->Append("Call");
    row->Add(putCall_, 0, wxALIGN_CENTER_VERTICAL);
    premium_ = new wxTextCtrl(box, kPremiumId, wxEmptyString, wxDefaultPosition, wxSize(field, -1));
    row->Add(premium_, 0, wxALIGN_CENTER_VERTICAL);
    total_ = new wxTextCtrl(box, kTotalId, wxEmptyString, wxDefaultPosition, wxSize(Dlu(this, 73, 13).x, -1),
                            wxTE_READONLY);
    row->Add(total_, 0, wxALIGN_CENTER_VERTICAL);
    details->Add(row, 0, wxALL, 4);

    // The contingency and the delta.
    auto* contingencyRow = new wxBoxSizer(wxHORIZONTAL);
    auto* contingency = new wxBoxSizer(wxVERTICAL);
    contingent_ = new wxCheckBox(box, kContingentId, "Contingency Order");
    contingency->Add(contingent_, 0, wxBOTTOM, 4);
    auto* breakRow = new wxBoxSizer(wxHORIZONTAL);
    breakRow->Add(new wxStaticText(box, wxID_ANY, "Futures price breaks"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT,
                  Dlu(this, 6, 0).x);
    aboveBelow_ = new wxChoice(box, kAboveBelowId, wxDefaultPosition, wxSize(Dlu(this, 45, 13).x, -1));
    // Here too the index has a meaning: SaveToOrder writes flag 1 for index 0 (above) and 2 for
    // anything else.
    aboveBelow_->Append("above");
    aboveBelow_->Append("below");
    aboveBelow_->Enable(false);
    contingencyPrice_ = new wxTextCtrl(box, kContingencyPriceId, wxEmptyString, wxDefaultPosition,
                                       wxSize(Dlu(this, 42, 13).x, -1));
    contingencyPrice_->Enable(false);
    breakRow->Add(aboveBelow_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    breakRow->Add(contingencyPrice_, 0, wxALIGN_CENTER_VERTICAL);
    contingency->Add(breakRow);
    contingencyRow->Add(contingency, 1);
    contingencyRow->Add(new wxStaticText(box, wxID_ANY, "Delta:"), 0, wxALIGN_BOTTOM | wxRIGHT | wxBOTTOM, 4);
    delta_ = new wxTextCtrl(box, kDeltaId, wxEmptyString, wxDefaultPosition, wxSize(Dlu(this, 32, 13).x, -1),
                            wxTE_READONLY);
    contingencyRow->Add(delta_, 0, wxALIGN_BOTTOM);
    details->Add(contingencyRow, 0, wxEXPAND | wxALL, 4);

    auto* below = new wxBoxSizer(wxHORIZONTAL);
    below->Add(new wxStaticText(this, wxID_ANY, "Commission/Side:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    float optionFee = 0.0f;
    settings::GetProgVal(settings::setting::BROKERAGE_FEE_OPTION, &optionFee, sizeof optionFee);
    commission_ = new wxTextCtrl(this, kCommissionId, wxString(rules::FeeText(optionFee)), wxDefaultPosition,
                                 wxSize(Dlu(this, 35, 13).x, -1));
    below->Add(commission_, 0, wxALIGN_CENTER_VERTICAL);
    below->AddStretchSpacer();
    estimateNote_ = new wxStaticText(this, kEstimateNoteId, "* Black && Scholes estimate");
    below->Add(estimateNote_, 0, wxALIGN_CENTER_VERTICAL);

    auto* help = new wxButton(this, kHelpId, "Help", wxDefaultPosition, ButtonSize(this, 50));
    wxSizer* buttons = OrderDialogButtons(*this, help);

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(details, 0, wxEXPAND | wxALL, 6);
    top->Add(below, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    top->Add(buttons, 0, wxEXPAND | wxALL, 8);
    SetSizer(top);

    // Set before LoadFromOrder, which picks the date, the premium and the labels by it.
    filled_ = order_.IsFilled();
    if (filled_) {
        // A filled order changes only its premium.
        for (wxWindow* w : std::initializer_list<wxWindow*>{buy_, sell_, quantity_, spin_, strike_, putCall_,
                                                            commission_, contingent_, aboveBelow_, contingencyPrice_})
            w->Enable(false);
    }
    LoadFromOrder();
    // The contract's description and key.
    if (const auto month =
            rules::FindFuturesMonth(order_.contract.GetSymbolId(), order_.contract.GetContractCode()))
        chartText_->SetLabel(wxString::FromUTF8(month->GetDescription(2)) + " (" +
                             wxString(order_.contract.GetText()) + ")");
    else  // The static keeps its text.
        platform::LogLine() << "Option order: the contract " << order_.contract.BuildTextA()
                            << " is not in the database: " << rules::MissingContractReason(order_.contract);
    Fit();

    putCall_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnPutCallChanged(); });
    strike_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { UpdateEstimate(); });
    // SetValue on the field raises this event and ChangeValue does not. Code that uses
    // ChangeValue, such as OnQuantityLeft, therefore has to call UpdateEstimate itself.
    quantity_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateEstimate(); });
    quantity_->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        OnQuantityLeft();
        e.Skip();
    });
    // SetValue, not ChangeValue: the text event it raises brings the premium and the total up to
    // date with the new number.
    spin_->Bind(wxEVT_SPIN, [this](wxSpinEvent& e) { quantity_->SetValue(wxString::Format("%d", e.GetPosition())); });
    buy_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnSideChanged(); });
    sell_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnSideChanged(); });
    contingent_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnContingentClicked(); });
    premium_->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        OnPremiumLeft();
        e.Skip();
    });
    contingencyPrice_->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        OnContingencyPriceLeft();
        e.Skip();
    });
    help->Bind(wxEVT_BUTTON, [](wxCommandEvent&) {
        orva::chartview::OpenUrl(orva::chartview::HelpPageAddress(rules::kOptionOrderHelpPage));
    });
    // Handled without Skip, so wxDialog's own OK handling, which would close the dialog, does not
    // run; TryAccept decides whether it closes.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { TryAccept(); }, wxID_OK);
    help->SetFocus();
}

bool OptionOrderDialog::IsCall() const { return putCall_->GetSelection() == 1; }
bool OptionOrderDialog::IsBuy() const { return buy_->GetValue(); }

// With no strike chosen, for instance because the chart has no option chain, the text made in
// LoadFromOrder stands in, so an order at 450 keeps its strike when saved.
std::wstring OptionOrderDialog::StrikeText() const {
    const int chosen = strike_->GetSelection();
    return chosen == wxNOT_FOUND ? orderStrikeText_ : strike_->GetString(chosen).ToStdWstring();
}

// At most one "*" at the very end is taken off, as UpdateEstimate adds one; the rest is read in
// the chart's option notation, or as a plain decimal without a chart.
double OptionOrderDialog::ParseOptionPremium(const std::wstring& text) const {
    // The estimate mark is not part of the number.
    std::wstring plain = text;
    if (!plain.empty() && plain.back() == L'*') plain.pop_back();
    return chart_ ? chart_->ParseOptionPrice(plain) : OptionOrderPlainNumber(plain);
}

// The order of steps matters. Type and date come first because the strike list and the estimate
// read them; the estimate then fills in the data premium, and the order's own premium or fill
// price replaces it where there is one. The total and loadedPremium_ are taken from the field
// after that.
void OptionOrderDialog::LoadFromOrder() {
    (order_.IsBuy() ? buy_ : sell_)->SetValue(true);
    putCall_->SetSelection(order_.IsPut() ? 0 : 1);
    quantity_->ChangeValue(wxString::Format("%d", static_cast<int>(order_.GetQuantity())));
    // clamp keeps the position inside the range set on the buttons: an order of 250 shows 250 in
    // the field while the buttons stand at 100.
    spin_->SetValue(std::clamp<int>(order_.GetQuantity(), 1, 100));
    // The date that the estimate and the contingency look up in the chart and that SaveToOrder
    // writes: the shown day of the fill for a filled order, else the order date.
    dateValue_ = filled_ ? order_.ShownFillDate() : order_.orderDate;
    date_->SetValue(ToDateTime(dateValue_));

    orderStrikeText_ = chart_ ? chart_->FormatPrice(order_.GetStrike()) : std::to_wstring(order_.GetStrike());
    FillStrikes();
    const int chosen = rules::FirstEntryBeginningWith(strikes_, orderStrikeText_);
    strike_->SetSelection(chosen);
    UpdateEstimate();

    if (filled_) {
        if (chart_) premium_->ChangeValue(wxString(chart_->FormatOptionPrice(order_.ShownFillPrice())));
    } else if (order_.GetPremium() >= 0.0 && chart_) {
        premium_->ChangeValue(wxString(chart_->FormatOptionPrice(order_.GetPremium())));
    }
    UpdateTotal();
    loadedPremium_ = premium_->GetValue().ToStdWstring();

    if (order_.IsContingent()) {
        contingent_->SetValue(true);
        contingencyReference_ = order_.contingencyPrice;
        contingencyPrice_->ChangeValue(chart_ ? wxString(chart_->FormatPrice(order_.contingencyPrice))
                                              : wxString::Format("%g", order_.contingencyPrice));
        // An odd flag is above, an even one below: the 1 that SaveToOrder writes comes back as
        // index 0, the 2 as index 1.
        aboveBelow_->SetSelection(order_.contingencyFlag % 2 == 1 ? 0 : 1);
    }
    aboveBelow_->Enable(order_.IsContingent() && !filled_);
    contingencyPrice_->Enable(order_.IsContingent() && !filled_);

    // A premium of -1 stands for none given yet. A new order thus opens as "Place Options Order",
    // one with a premium of 6 as "Edit Options Order".
    const rules::OptionOrderLook look = rules::OptionOrderLookOf(order_.GetPremium() != -1.0, filled_);
    SetTitle(wxString(look.title));
    dateLabel_->SetLabel(wxString(look.dateLabel));
    payLabel_->SetLabel(wxString(rules::PayLabel(filled_, IsBuy())));

    orva::marketdata::VDate expiry;
    if (order_.OptionSeries()) expiry = order_.OptionSeries()->GetContractDate();
    else if (chart_) expiry = chart_->GetOptionsExpirationDate();
    std::optional<orva::marketdata::VDate> from;
    // The bar count is checked first because clamp needs its upper bound, count - 1, to be no less
    // than 0.
    if (chart_ && chart_->GetBarCount() > 0)
        from = chart_->GetBarDate(std::clamp(chart_->GetCurrentBar(), 0, chart_->GetBarCount() - 1));
    expiration_->ChangeValue(expiry.IsUnset() ? wxString() : wxString(rules::ExpirationText(expiry, from)));
}

// Rebuilds the list for the type now chosen in putCall_. Clear also drops the selection, so each
// caller has to select a strike again afterwards.
void OptionOrderDialog::FillStrikes() {
    std::vector<std::wstring> ascending;
    if (chart_ && chart_->optionsMonth) {
        const bool call = IsCall();
        for (auto [it, end] = chart_->optionsMonth->GetStrikes(); it != end; ++it)
            if (it->first.IsCall() == call) ascending.push_back(chart_->FormatPrice(it->first.strike));
    }
    // The chain is walked from the lowest strike up and StrikeListTexts turns it round: 450, 460
    // become 460, 450. strikes_ keeps the same order as the control, so an index into one is valid
    // for the other.
    strikes_ = rules::StrikeListTexts(ascending);
    strike_->Clear();
    for (const std::wstring& s : strikes_) strike_->Append(wxString(s));
}

// Writes the data premium over whatever is in the premium field, a typed one included. That is why
// LoadFromOrder puts the order's premium in after this call, and why a user who changes strike,
// type, side or quantity has to type the premium last.
void OptionOrderDialog::UpdateEstimate() {
    const bool call = IsCall();
    const char letter = call ? 'C' : 'P';
    // Starts as true, so without a chart the zero premium shows as "0.0000*" with the note beside
    // it.
    bool estimate = true;
    double delta = 0.0, premium = 0.0;
    if (chart_) {
        const float strike = static_cast<float>(chart_->ParsePrice(StrikeText()));
        delta = chart_->GetOptionDelta(strike, call, estimate);
        bool premiumEstimate = true;
        // The premium is asked for the bar of the order's date, not for the chart's current bar.
        premium = chart_->GetOptionPremium(chart_->FindBarByDate(dateValue_), strike, letter, premiumEstimate);
    }
    if (premium < 0.0) premium = 0.0;  // no data
    delta_->ChangeValue(wxString(rules::DeltaText(rules::PositionDelta(delta, call, IsBuy()), estimate)));
    wxString premiumText = chart_ ? wxString(chart_->FormatOptionPrice(premium)) : wxString::Format("%4.4f", premium);
    if (estimate) premiumText += "*";
    premium_->ChangeValue(premiumText);
    estimateNote_->Show(estimate);
    UpdateTotal();
}

void OptionOrderDialog::UpdateTotal() {
    // An unknown symbol: no point value, the total reads as none (named when the dialog opened).
    const orva::marketdata::VSymbol* symbol = rules::FindSymbolOfKey(order_.contract);
    const double pointValue = symbol != nullptr ? symbol->GetPointValue() : -1.0;
    const double premium = ParseOptionPremium(premium_->GetValue().ToStdWstring());
    const std::int32_t quantity = rules::ParseQuantityText(quantity_->GetValue().ToStdWstring());
    total_->ChangeValue(wxString(rules::OptionTotalText(premium, pointValue, quantity)));
}

// putCall_ already holds the new type here. The strike is read first because FillStrikes clears
// the control: a put at 460 becomes a call at 460 if the calls have that strike. If nothing gets
// selected, StrikeText answers with the order's own strike.
void OptionOrderDialog::OnPutCallChanged() {
    const std::wstring kept = StrikeText();
    FillStrikes();
    strike_->SetSelection(rules::FirstEntryBeginningWith(strikes_, kept));
    UpdateEstimate();
}

void OptionOrderDialog::OnSideChanged() {
    payLabel_->SetLabel(wxString(rules::PayLabel(filled_, IsBuy())));
    UpdateEstimate();
}

// Returns true when it showed the message and changed the field, which TryAccept takes as a reason
// to stay open. False means a quantity of 1 or more, or a message still on the screen.
bool OptionOrderDialog::OnQuantityLeft() {
    // The message box takes the focus from the field: that is no second leaving.
    if (askingQuantity_) return false;
    const std::int32_t quantity = rules::ParseQuantityText(quantity_->GetValue().ToStdWstring());
    auto message = rules::OptionQuantityMessage(quantity);
    if (!message) return false;
    // Has to be set before the box opens and cleared after it, or else the nested focus event
    // would show a second box, or later bad entries would pass without a message.
    askingQuantity_ = true;
    platform::ShowMessageBox(message->text, message->caption, platform::kMbOk | platform::kMbIconInformation,
                             platform::PromptOwner::MainWindow);
    askingQuantity_ = false;
    quantity_->ChangeValue("1");
    UpdateEstimate();
    return true;
}

void OptionOrderDialog::OnContingentClicked() {
    const bool on = contingent_->GetValue();
    contingencyPrice_->Enable(on);
    aboveBelow_->Enable(on);
    if (!on) {
        aboveBelow_->SetSelection(wxNOT_FOUND);
        contingencyPrice_->ChangeValue(wxEmptyString);
        return;
    }
    const bool call = IsCall();
    aboveBelow_->SetSelection(call ? 0 : 1);
    // -1 sends a dialog without a chart into the branch that leaves the price empty; a bar index
    // outside the chart ends there as well.
    const int bar = chart_ ? chart_->FindBarByDate(dateValue_) : -1;
    if (chart_ && bar >= 0 && bar < chart_->GetBarCount()) {
        // A call waits for the futures to break above the day's high, a put below its low.
        contingencyPrice_->ChangeValue(wxString(call ? chart_->FormatHigh(bar) : chart_->FormatLow(bar)));
        // The same high or low as a number, kept so that SaveToOrder can tell a proposal that was
        // kept from an edited one.
        contingencyReference_ = call ? chart_->GetHigh(bar) : chart_->GetLow(bar);
    } else {
        contingencyPrice_->ChangeValue(wxEmptyString);
        contingencyReference_ = 0.0;
    }
}

// Brings the typed premium into the chart's notation and works out the total from it.
// UpdateEstimate is not called, as it would overwrite the entry.
void OptionOrderDialog::OnPremiumLeft() {
    if (!chart_) return;
    const double premium = ParseOptionPremium(premium_->GetValue().ToStdWstring());
    premium_->ChangeValue(wxString(chart_->FormatOptionPrice(premium)));
    UpdateTotal();
}

void OptionOrderDialog::OnContingencyPriceLeft() {
    if (!chart_) return;
    const double price = chart_->ParsePrice(contingencyPrice_->GetValue().ToStdWstring());
    contingencyPrice_->ChangeValue(wxString(chart_->FormatPrice(price)));
}

bool OptionOrderDialog::TryAccept() {
    // A quantity below 1 that never lost the focus (OK by Enter) is put back
    // to 1 with the same message, and the dialog stays: the user sees the 1
    // and places the order with OK.
    if (OnQuantityLeft()) {
        quantity_->SetFocus();
        quantity_->SelectAll();
        return false;
    }
    const std::wstring premiumText = premium_->GetValue().ToStdWstring();
    const double premium = ParseOptionPremium(premiumText);
    const std::wstring strikeText = StrikeText();
    // Without option data the list is empty, so the order's strike counts as not listed and the
    // question about it is asked.
    const bool listed = std::find(strikes_.begin(), strikes_.end(), strikeText) != strikes_.end();
    if (auto tooLarge = rules::QuantityBoundRefusal(rules::ParseQuantityText(quantity_->GetValue().ToStdWstring()))) {
        ShowWarning(*tooLarge);
        return false;
    }
    if (auto question = rules::OptionOrderOkQuestion(listed, strikeText, premium, premiumText))
        if (!AskWarning(*question)) return false;
    SaveToOrder();
    // EndModal is valid only while the dialog runs modally; the tests call this on a dialog that
    // was never shown.
    if (IsModal()) EndModal(wxID_OK);
    return true;
}

// Writes the entries out after TryAccept's checks. Without a chart, prices cannot be read in its
// notation, and the order and the fee setting stay as they are.
void OptionOrderDialog::SaveToOrder() {
    if (chart_ == nullptr) return;
    order_.SetQuantity(std::max<std::int32_t>(1, rules::ParseQuantityText(quantity_->GetValue().ToStdWstring())));
    const double fee = rules::ParseFeeText(commission_->GetValue().ToStdWstring());
    const float storedFee = static_cast<float>(fee);
    settings::SetProgVal(settings::setting::BROKERAGE_FEE_OPTION, &storedFee, sizeof storedFee);
    rules::FuturesOptionOrder::SetCommission(fee);

    order_.strike = chart_->ParsePrice(StrikeText());
    order_.side = rules::OptionSideCode(IsBuy(), IsCall());
    const std::wstring premiumText = premium_->GetValue().ToStdWstring();
    const double premium = ParseOptionPremium(premiumText);
    if (filled_) {
        // The fill is the user's: its date and the premium typed.
        order_.filledDate = order_.orderDate;
        order_.SetAssociation(rules::AssocManualFill, true);
        // For a filled order dateValue_ is the shown fill date, so the user's fill keeps its day.
        order_.userDate = dateValue_;
        order_.userPrice = premium;
    } else {
        order_.orderDate = order_.filledDate = dateValue_;
        order_.SetPremium(premium);
        // Compared as numbers, not texts, so a "*" that came or went does not make the premium the
        // user's own: "6.5*" and "6.5" are equal.
        if (OptionOrderPlainNumber(premiumText) != OptionOrderPlainNumber(loadedPremium_)) {
            order_.SetAssociation(rules::AssocManualFill, true);
            order_.userDate = order_.orderDate;
            order_.userPrice = premium;
        }
    }
    if (contingent_->GetValue()) {
        const double price = chart_->ParsePrice(contingencyPrice_->GetValue().ToStdWstring());
        contingencyChanged_ = price != contingencyReference_;
        order_.contingencyFlag = aboveBelow_->GetSelection() == 0 ? 1 : 2;
        order_.contingencyPrice = price;
    } else {
        // Just the flag is cleared; contingencyPrice keeps its earlier number.
        order_.contingencyFlag = 0;
    }
}

}  // namespace orva::tradingui
