/*
 * Asks whether discontinued contracts should be deleted and carries out the answer.
 * OfferToDeleteDiscontinued first weighs the database's contents against the stored setting, and
 * builds the dialog only if the question is due. OK leads to the removal and then the caller's
 * callback; any other result leaves the database alone and stores the state of the box.
 */
#include "tradingui/DiscontinuedContractsDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "marketdata/VSymbolDatabase.h"
#include "settings/ProgSettings.h"
#include "trading/OrderDialogRules.h"
#include "tradingui/DialogFields.h"

namespace orva::tradingui {

DiscontinuedContractsDialog::DiscontinuedContractsDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxString(orva::trading::kDiscontinuedCaption), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE, kWindowName) {
    const int width = Dlu(this, 239, 0).x;
    auto* top = new wxBoxSizer(wxVERTICAL);
    for (const wchar_t* text : {orva::trading::kDiscontinuedExplanation, orva::trading::kDiscontinuedQuestion}) {
        auto* line = new wxStaticText(this, wxID_ANY, wxString(text));
        // Wrapped before the sizer is fitted, so the dialog's height allows for the extra lines.
        line->Wrap(width);
        top->Add(line, 0, wxLEFT | wxRIGHT | wxTOP, 10);
    }
    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    dontAsk_ = new wxCheckBox(this, kDontAskId, "Don't Ask Again");
    bottom->Add(dontAsk_, 0, wxALIGN_CENTER_VERTICAL);
    bottom->AddStretchSpacer();
    auto* ok = new wxButton(this, wxID_OK, "OK", wxDefaultPosition, ButtonSize(this, 50));
    ok->SetDefault();
    bottom->Add(ok, 0, wxRIGHT, 4);
    bottom->Add(new wxButton(this, wxID_CANCEL, "Cancel", wxDefaultPosition, ButtonSize(this, 50)));
    top->Add(bottom, 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(top);
}

int DiscontinuedContractsDialog::DontAskAgain() const { return dontAsk_->GetValue() ? 1 : 0; }

bool OfferToDeleteDiscontinued(wxWindow* parent, orva::marketdata::VSymbolDatabase& database,
                               const std::function<void()>& afterDelete,
                               const std::function<int(DiscontinuedContractsDialog&)>& run) {
    if (!orva::trading::ShouldAskToDeleteDiscontinued(
            database.HasDiscontinuedSymbols(), settings::GetProgInt(settings::setting::SHOW_DELETE_CLOSED_SESSIONS)))
        return false;
    DiscontinuedContractsDialog dialog(parent);
    // Without a run function the dialog is shown modally; either way the result is compared with
    // wxID_OK.
    const int result = run ? run(dialog) : dialog.ShowModal();
    if (result == wxID_OK) {
        database.RemoveDiscontinuedSymbols();
        // Called after the removal, so views that reload here no longer find the contracts.
        if (afterDelete) afterDelete();
    } else {
        // SetProgVal takes an address and a size, hence the local 32-bit copy. An unticked box
        // stores 0, which lets the question come back.
        const std::int32_t dontAsk = dialog.DontAskAgain();
        settings::SetProgVal(settings::setting::SHOW_DELETE_CLOSED_SESSIONS, &dontAsk, sizeof dontAsk);
    }
    return true;
}

}  // namespace orva::tradingui
