#include "chartview/wx/OpenUrl.h"

#include <wx/utils.h>

#include "chartview/UrlTarget.h"

namespace orva::chartview {

bool OpenUrl(const std::string& target) {
    switch (ClassifyUrlTarget(target)) {
        case UrlTargetKind::WebAddress: return wxLaunchDefaultBrowser(wxString::FromUTF8(target));
        case UrlTargetKind::LocalFile: return wxLaunchDefaultApplication(wxString::FromUTF8(LocalPathOf(target)));
        case UrlTargetKind::Refused: break;
    }
    return false;
}

}  // namespace orva::chartview
