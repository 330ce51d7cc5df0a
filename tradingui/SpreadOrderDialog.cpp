/*
 * Lets the user place or edit a two-leg spread order and hands the result back as an entry. The
 * constructor settles which contract is leg 1 and leg 2, builds the controls, fills them from the
 * working copy entry_ and only then binds the events. The legs stay fixed while the dialog is
 * open, but an entry stores fills and contracts by buy and sell side, so each transfer maps
 * between the two by the Buy button's state. ReadControls and FillControls keep entry_ and the
 * texts in step when a fill is left, while Answer builds a separate, complete entry, which
 * TryAccept checks before closing.
 */
#include "tradingui/SpreadOrderDialog.h"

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

#include "marketdata/VSymbol.h"
#include "platform/Log.h"
#include "platform/Utf8.h"
#include "platform/Prompt.h"
#include "trading/ContractLookup.h"
#include "trading/OrderDialogRules.h"
#include "trading/OrderPriceRules.h"
#include "trading/PriceRounding.h"

namespace orva::tradingui {

using orva::marketdata::ContractKey;
using orva::trading::SpreadOrderEntry;

namespace {

/// The text's leading decimal number, 0 without one (prices typed in a
/// fractional notation are read up to the first character of no number).
double SpreadPlainNumber(const wxTextCtrl* field) {
    // Held in a variable because `end` points into its buffer. A text such as 101'16 gives 101;
    // one that starts with no number leaves `end` at the beginning and gives 0.
    const std::wstring text = field->GetValue().ToStdWstring();
    wchar_t* end = nullptr;
    const double value = std::wcstod(text.c_str(), &end);
    return end == text.c_str() ? 0.0 : value;
}

/// "Leg N: <contract description> (<key>)", or nothing when the contract is unknown.
std::optional<wxString> SpreadLegDescription(int n, const ContractKey& leg) {
    // An unknown month is logged with its reason and yields no text; the constructor then shows a
    // placeholder, so the dialog still opens.
    const auto month = orva::trading::FindFuturesMonth(leg.GetSymbolId(), leg.GetContractCode());
    if (!month) {
        platform::LogLine() << "Spread order: leg " << n << " " << leg.BuildTextA() << " is not in the database: "
                            << orva::trading::MissingContractReason(leg);
        return std::nullopt;
    }
    return wxString::Format("Leg %d: ", n) + wxString::FromUTF8(month->GetDescription(2)) + " (" +
           wxString(leg.GetText()) + ")";
}

/// The legs have one value per point (else only market-on-close orders, priced by the chart).
/// A leg the database lacks (named with the leg's description) sets no limit on the order kinds.
bool SpreadLegsSamePointValue(const ContractKey& leg1, const ContractKey& leg2) {
    const orva::marketdata::VSymbol* one = orva::trading::FindSymbolOfKey(leg1);
    const orva::marketdata::VSymbol* two = orva::trading::FindSymbolOfKey(leg2);
    return one == nullptr || two == nullptr || one->GetPointValue() == two->GetPointValue();
}

/// A price in the notation of the symbol of `key` (the spread or a leg);
/// "%.4f" when the symbol is not found.
std::wstring SpreadPriceText(const ContractKey& key, double price) {
    // SpreadPriceValue is the counterpart and must choose notation or plain number by the same
    // test, or a price shown and read back would change.
    if (const orva::marketdata::VSymbol* symbol = orva::trading::FindSymbolOfKey(key))
        return platform::Utf8ToWide(symbol->FormatPrice(price));
    platform::LogOnceLine() << "Spread order: " << key.BuildTextA() << " is not in the database, priced with four decimals";
    wchar_t text[64];
    // 4.5 becomes "4.5000", which SpreadPlainNumber reads back as 4.5.
    std::swprintf(text, 64, L"%.4f", price);
    return text;
}

/// A price typed in the notation of the symbol of `key` (dollars where it
/// shows them, in cents mode), at the single precision the account keeps;
/// the plain number when the symbol is not found.
double SpreadPriceValue(const ContractKey& key, const wxTextCtrl* field) {
    const orva::marketdata::VSymbol* symbol = orva::trading::FindSymbolOfKey(key);
    if (symbol == nullptr) {
        platform::LogOnceLine() << "Spread order: " << key.BuildTextA()
                                << " is not in the database, its typed price is read as a plain number";
        return SpreadPlainNumber(field);  // the price was shown with four decimals (SpreadPriceText)
    }
    const double typed = symbol->ParsePrice(platform::WideToUtf8(field->GetValue().ToStdWstring()));
    // Rounding through float makes the value equal to what the account holds: a typed 4.1 becomes
    // about 4.0999999, while 4.5 is exact and stays.
    return static_cast<double>(static_cast<float>(typed));
}

}  // namespace

// The request is copied into entry_, so the caller's entry is never changed; the result has to be
// fetched with Answer.
SpreadOrderDialog::SpreadOrderDialog(wxWindow* parent, const SpreadOrderEntry& request, bool helpShown)
    : wxDialog(parent, wxID_ANY, "Place Spread Order", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE,
               kWindowName),
      entry_(request) {
    // Leg 1 is the spread's first leg, whichever side the spread takes.
    leg1_ = request.buy ? request.buyLegContract : request.sellLegContract;
    // A request that sells A and buys B gives leg 1 = A and leg 2 = B, the same legs as one that
    // buys A and sells B.
    leg2_ = request.buy ? request.sellLegContract : request.buyLegContract;
    // The key of the spread itself, ratios included. The spread price is shown and read in this
    // key's notation, the fills in that of their own leg.
    spreadKey_ = ContractKey(request.firstRatio, leg1_.GetSymbolId(), leg1_.GetContractCode(), request.secondRatio,
                             leg2_.GetSymbolId(), leg2_.GetContractCode());
    // A filled or cancelled order can no longer change its terms. The fill fields are left out of
    // this lock, so a filled order's fills can still be corrected.
    const bool locked = request.filled || request.cancelled;

    auto* details = new wxStaticBoxSizer(wxVERTICAL, this, "Order Details");
    wxWindow* box = details->GetStaticBox();
    auto* head = new wxFlexGridSizer(3, wxSize(6, 2));
    head->AddGrowableCol(0);
    leg1Text_ = new wxStaticText(box, wxID_ANY, SpreadLegDescription(1, leg1_).value_or("Chart Text"));
    dateLabel_ = new wxStaticText(box, kDateLabelId, "Placed on:",
                                  wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT);
    date_ = new wxDatePickerCtrl(box, kDateId, ToDateTime(request.date));
    // The date is shown but cannot be changed here; it is still read back with the other controls.
    date_->Enable(false);
    leg2Text_ = new wxStaticText(box, wxID_ANY, SpreadLegDescription(2, leg2_).value_or("Chart Text"));
    head->Add(leg1Text_, 0, wxALIGN_CENTER_VERTICAL);
    head->Add(dateLabel_, 0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT);
    head->Add(date_);
    head->Add(leg2Text_, 0, wxALIGN_CENTER_VERTICAL);
    details->Add(head, 0, wxEXPAND | wxALL, 4);
    // SideButtons also sets buy_ and sell_, which the code below and FillControls rely on.
    details->Add(SideButtons(box, request.buy, buy_, sell_), 0, wxALL, 4);

    // The legs and the order, one row per leg; quantity, type, price and GTC span both.
    auto* grid = new wxFlexGridSizer(8, wxSize(6, 2));
    filledAt_ = new wxStaticText(box, kFilledAtId, "Filled At");
    // The grid has eight columns and takes its cells in the order they are added, so these eight
    // captions, the first one blank, must match the order of the controls in the rows below.
    for (wxWindow* caption : std::initializer_list<wxWindow*>{
             new wxStaticText(box, wxID_ANY, ""), new wxStaticText(box, wxID_ANY, "Symbol"),
             new wxStaticText(box, wxID_ANY, "Ratio"), new wxStaticText(box, wxID_ANY, "Qty"),
             new wxStaticText(box, wxID_ANY, "Type"), new wxStaticText(box, wxID_ANY, "Spread"),
             new wxStaticText(box, wxID_ANY, "GTC"), filledAt_})
        grid->Add(caption, 0, wxALIGN_CENTER_HORIZONTAL);
    const auto [label1, label2] = orva::trading::SpreadLegLabels(request.buy);
    leg1Label_ = new wxStaticText(box, kLeg1LabelId, wxString(label1));
    leg2Label_ = new wxStaticText(box, kLeg2LabelId, wxString(label2));
    const int symbolWidth = Dlu(this, 44, 13).x, ratioWidth = Dlu(this, 25, 13).x;
    auto* symbol1 = new wxTextCtrl(box, kLeg1SymbolId, wxString(leg1_.GetText()).Upper(), wxDefaultPosition,
                                   wxSize(symbolWidth, -1), wxTE_READONLY);
    auto* symbol2 = new wxTextCtrl(box, kLeg2SymbolId, wxString(leg2_.GetText()).Upper(), wxDefaultPosition,
                                   wxSize(symbolWidth, -1), wxTE_READONLY);
    auto* ratio1 = new wxTextCtrl(box, kLeg1RatioId, wxString::Format("%d", static_cast<int>(request.firstRatio)),
                                  wxDefaultPosition, wxSize(ratioWidth, -1), wxTE_READONLY);
    auto* ratio2 = new wxTextCtrl(box, kLeg2RatioId, wxString::Format("%d", static_cast<int>(request.secondRatio)),
                                  wxDefaultPosition, wxSize(ratioWidth, -1), wxTE_READONLY);
    auto* quantityBox = new wxBoxSizer(wxHORIZONTAL);
    quantity_ = new wxTextCtrl(box, kQuantityId, wxString::Format("%d", static_cast<int>(request.quantity)),
                               wxDefaultPosition, wxSize(Dlu(this, 20, 13).x, -1));
    spin_ = new wxSpinButton(box, kSpinId, wxDefaultPosition, wxSize(-1, quantity_->GetBestSize().y), wxSP_VERTICAL);
    spin_->SetRange(1, 100);
    // The spinner must start inside its range of 1 to 100, but the field shows the request's
    // quantity unchanged: for 250 the field reads 250 and the spinner stands at 100.
    spin_->SetValue(std::clamp<int>(request.quantity, 1, 100));
    quantityBox->Add(quantity_, 0, wxALIGN_CENTER_VERTICAL);
    quantityBox->Add(spin_, 0, wxALIGN_CENTER_VERTICAL);
    type_ = new wxChoice(box, kTypeId, wxDefaultPosition, wxSize(Dlu(this, 57, 13).x, -1));
    // The position in this list is the order type stored in the entry, so the order of the names
    // must not change.
    for (const char* name : orva::trading::kSpreadOrderTypeList) type_->Append(name);
    // A type outside the list selects nothing instead of indexing past its end; Answer then
    // returns wxNOT_FOUND as the type unless the user picks one.
    const bool known = request.orderType >= 0 && request.orderType < static_cast<int>(type_->GetCount());
    type_->SetSelection(known ? request.orderType : wxNOT_FOUND);
    // Left empty here, as are the fills and the commission; FillControls writes them once all the
    // controls exist.
    price_ = new wxTextCtrl(box, kPriceId, wxEmptyString, wxDefaultPosition, wxSize(Dlu(this, 42, 13).x, -1));
    gtc_ = new wxCheckBox(box, kGtcId, wxEmptyString);
    gtc_->SetValue(request.gtc);
    leg1Fill_ = new wxTextCtrl(box, kLeg1FillId, wxEmptyString, wxDefaultPosition, wxSize(Dlu(this, 40, 13).x, -1));
    leg2Fill_ = new wxTextCtrl(box, kLeg2FillId, wxEmptyString, wxDefaultPosition, wxSize(Dlu(this, 40, 13).x, -1));
    grid->Add(leg1Label_, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(symbol1);
    grid->Add(ratio1);
    grid->Add(quantityBox, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(type_, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(price_, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(gtc_, 0, wxALIGN_CENTER);
    grid->Add(leg1Fill_);
    grid->Add(leg2Label_, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(symbol2);
    grid->Add(ratio2);
    // Keeps the second row at eight cells: label, symbol and ratio, four blanks under the controls
    // that serve both legs, then the fill.
    for (int i = 0; i < 4; ++i) grid->AddSpacer(0);
    grid->Add(leg2Fill_);
    details->Add(grid, 0, wxALL, 4);

    auto* fee = new wxBoxSizer(wxHORIZONTAL);
    fee->Add(new wxStaticText(this, wxID_ANY, "Commission/Side:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    // Its parent is the dialog and not the static box, because this row stands outside the box.
    commission_ = new wxTextCtrl(this, kCommissionId, wxEmptyString, wxDefaultPosition, wxSize(Dlu(this, 35, 13).x, -1));
    fee->Add(commission_, 0, wxALIGN_CENTER_VERTICAL);

    help_ = std::make_unique<OrderTypesHelpPane>(*this, orva::trading::SpreadOrderTypeHelp(),
                                                 orva::trading::kSpreadHelpFirstShown, wxSize(335, 93),
                                                 orva::trading::kOrderTypesHelpPage);
    StackHelpedOrderDialog(*this, details, fee, *help_);

    // What the order's state lets the user change.
    type_->Enable(!locked);
    price_->Enable(!locked);
    gtc_->Enable(!locked);
    // Fills are shown only when an order already filled is being edited; a new order has none to
    // correct.
    const bool showFills = request.filled && request.editing;
    for (wxWindow* w : std::initializer_list<wxWindow*>{filledAt_, leg1Fill_, leg2Fill_}) w->Show(showFills);
    // Legs of different values per point trade only at the close, at the chart's price.
    if (!SpreadLegsSamePointValue(leg1_, leg2_)) {
        // This has to follow the enabling above, which would otherwise switch the type and price
        // back on. The entry and the list are set together so that they agree on type 1.
        entry_.orderType = 1;
        type_->SetSelection(1);
        type_->Enable(false);
        price_->Enable(false);
    }
    for (wxWindow* w : std::initializer_list<wxWindow*>{buy_, sell_, commission_, quantity_, spin_}) w->Enable(!locked);
    if (request.editing) SetTitle("Edit Spreads Order");
    // Needs the side already chosen, since it decides which fill belongs to which leg.
    FillControls();

    buy_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnSideChanged(); });
    sell_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnSideChanged(); });
    // Leaving either fill field recalculates the spread price. The event is skipped because the
    // native control needs to handle the loss of focus too.
    for (wxTextCtrl* fill : {leg1Fill_, leg2Fill_})
        fill->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
            OnFillLeft();
            e.Skip();
        });
    spin_->Bind(wxEVT_SPIN, [this](wxSpinEvent& e) { quantity_->SetValue(wxString::Format("%d", e.GetPosition())); });
    // The event is not skipped, so the toolkit's own OK handling does not close the dialog;
    // closing is left to TryAccept, and a refused order stays on screen.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { TryAccept(); }, wxID_OK);
    help_->SetShown(helpShown);
    help_->ToggleButton()->SetFocus();
}

SpreadOrderDialog::~SpreadOrderDialog() = default;

// ChangeValue sets the texts without sending text events. Prices are formatted anew, so what the
// user typed is replaced by the notation of the spread or leg.
void SpreadOrderDialog::FillControls() {
    date_->SetValue(ToDateTime(entry_.date));
    commission_->ChangeValue(wxString(orva::trading::FeeText(entry_.commission)));
    price_->ChangeValue(wxString(SpreadPriceText(spreadKey_, entry_.spreadPrice)));
    const bool buy = buy_->GetValue();
    // Leg 1 shows the buy fill when Buy is chosen and the sell fill when Sell is; leg 2 shows the
    // other one.
    leg1Fill_->ChangeValue(wxString(SpreadPriceText(leg1_, buy ? entry_.buyLegFill : entry_.sellLegFill)));
    leg2Fill_->ChangeValue(wxString(SpreadPriceText(leg2_, buy ? entry_.sellLegFill : entry_.buyLegFill)));
}

// Takes over just the fields that FillControls writes. Side, quantity, type and GTC are left as
// they were in entry_ and are picked up by Answer.
void SpreadOrderDialog::ReadControls() {
    const bool buy = buy_->GetValue();
    const double fill1 = SpreadPriceValue(leg1_, leg1Fill_), fill2 = SpreadPriceValue(leg2_, leg2Fill_);
    // The reverse of the mapping in FillControls; the two must change together, or a read followed
    // by a fill would swap the legs' prices.
    entry_.buyLegFill = buy ? fill1 : fill2;
    entry_.sellLegFill = buy ? fill2 : fill1;
    entry_.spreadPrice = static_cast<float>(SpreadPriceValue(spreadKey_, price_));
    entry_.commission = orva::trading::ParseFeeText(commission_->GetValue().ToStdWstring());
    entry_.date = FromDateTime(date_->GetValue());
}

// Reading comes first so that texts just typed are in entry_ before FillControls overwrites the
// controls.
void SpreadOrderDialog::OnFillLeft() {
    ReadControls();
    // Bought at 450.25 and sold at 445.00 gives 5.25; with the sides exchanged the same prices
    // give -5.25. A spread price typed before is replaced.
    entry_.spreadPrice = entry_.buyLegFill - entry_.sellLegFill;
    FillControls();
}

// The fill texts belong to the legs, not to the sides. After a change to Sell, the next read
// stores leg 1's text as the sell fill, where it was the buy fill before.
void SpreadOrderDialog::OnSideChanged() {
    const auto [label1, label2] = orva::trading::SpreadLegLabels(buy_->GetValue());
    leg1Label_->SetLabel(wxString(label1));
    leg2Label_->SetLabel(wxString(label2));
}

// Starts from entry_, so fields without a control, such as the ratios and the placement close,
// pass through. It reads the controls and must be called while the dialog exists; it changes
// neither.
SpreadOrderEntry SpreadOrderDialog::Answer() const {
    SpreadOrderEntry entry = entry_;
    const bool buy = buy_->GetValue();
    const double fill1 = SpreadPriceValue(leg1_, leg1Fill_), fill2 = SpreadPriceValue(leg2_, leg2Fill_);
    entry.buy = buy;
    entry.buyLegFill = buy ? fill1 : fill2;
    entry.sellLegFill = buy ? fill2 : fill1;
    // Undoes the constructor's choice of legs for the side chosen now: a request to buy A and sell
    // B, switched to Sell, comes back as buy B and sell A.
    entry.buyLegContract = buy ? leg1_ : leg2_;
    entry.sellLegContract = buy ? leg2_ : leg1_;
    entry.spreadPrice = static_cast<float>(SpreadPriceValue(spreadKey_, price_));
    entry.commission = orva::trading::ParseFeeText(commission_->GetValue().ToStdWstring());
    entry.quantity = orva::trading::ParseQuantityText(quantity_->GetValue().ToStdWstring());
    entry.orderType = type_->GetSelection();
    entry.gtc = gtc_->GetValue();
    entry.date = FromDateTime(date_->GetValue());
    return entry;
}

bool SpreadOrderDialog::TryAccept() {
    ReadControls();
    const SpreadOrderEntry entry = Answer();
    std::vector<orva::trading::DialogMessage> refusals;
    // The price can be judged only when the entry carries the placement date's close. Without one
    // just the quantity counts: 3 passes with no further check, while 0 asks for the refusals with
    // type 1 and zero prices, so the typed price plays no part.
    if (entry.placementClose)
        refusals = orva::trading::SpreadOrderOkRefusals(entry.orderType, entry.buy, static_cast<float>(entry.spreadPrice),
                                                        *entry.placementClose, entry.quantity);
    else if (entry.quantity < 1)
        refusals = orva::trading::SpreadOrderOkRefusals(1, entry.buy, 0.0f, 0.0, entry.quantity);
    // Warnings are shown one after the other before returning, so the user learns of all the
    // problems in one attempt.
    for (const auto& refusal : refusals) ShowWarning(refusal);
    if (!refusals.empty()) return false;
    // EndModal is valid only for a dialog shown modally; when it is not, acceptance is reported by
    // the return value alone and the window stays open.
    if (IsModal()) EndModal(wxID_OK);
    return true;
}

}  // namespace orva::tradingui
