/*
 * Shows the form for placing or editing a cash or forward transaction of a physical commodity and
 * turns it back into an order entry. The constructor fills the controls from the request, and
 * choosing a hedge resets the side, the remaining amount and the quantity to suit it. OK runs
 * TryAccept, which reads the controls through Answer, checks the entry and then compares it with
 * the hedge in the active document's account. A failed check leaves the dialog open. The symbol
 * found at construction decides both how the price is shown and how it is read back, so the two
 * have to stay in step.
 */
#include "tradingui/PhysicalOrderDialog.h"
#include "chartview/HelpAddress.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "chartview/ChartViewController.h"
#include "chartview/wx/OpenUrl.h"
#include "document/ActiveDocument.h"
#include "document/COrvaDoc.h"
#include "platform/Log.h"
#include "platform/Prompt.h"
#include "panel/wx/DateField.h"
#include "platform/Utf8.h"
#include "trading/OrderPriceRules.h"
#include "trading/OrvaAccount.h"
#include "trading/PhysicalOffset.h"
#include "trading/PriceRounding.h"
#include "tradingui/DialogFields.h"

namespace orva::tradingui {

// Mode 0 is a new transaction, 1 a placed one and any other value a filled one; the mode sets the
// title, the date's label and whether the hedge can be changed.
PhysicalOrderDialog::PhysicalOrderDialog(wxWindow* parent, const orva::trading::PhysicalOrderEntry& request)
    : wxDialog(parent, wxID_ANY,
               request.mode == 0 ? "Place Physical Commodity Cash/Forward Contract Transaction"
                                 : "Edit Physical Commodity Cash/Forward Contract Transaction"),
      request_(request),
      texts_(orva::trading::PhysicalContractTextsOf(request.contract)) {
    // The contract's symbol shows and reads the price, in the unit its chart
    // shows (dollars for a grain in cents mode); without it the stored number.
    wxString priceText = wxString::Format("%.4f", request.price);
    // A missing symbol is not an error: symbol_ is left unset, the price shows with four decimals,
    // 412.5 as 412.5000, and Answer reads it as a plain number.
    if (const orva::marketdata::VSymbol* symbol = orva::trading::FindSymbolOfKey(request.contract)) {
        priceText = wxString::FromUTF8(symbol->FormatPrice(request.price));
        symbol_ = symbol;
    } else {
        platform::LogLine() << "Physical order: the contract " << request.contract.BuildTextA()
                            << " is not in the database, its price is shown as stored: "
                            << orva::trading::MissingSymbolReason(request.contract);
    }
    auto* grid = new wxFlexGridSizer(2, wxSize(8, 6));
    auto label = [&](const char* text) {
        grid->Add(new wxStaticText(this, wxID_ANY, text), 0, wxALIGN_CENTER_VERTICAL);
    };
    label("Contract:");
    grid->Add(new wxStaticText(this, wxID_ANY,
                               wxString(texts_.chart.empty() ? request.contract.GetText() : texts_.chart)),
              0, wxALIGN_CENTER_VERTICAL);
    label("Hedge:");
    description_ = new wxChoice(this, wxID_ANY);
    for (const std::wstring& d : request.descriptions) description_->Append(wxString(d));
    // An edited transaction may name a hedge that is not in the offered list. It is appended
    // first, because SetStringSelection can select only an entry that exists.
    if (description_->FindString(wxString(request.description)) == wxNOT_FOUND && !request.description.empty())
        description_->Append(wxString(request.description));
    description_->SetStringSelection(wxString(request.description));
    // A placed transaction stays with its hedge.
    description_->Enable(request.mode == 0);
    grid->Add(description_, 0, wxEXPAND);
    label("Transaction:");
    // Sets buy_ and sell_, so it has to run before the handlers below are bound to the two
    // buttons.
    grid->Add(SideButtons(this, request.buy, buy_, sell_));
    label("Qty:");
    auto* quantityRow = new wxBoxSizer(wxHORIZONTAL);
    quantity_ = new wxTextCtrl(this, wxID_ANY, wxString::Format("%d", static_cast<int>(request.quantity)));
    quantityRow->Add(quantity_, 1, wxEXPAND | wxRIGHT, 6);
    quantityRow->Add(new wxStaticText(this, wxID_ANY, texts_.unit.empty() ? wxString("units") : wxString(texts_.unit)),
                     0, wxALIGN_CENTER_VERTICAL);
    grid->Add(quantityRow, 0, wxEXPAND);
    grid->AddSpacer(0);
    remaining_ = new wxStaticText(this, wxID_ANY,
                                  wxString(orva::trading::PhysicalRemainingText(request.remaining, texts_.unit)));
    remaining_->SetFont(remaining_->GetFont().Italic());
    grid->Add(remaining_);
    label("Price:");
    auto* priceRow = new wxBoxSizer(wxHORIZONTAL);
    priceType_ = new wxChoice(this, wxID_ANY);
    // The order of the two entries matters: Answer returns the index as the price type, 0 for the
    // cash price and 1 for a custom one, and the price field is enabled for index 1.
    priceType_->Append("Cash Price");
    priceType_->Append("Custom Price");
    priceType_->SetSelection(1);  // every opening starts from a custom price
    price_ = new wxTextCtrl(this, wxID_ANY, priceText);
    priceRow->Add(priceType_, 0, wxRIGHT, 6);
    priceRow->Add(price_, 1, wxEXPAND);
    grid->Add(priceRow, 0, wxEXPAND);
    label(request.mode == 0 ? "Placement date:" : request.mode == 1 ? "Placed on:" : "Filled on:");
    date_ = new wxDatePickerCtrl(this, wxID_ANY, ToDateTime(request.date));
    date_->Enable(false);  // the transaction's date is the caller's
    grid->Add(date_, 0, wxEXPAND);
    label("Delivery date:");
    deliveryDate_ = new wxDatePickerCtrl(this, wxID_ANY, ToDateTime(request.deliveryDate));
    panel::TakeDigitDates(*deliveryDate_);
    grid->Add(deliveryDate_, 0, wxEXPAND);
    // The label function takes the selling side as true, hence the negated buy flag.
    deliveryLabel_ = new wxStaticText(this, wxID_ANY, wxString(orva::trading::PhysicalDeliveryLabel(!request.buy)));
    grid->Add(deliveryLabel_, 0, wxALIGN_CENTER_VERTICAL);
    deliverToFrom_ = new wxTextCtrl(this, wxID_ANY, wxString(request.deliverToFrom));
    grid->Add(deliverToFrom_, 0, wxEXPAND);
    // Where such a commodity is usually delivered, as a hint under the place.
    grid->AddSpacer(0);
    deliveryPlace_ = new wxStaticText(this, wxID_ANY, wxString(orva::trading::PhysicalDeliveryPlaceText(texts_.chart)));
    deliveryPlace_->SetFont(deliveryPlace_->GetFont().Italic());
    grid->Add(deliveryPlace_);
    // The cash price is the account's: only a custom price is typed.
    price_->Enable(priceType_->GetSelection() == 1);
    priceType_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { price_->Enable(priceType_->GetSelection() == 1); });
    // The delivery label follows the side.
    for (wxRadioButton* side : {buy_, sell_})
        side->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
            // Bound to both buttons because wxWidgets sends this event from the button that
            // becomes selected. Reading sell_ gives the right side in either case.
            deliveryLabel_->SetLabel(wxString(orva::trading::PhysicalDeliveryLabel(sell_->GetValue())));
        });
    description_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnHedgeChosen(); });
    // "Help" on the left of OK and Cancel: the transaction's page on the help site.
    auto* help = new wxButton(this, kHelpId, "Help");
    help->Bind(wxEVT_BUTTON, [](wxCommandEvent&) { orva::chartview::OpenUrl(HelpAddress()); });
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 0, wxALL, 10);
    top->Add(OrderDialogButtons(*this, help), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);
    // The event is not skipped, so wxDialog's own OK handling, which would close the dialog at
    // once, does not run and TryAccept decides.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { TryAccept(); }, wxID_OK);
}

std::string PhysicalOrderDialog::HelpAddress() {
    return orva::chartview::HelpPageAddress("node/2067");
}

// Reached only for a new transaction, since the choice is disabled in the other modes. Without an
// active document there is no account to ask, and the fields stay as they are.
void PhysicalOrderDialog::OnHedgeChosen() {
    document::COrvaDoc* doc = document::GetActiveChartDoc();
    if (!doc) return;
    // The side that offsets the chosen position, what it has left, and no units yet.
    const orva::trading::PhysicalHedgeChoice choice = orva::trading::PhysicalHedgeChosen(
        doc->GetAccount(), request_.contract, description_->GetStringSelection().ToStdWstring());
    if (choice.found) {
        // Both buttons are set from the one flag: a choice with sell true turns Buy off and Sell
        // on. When no position is found the side stays as the user left it, while the remaining
        // amount and quantity are still reset.
        buy_->SetValue(!choice.sell);
        sell_->SetValue(choice.sell);
    }
    // Setting a radio button from code sends no event, so the label has to be updated here as
    // well.
    deliveryLabel_->SetLabel(wxString(orva::trading::PhysicalDeliveryLabel(sell_->GetValue())));
    remaining_->SetLabel(wxString(orva::trading::PhysicalRemainingText(choice.remaining, texts_.unit)));
    // ChangeValue sets the text without sending a text event, unlike SetValue.
    quantity_->ChangeValue("0");
    // The new texts can be wider or narrower than the old ones, so the sizers have to place the
    // controls again.
    Layout();
}

// Reads the controls without checking or changing anything; TryAccept does the checking.
orva::trading::PhysicalOrderEntry PhysicalOrderDialog::Answer() const {
    // Starting from the request carries along what the form does not edit, such as the contract
    // and the mode.
    orva::trading::PhysicalOrderEntry entry = request_;
    entry.description = description_->GetStringSelection().ToStdWstring();
    entry.buy = buy_->GetValue();
    entry.quantity = orva::trading::ParseQuantityText(quantity_->GetValue().ToStdWstring());
    entry.priceType = priceType_->GetSelection();
    if (symbol_ != nullptr) {
        // Must mirror FormatPrice in the constructor: a price shown in the symbol's unit has to be
        // parsed in that unit. Going through float changes the stored double slightly, so 0.1
        // becomes about 0.1000000015; compare such prices at single precision.
        const double typed = symbol_->ParsePrice(platform::WideToUtf8(price_->GetValue().ToStdWstring()));
        // On the tick grid, and at single precision as the account keeps its prices.
        entry.price = static_cast<double>(static_cast<float>(symbol_->RoundToTick(typed)));
    } else {
        // Without a symbol there is no tick to round to, so the number is taken as typed.
        entry.price = NumberIn(price_);
    }
    entry.date = FromDateTime(date_->GetValue());
    entry.deliveryDate = FromDateTime(deliveryDate_->GetValue());
    entry.deliverToFrom = deliverToFrom_->GetValue().ToStdWstring();
    return entry;
}

// Returns true only when the dialog accepts the entry. The entry's own problems are reported
// first, so the hedge check sees an entry that has passed them.
bool PhysicalOrderDialog::TryAccept() {
    const orva::trading::PhysicalOrderEntry entry = Answer();
    if (const auto problem = orva::trading::PhysicalOrderEntryProblem(entry)) {
        ShowWarning(*problem);
        return false;
    }
    // The transaction may not offset more of its hedge than the hedge holds.
    if (document::COrvaDoc* doc = document::GetActiveChartDoc()) {
        // Carries the new values beside those the dialog opened with. A sale of 5000 edited to
        // 8000 goes in as quantity 8000 with opening quantity 5000, both with the sell flag true.
        orva::trading::PhysicalOffsetEntry offset;
        offset.contract = entry.contract;
        offset.description = entry.description;
        offset.mode = request_.mode;
        offset.quantity = entry.quantity;
        offset.sell = !entry.buy;
        offset.openingDescription = request_.description;
        offset.openingQuantity = request_.quantity;
        offset.openingSell = !request_.buy;
        if (const auto over = orva::trading::CheckPhysicalOffset(doc->GetAccount(), offset)) {
            const int answer = platform::ShowMessageBox(orva::trading::PhysicalOverOffsetText(*over), L"Invalid Quantity",
                                                        platform::kMbYesNo | platform::kMbIconWarning,
                                                        platform::PromptOwner::MainWindow);
            // Yes opens the setup for this contract and hedge, where the position can be changed.
            // Either answer returns false, so the user has to press OK again and the entry is
            // checked anew.
            if (answer == platform::kIdYes)
                if (orva::trading::AccountDialogs* dialogs = orva::trading::GetAccountDialogs())
                    dialogs->PhysicalCommoditySetup(entry.contract, entry.description);
            return false;
        }
    }
    // Both checks have passed, or there was no active document for the second, so no problem is
    // passed on.
    return AcceptUnlessProblem(*this, std::nullopt);
}

}  // namespace orva::tradingui
