// The updater program: a small window that puts a downloaded new program in
// place of the installed one (updater/UpdaterMoves.h) and closes when done, or
// shows why it could not and waits for OK. Started by the program's update
// step with the new file and the program to replace; the installed program is
// the one beside the updater.
#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/stdpaths.h>

#include <cstdio>
#include <string>
#include <memory>
#include <thread>

#include "platform/Registry.h"
#include "updater/UpdaterMoves.h"

namespace orva::updater {
namespace {

// What the window shows is written to the standard output as well
// ("updater: <text>"), for the log of whoever started it.
void Report(const std::string& text) {
    std::printf("updater: %s\n", text.c_str());
    std::fflush(stdout);
}

class UpdaterDialog : public wxDialog {
public:
    UpdaterDialog(CopyJob job, std::filesystem::path installed)
        : wxDialog(nullptr, wxID_ANY, "QVN5Updater", wxDefaultPosition, wxDefaultSize,
                   wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
        status_ = new wxStaticText(this, wxID_ANY, "Updating Quorvane v5.0");
        ok_ = new wxButton(this, wxID_OK, "OK");
        ok_->SetDefault();
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(status_, 1, wxEXPAND | wxALL, ConvertDialogToPixels(wxSize(7, 7)).x);
        sizer->Add(ok_, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, ConvertDialogToPixels(wxSize(7, 7)).x);
        SetSizer(sizer);
        SetMinClientSize(ConvertDialogToPixels(wxSize(239, 116)));
        Fit();
        CentreOnScreen();
        if (job.destination.empty()) {
            ShowStatus(kNothingToCopy);
            return;
        }
        // The replacement cannot be cancelled once started.
        ok_->Disable();
        Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
            if (ok_->IsEnabled() || !e.CanVeto()) e.Skip();
            else e.Veto();
        });
        worker_ = std::thread([this, job, installed] {
            DiskFiles disk;
            ReplaceResult result = ReplaceExecutable(job, disk, installed);
            CallAfter([this, result] {
                if (!result.error) {
                    Report("replaced");
                    EndModal(wxID_OK);
                    return;
                }
                ShowStatus(result.text);
            });
        });
    }
    ~UpdaterDialog() override {
        if (worker_.joinable()) worker_.join();
    }

private:
    // A failure (or nothing to do): its text, and OK to close.
    void ShowStatus(const std::string& text) {
        status_->SetLabel(wxString::FromUTF8(text));
        ok_->Enable();
        Layout();
        Fit();
        Report(text);
    }

    wxStaticText* status_ = nullptr;
    wxButton* ok_ = nullptr;
    std::thread worker_;
};

}  // namespace

class UpdaterApp : public wxApp {
public:
    // The arguments are the two paths; the toolkit's own command-line parsing is not used.
    bool OnInit() override { return true; }

    // The program is its one window: it ends when the window has closed.
    int OnRun() override {
        std::vector<std::string> arguments;
        for (int i = 1; i < argc; ++i) arguments.push_back(argv[i].utf8_string());
        const auto install = orva::platform::InstallationValues::Load(orva::platform::InstallationValues::DefaultFile());
        const std::filesystem::path installed =
            std::filesystem::path(wxStandardPaths::Get().GetExecutablePath().utf8_string()).parent_path() / kProgramName;
        UpdaterDialog dialog(ResolveCopyJob(arguments, install), installed);
        dialog.ShowModal();
        return 0;
    }
};

}  // namespace orva::updater

wxIMPLEMENT_APP(orva::updater::UpdaterApp);
