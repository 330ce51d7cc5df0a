/*
 * Lets the user place or edit a futures order and turns the fields into a FuturesOrderEntry. The
 * constructor copies the request into entry_, and handlers then keep its price, order type and
 * trailing stop values up to date, with the commission in commissionValue_. Answer combines that
 * state with the controls it reads directly. OK runs TryAccept, which rounds the price, stores the
 * commission and quantity as settings, and closes only if the order isn't refused. Which fields
 * are open depends on look_, derived once from the request's mode and cancelled flag.
 */
#include "tradingui/FuturesOrderDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "marketdata/VSymbol.h"
#include "platform/Log.h"
#include "platform/Utf8.h"
#include "settings/ProgSettings.h"
#include "settings/SettingIds.h"
#include "trading/ContractLookup.h"
#include "trading/OrderPriceRules.h"
#include "trading/PriceRounding.h"

namespace orva::tradingui {

using orva::trading::FuturesOrderEntry;

namespace {

/// The trail mode list's position for a mode: the mode's own item ("Dollars" for none).
int FuturesTrailModePosition(std::int32_t mode) { return mode >= 1 && mode <= 5 ? mode - 1 : 0; }

}  // namespace

FuturesOrderDialog::FuturesOrderDialog(wxWindow* parent, const FuturesOrderEntry& request, bool helpShown)
    : wxDialog(parent, wxID_ANY, "Place Futures Order", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE, kWindowName),
      entry_(request),
      look_(orva::trading::FuturesOrderLookOf(request.mode, request.cancelled)) {
    // The base class is constructed before look_, so the title that suits the order can be set
    // only here.
    SetTitle(wxString(look_.title));
    // The contract's symbol formats, reads and rounds the price; without it
    // the price and the chart text stay empty.
    wxString chartText = "Chart Text", priceText;
    // A key without a symbol skips the month lookup, and the log line below then gives the missing
    // symbol as the reason.
    const orva::marketdata::VSymbol* symbol = orva::trading::FindSymbolOfKey(request.contract);
    const orva::marketdata::FuturesDataHandle month =
        symbol != nullptr
            ? orva::trading::FindFuturesMonth(request.contract.GetSymbolId(), request.contract.GetContractCode())
            : nullptr;
    // contractSymbol_ is set only when both symbol and month are found. Reading, reformatting and
    // rounding the price all test it for null first.
    if (month) {
        contractSymbol_ = symbol;
        priceText = wxString::FromUTF8(symbol->FormatPrice(request.price));
        chartText = wxString::FromUTF8(month->GetDescription(2)) + " (" + wxString(request.contract.GetText()) + ")";
    } else {
        platform::LogLine() << "Futures order: the contract " << request.contract.BuildTextA()
                            << " is not in the database, the price stays empty: "
                            << (symbol == nullptr ? std::string_view(orva::trading::MissingSymbolReason(request.contract))
                                                  : orva::trading::MissingContractReason(request.contract));
        contractSymbol_ = nullptr;
    }
    // Starts at 0 for the case that no value is read. The setting is a float both here and in
    // TryAccept, and the two must agree in type and size.
    float storedFee = 0.0f;
    settings::GetProgVal(settings::setting::BROKERAGE_FEE, &storedFee, sizeof storedFee);
    commissionValue_ = storedFee;

    // Order Details: the contract and date, the order row, the trailing stop.
    auto* details = new wxStaticBoxSizer(wxVERTICAL, this, "Order Details");
    wxWindow* box = details->GetStaticBox();
    auto* head = new wxBoxSizer(wxHORIZONTAL);
    chartText_ = new wxStaticText(box, kChartTextId, chartText);
    dateLabel_ = new wxStaticText(box, kDateLabelId, wxString(look_.dateLabel), wxDefaultPosition, wxDefaultSize,
                                  wxALIGN_RIGHT);
    date_ = new wxDatePickerCtrl(box, kDateId, ToDateTime(request.date));
    date_->Enable(false);  // the placement date is the clicked bar's
    head->Add(chartText_, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    head->Add(dateLabel_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    head->Add(date_, 0, wxALIGN_CENTER_VERTICAL);
    details->Add(head, 0, wxEXPAND | wxALL, 4);

    // Six columns: the captions form the first row, with a blank one over the side buttons, and
    // the six cells must be added in the same order.
    auto* row = new wxFlexGridSizer(6, wxSize(6, 2));
    for (const char* caption : {"", "Qty", "Symbol", "Type", "Price", "GTC"})
        row->Add(new wxStaticText(box, wxID_ANY, caption), 0, wxALIGN_CENTER_HORIZONTAL | wxALIGN_BOTTOM);
    row->Add(SideButtons(box, request.buy, buy_, sell_, true), 0, wxALIGN_CENTER_VERTICAL);
    auto* quantityBox = new wxBoxSizer(wxHORIZONTAL);
    quantity_ = new wxTextCtrl(box, kQuantityId, wxString::Format("%d", static_cast<int>(request.quantity)),
                               wxDefaultPosition, wxSize(Dlu(this, 30, 13).x, -1));
    spin_ = new wxSpinButton(box, kSpinId, wxDefaultPosition, wxSize(-1, quantity_->GetBestSize().y), wxSP_VERTICAL);
    spin_->SetRange(1, 100);
    // Only the arrows are clamped, not the text: a request for 250 shows "250" with the arrows at
    // 100, and one for 0 shows "0" with the arrows at 1.
    spin_->SetValue(std::clamp<int>(request.quantity, 1, 100));
    quantityBox->Add(quantity_, 0, wxALIGN_CENTER_VERTICAL);
    quantityBox->Add(spin_, 0, wxALIGN_CENTER_VERTICAL);
    row->Add(quantityBox, 0, wxALIGN_CENTER_VERTICAL);
    symbol_ = new wxTextCtrl(box, kSymbolId, wxString(request.contract.GetText()).Upper(), wxDefaultPosition,
                             wxSize(Dlu(this, 98, 13).x, -1), wxTE_READONLY);
    row->Add(symbol_, 0, wxALIGN_CENTER_VERTICAL);
    type_ = new wxChoice(box, kTypeId, wxDefaultPosition, wxSize(Dlu(this, 98, 13).x, -1));
    for (const char* name : orva::trading::kFuturesOrderTypeList) type_->Append(name);
    // A type outside the list leaves nothing selected, and Answer then reports wxNOT_FOUND as the
    // order type.
    const bool known = request.orderType >= 0 && request.orderType < static_cast<int>(type_->GetCount());
    type_->SetSelection(known ? request.orderType : wxNOT_FOUND);
    row->Add(type_, 0, wxALIGN_CENTER_VERTICAL);
    price_ = new wxTextCtrl(box, kPriceId, priceText, wxDefaultPosition, wxSize(Dlu(this, 70, 13).x, -1));
    row->Add(price_, 0, wxALIGN_CENTER_VERTICAL);
    gtc_ = new wxCheckBox(box, kGtcId, wxEmptyString);
    gtc_->SetValue(request.gtc);
    row->Add(gtc_, 0, wxALIGN_CENTER);
    details->Add(row, 0, wxALL, 4);

    auto* trail = new wxBoxSizer(wxHORIZONTAL);
    trailing_ = new wxCheckBox(box, kTrailingId, "Trailing Stop");
    trailing_->SetValue(request.trailing);
    trailMode_ = new wxChoice(box, kTrailModeId, wxDefaultPosition, wxSize(Dlu(this, 87, 13).x, -1));
    for (const char* name : orva::trading::kTrailModeNames) trailMode_->Append(name);
    // Mode 3 selects position 2; a mode of 0 or 6 falls back to position 0 without changing
    // entry_.trailWhat.
    trailMode_->SetSelection(FuturesTrailModePosition(request.trailWhat));
    trailAmount_ = new wxTextCtrl(box, kTrailAmountId,
                                  wxString(orva::trading::TrailAmountText(request.trailWhat, request.trailAmount,
                                                                          request.trailParam)),
                                  wxDefaultPosition, wxSize(Dlu(this, 32, 13).x, -1));
    trail->Add(trailing_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    trail->Add(trailMode_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    trail->Add(trailAmount_, 0, wxALIGN_CENTER_VERTICAL);
    details->Add(trail, 0, wxALL, 4);

    auto* fee = new wxBoxSizer(wxHORIZONTAL);
    fee->Add(new wxStaticText(this, wxID_ANY, "Commission/Side:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    commission_ = new wxTextCtrl(this, kCommissionId, wxString(orva::trading::FeeText(commissionValue_)),
                                 wxDefaultPosition, wxSize(Dlu(this, 49, 13).x, -1));
    fee->Add(commission_, 0, wxALIGN_CENTER_VERTICAL);

    help_ = std::make_unique<OrderTypesHelpPane>(*this, orva::trading::FuturesOrderTypeHelp(), 0, wxSize(371, 78),
                                                 orva::trading::kOrderTypesHelpPage);
    // Gives the dialog its sizer, which SetShown at the end of the constructor needs in order to
    // show or hide the pane.
    StackHelpedOrderDialog(*this, details, fee, *help_);

    // What a filled, cancelled or exercise order lets the user change.
    for (wxWindow* w : std::initializer_list<wxWindow*>{gtc_, buy_, sell_, type_, quantity_, spin_, commission_})
        w->Enable(look_.orderFieldsEnabled);
    // The price has a flag of its own, so it can be open while the other order fields are closed,
    // or the reverse.
    price_->Enable(look_.priceEnabled);
    ApplyTrailEnables();

    // The handlers.
    price_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { ReadPriceText(); });
    // Leaving the field rewrites the price in the symbol's format. Skip passes the event on, since
    // the native control needs it for its own focus handling.
    price_->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        ReformatPrice();
        e.Skip();
    });
    commission_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        // Parsed at each edit because Answer takes commissionValue_ and doesn't read this field
        // again.
        commissionValue_ = orva::trading::ParseFeeText(commission_->GetValue().ToStdWstring());
    });
    type_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        entry_.orderType = type_->GetSelection();
        ApplyTrailEnables();
    });
    trailing_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        entry_.trailing = trailing_->GetValue();
        // The list shows its first item even when the request has no trail mode. Ticking the box
        // therefore adopts what is shown: with trailWhat at 0 and position 0 selected, it becomes
        // mode 1.
        if (entry_.trailing && trailMode_->GetSelection() != wxNOT_FOUND)
            entry_.trailWhat = trailMode_->GetSelection() + 1;
        ApplyTrailEnables();
    });
    trailMode_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        // Modes count from 1 and list positions from 0, so position 2 is mode 3. It must be stored
        // before ApplyTrailEnables, which reads entry_.trailWhat and not the list.
        entry_.trailWhat = trailMode_->GetSelection() + 1;
        ApplyTrailEnables();
    });
    trailAmount_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        const orva::trading::TrailAmount read =
            orva::trading::ParseTrailAmountText(trailAmount_->GetValue().ToStdWstring());
        // One text yields both values, and they are stored together so that the amount and its
        // parameter always come from the same edit.
        entry_.trailAmount = read.amount;
        entry_.trailParam = read.ticks;
    });
    // The range of 1 to 100 binds only the arrows; a typed quantity is judged by the check in
    // TryAccept.
    spin_->Bind(wxEVT_SPIN, [this](wxSpinEvent& e) { quantity_->SetValue(wxString::Format("%d", e.GetPosition())); });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { TryAccept(); }, wxID_OK);

    help_->SetShown(helpShown);
    // Typing goes to the first field the order lets the user change.
    if (look_.orderFieldsEnabled)
        quantity_->SetFocus();
    else if (look_.priceEnabled)
        price_->SetFocus();
    else if (wxWindow* ok = FindWindow(wxID_OK))
        ok->SetFocus();
}

FuturesOrderDialog::~FuturesOrderDialog() = default;

// Opens a trailing stop control only if the order's fields are open at all and the rules for the
// current type, box and mode allow it. It has to run again whenever one of those three changes,
// which is why the type, box and mode handlers all end with it.
void FuturesOrderDialog::ApplyTrailEnables() {
    const orva::trading::TrailEnables e =
        orva::trading::TrailEnablesOf(type_->GetSelection(), trailing_->GetValue(), entry_.trailWhat);
    const bool open = look_.orderFieldsEnabled;
    trailing_->Enable(open && e.box);
    trailMode_->Enable(open && e.mode);
    trailAmount_->Enable(open && e.amount);
}

void FuturesOrderDialog::ReadPriceText() {
    // Without the contract's symbol the text can't be interpreted, so entry_.price keeps the value
    // it had.
    if (contractSymbol_ == nullptr) return;
    const double parsed = contractSymbol_->ParsePrice(platform::WideToUtf8(price_->GetValue().ToStdWstring()));
    // Kept at single precision, as the account compares it with the closes.
    entry_.price = static_cast<double>(static_cast<float>(parsed));
}

void FuturesOrderDialog::ReformatPrice() {
    if (contractSymbol_ == nullptr) return;
    ReadPriceText();
    // ChangeValue sends no text event, so the rewrite doesn't set off another ReadPriceText.
    price_->ChangeValue(wxString::FromUTF8(contractSymbol_->FormatPrice(entry_.price)));
}

// Starts from entry_, which supplies the contract, price, trail mode and trail amounts as the
// handlers left them, then overwrites the rest from the controls. A new field needs one of these
// two routes, or the request's original value comes back.
FuturesOrderEntry FuturesOrderDialog::Answer() const {
    FuturesOrderEntry entry = entry_;
    entry.buy = buy_->GetValue();
    entry.quantity = orva::trading::ParseQuantityText(quantity_->GetValue().ToStdWstring());
    entry.orderType = type_->GetSelection();
    entry.gtc = gtc_->GetValue();
    entry.commission = commissionValue_;
    entry.trailing = trailing_->GetValue();
    entry.date = FromDateTime(date_->GetValue());
    return entry;
}

// Works in a fixed order: read the price, collect the entry, round, store the settings, then
// check. The check thus sees the rounded price.
bool FuturesOrderDialog::TryAccept() {
    // Reads the price even if it was never edited, so the order uses the price as displayed and
    // not the request's possibly finer value.
    ReadPriceText();
    FuturesOrderEntry entry = Answer();
    if (contractSymbol_ != nullptr) entry.price = contractSymbol_->RoundToTick(entry.price);
    // Written back so that an Answer after OK returns the rounded price. The field's text isn't
    // changed here.
    entry_.price = entry.price;
    // The commission and quantity are kept before any check.
    const float fee = static_cast<float>(entry.commission);
    // Stored even when the order is then refused, so the next dialog starts from this commission.
    settings::SetProgVal(settings::setting::BROKERAGE_FEE, &fee, sizeof fee);
    const std::int32_t quantity = entry.quantity;
    settings::SetProgVal(settings::setting::LAST_QTY, &quantity, sizeof quantity);
    if (auto refusal = orva::trading::FuturesOrderOkRefusal(entry.quantity, entry.price)) {
        ShowWarning(*refusal);
        return false;
    }
    // Outside a modal loop only the return value reports success, since EndModal may not be called
    // there.
    if (IsModal()) EndModal(wxID_OK);
    return true;
}

}  // namespace orva::tradingui
