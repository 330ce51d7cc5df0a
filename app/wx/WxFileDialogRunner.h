#pragma once
// The document manager's file prompt as a wxFileDialog: open or save, the
// title, the type filter with its default entry, the starting folder and the
// overwrite and must-exist checks.
#include <wx/string.h>

#include "document/DocManagerEx.h"

class wxWindow;

namespace orva::app {

/// How one request looks as a wxFileDialog.
struct WxFileDialogStyle {
    wxString title;
    wxString wildcard;  ///< "description|pattern|description|pattern"
    long style = 0;     ///< wxFD_OPEN or wxFD_SAVE with their checks
    int filterIndex = 0;  ///< counting from 0
    wxString directory;
    wxString file;  ///< the proposed file name, without its folder
};

WxFileDialogStyle WxFileDialogStyleFor(const document::FileDialogRequest& request);

class WxFileDialogRunner : public document::FileDialogRunner {
public:
    /// Dialogs belong to the application's top window when there is one.
    std::optional<std::filesystem::path> Run(const document::FileDialogRequest& request) override;
};

}  // namespace orva::app
