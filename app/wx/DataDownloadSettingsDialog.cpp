/*
 * Builds the settings window on the stack, runs it modally and stores the choices from inside its
 * button handler. The controls start from the stored address and key keeping. On OK the handler
 * trims the typed address and hands it with the key choice to ApplyDataServiceSettings, whose
 * returned text decides what happens next: an error keeps the window open, an empty text lets the
 * download method be written and the dialog end. Cancel goes on to wxWidgets' own handling and
 * stores nothing.
 */
#include "app/wx/DataDownloadSettingsDialog.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdint>

#include "dataservice/ServiceConnection.h"
#include "platform/Prompt.h"
#include "platform/Utf8.h"
#include "settings/ProgSettings.h"

namespace orva::app {

namespace ds = orva::dataservice;

bool RunDataDownloadSettings(wxWindow* parent) {
    wxDialog dialog(parent, wxID_ANY, "Data Download Settings");
    const int gap = dialog.ConvertDialogToPixels(wxSize(7, 7)).x;
    auto* sizer = new wxBoxSizer(wxVERTICAL);

    sizer->Add(new wxStaticText(&dialog, wxID_ANY, "Download method:"), 0, wxLEFT | wxRIGHT | wxTOP, gap);
    // The program reaches its data service through the service's web requests only.
    auto* method = new wxChoice(&dialog, wxID_ANY);
    method->Append("HTTP (the data service's web address)");
    // A wxChoice starts with nothing selected, so the single entry is selected here. The handler
    // never reads this control back.
    method->SetSelection(0);
    sizer->Add(method, 0, wxEXPAND | wxALL, gap);

    sizer->Add(new wxStaticText(&dialog, wxID_ANY, "Address of the data service (https, or http on this computer):"),
               0, wxLEFT | wxRIGHT, gap);
    auto* address = new wxTextCtrl(&dialog, wxID_ANY, wxString::FromUTF8(ds::StoredDataServiceAddress()),
                                   wxDefaultPosition, dialog.ConvertDialogToPixels(wxSize(220, -1)));
    address->SetName("Address of the data service");
    sizer->Add(address, 0, wxEXPAND | wxALL, gap);
    // The field above shows the stored address even when this run uses another one. This extra
    // line tells the user so and is left out when the run's address is empty.
    if (const std::string forRun = ds::RunDataServiceAddress(); !forRun.empty())
        sizer->Add(new wxStaticText(&dialog, wxID_ANY,
                                    "This run uses " + wxString::FromUTF8(forRun) + " (ORVA_DATA_SERVICE_ADDRESS)."),
                   0, wxLEFT | wxRIGHT | wxBOTTOM, gap);

    const wxString keeping[] = {"Asked at the first download, kept in memory until the program ends",
                                "Asked at every download, forgotten after it"};
    auto* key = new wxRadioBox(&dialog, wxID_ANY, "Account key (never stored)", wxDefaultPosition, wxDefaultSize, 2,
                               keeping, 1, wxRA_SPECIFY_COLS);
    // Button 1 stands for NotKept and button 0 for ForTheRun. The handler maps the selection back
    // the same way, so the order of the texts in keeping must stay in step with both places.
    key->SetSelection(ds::AccountKeyKeeping() == ds::KeyKeeping::NotKept ? 1 : 0);
    sizer->Add(key, 0, wxEXPAND | wxLEFT | wxRIGHT, gap);

    sizer->Add(dialog.CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, gap);
    dialog.SetSizerAndFit(sizer);
    dialog.CentreOnParent();
    address->SetFocus();
    address->SelectAll();

    // Capturing by reference works because the locals outlive ShowModal, which returns before this
    // function does. An OK click is not skipped, so wxDialog's own handling cannot close the
    // window before the settings are accepted.
    dialog.Bind(wxEVT_BUTTON, [&](wxCommandEvent& event) {
        if (event.GetId() != wxID_OK) {
            event.Skip();
            return;
        }
        const std::string typed = address->GetValue().Strip(wxString::both).utf8_string();
        const std::string error =
            ds::ApplyDataServiceSettings(typed, key->GetSelection() == 1 ? ds::KeyKeeping::NotKept : ds::KeyKeeping::ForTheRun);
        // A refused address puts the focus back with the text selected, ready to be typed over.
        // The return comes before SetProgVal, so the method is not written either.
        if (!error.empty()) {
            platform::ShowMessageBox(platform::Utf8ToWide(error), L"Data Download Settings",
                                     platform::kMbOk | platform::kMbIconError);
            address->SetFocus();
            address->SelectAll();
            return;
        }
        const std::int32_t http = 1;
        settings::SetProgVal(settings::setting::DOWNLOAD_METHOD, &http, sizeof http);
        dialog.EndModal(wxID_OK);
    });
    return dialog.ShowModal() == wxID_OK;
}

}  // namespace orva::app
