#pragma once
// The data download window: it runs one step of the data service client (the
// symbol list, or the whole download) on its own thread, or shows a download
// job started elsewhere (an offered program's), shows what it is doing with a
// progress bar, offers Cancel, and closes when the step has ended. The client's report stays readable afterwards. The same window
// waits for other work asked of the service on a worker thread (the update
// check before a download): its text, a moving bar and Cancel.
#include <wx/dialog.h>
#include <wx/timer.h>

#include <functional>
#include <memory>
#include <string>

#include "dataservice/DownloadJob.h"

class wxGauge;
class wxStaticText;
class wxButton;

namespace orva::app {

class DataDownloadDialog : public wxDialog {
public:
    DataDownloadDialog(wxWindow* parent, orva::dataservice::VelmorDataServerComm& comm,
                       orva::dataservice::DownloadJob::Kind kind,
                       std::set<std::int32_t> ids = {});
    /// Shows `job`, started by the caller, who keeps it until the window has closed.
    DataDownloadDialog(wxWindow* parent, const wxString& title, orva::dataservice::DownloadJob& job);
    /// Waits for work running elsewhere: `done` tells when it has ended,
    /// `cancel` asks it to stop (the window closes once it has).
    DataDownloadDialog(wxWindow* parent, const wxString& title, const std::string& text, std::function<bool()> done,
                       std::function<void()> cancel);
    ~DataDownloadDialog() override;

    /// The step's report (after ShowModal has returned; a window of a download step only).
    const orva::dataservice::DownloadReport& Report() const { return shown_->Report(); }
    /// The user chose Cancel (or closed the window).
    bool CancelledByUser() const { return cancelledByUser_; }

private:
    void Watch(orva::dataservice::DownloadJob& job, const std::string& text);
    void Build(const std::string& text);
    void OnTimer(wxTimerEvent& event);

    std::unique_ptr<orva::dataservice::DownloadJob> job_;
    orva::dataservice::DownloadJob* shown_ = nullptr;  ///< the job shown: job_'s, or the caller's
    std::function<orva::dataservice::DownloadStep()> step_;
    std::function<bool()> done_;
    std::function<void()> cancel_;
    wxTimer timer_;
    wxStaticText* text_ = nullptr;
    wxGauge* gauge_ = nullptr;
    wxButton* cancelButton_ = nullptr;
    bool cancelledByUser_ = false;
};

}  // namespace orva::app
