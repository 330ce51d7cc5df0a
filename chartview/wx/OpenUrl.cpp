#include "chartview/wx/OpenUrl.h"

#include <wx/app.h>
#include <wx/process.h>
#include <wx/utils.h>

#include "chartview/UrlTarget.h"
#include "platform/Prompt.h"

namespace orva::chartview {

namespace {

void SayNotOpened(const std::string& target) {
    platform::ShowMessageBox(NotOpenedText(target), L"Open Page", platform::kMbOk | platform::kMbIconWarning,
                             platform::PromptOwner::MainWindow);
}

// The desktop's opener, watched until it ends: one that fails (no browser,
// no program for the file) is told to the user, after the fact, without the
// window waiting for it.
class OpenerProcess : public wxProcess {
public:
    explicit OpenerProcess(std::string target) : target_(std::move(target)) {}
    void OnTerminate(int, int status) override {
        if (status != 0 && wxTheApp != nullptr) {
            const std::string target = target_;
            wxTheApp->CallAfter([target] { SayNotOpened(target); });
        }
        delete this;
    }

private:
    std::string target_;
};

}  // namespace

bool OpenUrl(const std::string& target) {
    const UrlTargetKind kind = ClassifyUrlTarget(target);
    if (kind == UrlTargetKind::Refused) {
        SayNotOpened(target);
        return false;
    }
    // Handed to the desktop's opener as one argument, never through a shell.
    const wxString argument = wxString::FromUTF8(kind == UrlTargetKind::LocalFile ? LocalPathOf(target) : target);
    const wxString opener = "xdg-open";
    const wxChar* argv[] = {opener.wc_str(), argument.wc_str(), nullptr};
    auto* process = new OpenerProcess(target);
    if (wxExecute(argv, wxEXEC_ASYNC, process) == 0) {
        delete process;
        SayNotOpened(target);
        return false;
    }
    return true;
}

}  // namespace orva::chartview
