#pragma once
// The data download window: it runs one step of the data service client (the
// symbol list, or the whole download) on its own thread, shows what it is
// doing with a progress bar, offers Cancel, and closes when the step has
// ended. The client's report stays readable afterwards.
#include <wx/dialog.h>
#include <wx/timer.h>

#include <memory>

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
    ~DataDownloadDialog() override;

    /// The step's report (after ShowModal has returned).
    const orva::dataservice::DownloadReport& Report() const { return job_->Report(); }

private:
    void OnTimer(wxTimerEvent& event);

    std::unique_ptr<orva::dataservice::DownloadJob> job_;
    wxTimer timer_;
    wxStaticText* text_ = nullptr;
    wxGauge* gauge_ = nullptr;
    wxButton* cancel_ = nullptr;
};

}  // namespace orva::app
