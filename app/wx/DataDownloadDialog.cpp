#include "app/wx/DataDownloadDialog.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace orva::app {

DataDownloadDialog::DataDownloadDialog(wxWindow* parent, orva::dataservice::VelmorDataServerComm& comm,
                                       orva::dataservice::DownloadJob::Kind kind, std::set<std::int32_t> ids)
    : wxDialog(parent, wxID_ANY, "Data Download"), timer_(this) {
    const int gap = ConvertDialogToPixels(wxSize(7, 7)).x;
    text_ = new wxStaticText(this, wxID_ANY, "Connecting to the data service...");
    gauge_ = new wxGauge(this, wxID_ANY, 100, wxDefaultPosition, ConvertDialogToPixels(wxSize(220, 10)));
    cancel_ = new wxButton(this, wxID_CANCEL, "Cancel");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(text_, 0, wxEXPAND | wxALL, gap);
    sizer->Add(gauge_, 0, wxEXPAND | wxLEFT | wxRIGHT, gap);
    sizer->Add(cancel_, 0, wxALIGN_RIGHT | wxALL, gap);
    SetSizerAndFit(sizer);
    CentreOnParent();
    // Cancel asks the client to stop; the window closes when it has.
    cancel_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        job_->Cancel();
        cancel_->Disable();
        text_->SetLabel("Cancelling...");
    });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
        job_->Cancel();
        if (e.CanVeto() && !job_->Done()) e.Veto();
        else e.Skip();
    });
    Bind(wxEVT_TIMER, &DataDownloadDialog::OnTimer, this);
    job_ = std::make_unique<orva::dataservice::DownloadJob>(comm, kind, std::move(ids));
    timer_.Start(100);
}

DataDownloadDialog::~DataDownloadDialog() { timer_.Stop(); }

void DataDownloadDialog::OnTimer(wxTimerEvent&) {
    const orva::dataservice::DownloadStep step = job_->Step();
    if (!step.text.empty() && text_->GetLabel() != wxString::FromUTF8(step.text) && cancel_->IsEnabled())
        text_->SetLabel(wxString::FromUTF8(step.text));
    if (step.total > 0) gauge_->SetValue(static_cast<int>(100 * step.done / step.total));
    else gauge_->Pulse();
    if (job_->Done()) {
        timer_.Stop();
        EndModal(job_->Report().cancelled ? wxID_CANCEL : wxID_OK);
    }
}

}  // namespace orva::app
