#include "chartview/wx/OpenUrl.h"

#include <wx/log.h>
#include <wx/utils.h>

#include "chartview/UrlTarget.h"
#include "platform/Prompt.h"

namespace orva::chartview {

bool OpenUrl(const std::string& target) {
    bool opened = false;
    {
        // The toolkit's own failure message ("Failed to open URL ... error 11")
        // says nothing a user can act on: the box below says which page and where.
        wxLogNull quiet;
        switch (ClassifyUrlTarget(target)) {
            case UrlTargetKind::WebAddress: opened = wxLaunchDefaultBrowser(wxString::FromUTF8(target)); break;
            case UrlTargetKind::LocalFile:
                opened = wxLaunchDefaultApplication(wxString::FromUTF8(LocalPathOf(target)));
                break;
            case UrlTargetKind::Refused: break;
        }
    }
    if (!opened)
        platform::ShowMessageBox(NotOpenedText(target), L"Open Page", platform::kMbOk | platform::kMbIconWarning,
                                 platform::PromptOwner::MainWindow);
    return opened;
}

}  // namespace orva::chartview
