/*
 * Shows work that runs elsewhere and polls it every 100 ms through callbacks, so the controls are
 * touched on the window's thread alone. The constructors set the callbacks first and then call
 * Build, which lays out the window and starts the timer. Cancelling only asks the work to stop;
 * OnTimer ends the modal loop once done_ says it has.
 */
#include "app/wx/DataDownloadDialog.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace orva::app {

DataDownloadDialog::DataDownloadDialog(wxWindow* parent, orva::dataservice::VelmorDataServerComm& comm,
                                       orva::dataservice::DownloadJob::Kind kind, std::set<std::int32_t> ids)
    : wxDialog(parent, wxID_ANY, "Data Download"), timer_(this) {
    job_ = std::make_unique<orva::dataservice::DownloadJob>(comm, kind, std::move(ids));
    Watch(*job_, "Connecting to the data service...");
}

DataDownloadDialog::DataDownloadDialog(wxWindow* parent, const wxString& title, orva::dataservice::DownloadJob& job)
    : wxDialog(parent, wxID_ANY, title), timer_(this) {
    Watch(job, job.Step().text);
}

void DataDownloadDialog::Watch(orva::dataservice::DownloadJob& job, const std::string& text) {
    shown_ = &job;
    step_ = [this] { return shown_->Step(); };
    done_ = [this] { return shown_->Done(); };
    cancel_ = [this] { shown_->Cancel(); };
    Build(text);
}

// Leaves shown_ and step_ empty, which OnTimer has to allow for.
DataDownloadDialog::DataDownloadDialog(wxWindow* parent, const wxString& title, const std::string& text,
                                       std::function<bool()> done, std::function<void()> cancel)
    : wxDialog(parent, wxID_ANY, title), done_(std::move(done)), cancel_(std::move(cancel)), timer_(this) {
    Build(text);
}

void DataDownloadDialog::Build(const std::string& text) {
    const int gap = ConvertDialogToPixels(wxSize(7, 7)).x;
    text_ = new wxStaticText(this, wxID_ANY, wxString::FromUTF8(text));
    gauge_ = new wxGauge(this, wxID_ANY, 100, wxDefaultPosition, ConvertDialogToPixels(wxSize(220, 10)));
    cancelButton_ = new wxButton(this, wxID_CANCEL, "Cancel");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(text_, 0, wxEXPAND | wxALL, gap);
    sizer->Add(gauge_, 0, wxEXPAND | wxLEFT | wxRIGHT, gap);
    sizer->Add(cancelButton_, 0, wxALIGN_RIGHT | wxALL, gap);
    SetSizerAndFit(sizer);
    CentreOnParent();
    // Cancel asks the work to stop; the window closes when it has.
    cancelButton_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        cancelledByUser_ = true;
        cancel_();
        cancelButton_->Disable();
        text_->SetLabel("Cancelling...");
    });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
        cancelledByUser_ = true;
        cancel_();
        // Vetoed while the work still runs, so the window stays until OnTimer sees the end; a
        // close that cannot be vetoed goes through.
        if (e.CanVeto() && !done_()) e.Veto();
        else e.Skip();
    });
    Bind(wxEVT_TIMER, &DataDownloadDialog::OnTimer, this);
    timer_.Start(100);
}

DataDownloadDialog::~DataDownloadDialog() { timer_.Stop(); }

void DataDownloadDialog::OnTimer(wxTimerEvent&) {
    const orva::dataservice::DownloadStep step = step_ ? step_() : orva::dataservice::DownloadStep{};
    // The disabled button marks a cancel under way and keeps the next step's text from replacing
    // "Cancelling...".
    if (!step.text.empty() && text_->GetLabel() != wxString::FromUTF8(step.text) && cancelButton_->IsEnabled())
        text_->SetLabel(wxString::FromUTF8(step.text));
    // The gauge's range is 100, so 30 done of 120 shows as 25; without a known total the bar just
    // moves.
    if (step.total > 0) gauge_->SetValue(static_cast<int>(100 * step.done / step.total));
    else gauge_->Pulse();
    if (done_()) {
        timer_.Stop();
        // A user's cancel wins even if the work finished first, and a job cancelled by other means
        // also gives wxID_CANCEL.
        EndModal(cancelledByUser_ || (shown_ && shown_->Report().cancelled) ? wxID_CANCEL : wxID_OK);
    }
}

}  // namespace orva::app
