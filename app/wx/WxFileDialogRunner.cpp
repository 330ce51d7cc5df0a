/*
 * Translates a file request into the terms of wxFileDialog and runs the dialog. The translation is
 * a function of its own that opens no window, so its result can be checked without one. Run feeds
 * that result to the dialog and gives back the chosen path, or nothing when the user cancels.
 */
#include "app/wx/WxFileDialogRunner.h"

#include <wx/app.h>
#include <wx/filedlg.h>

namespace orva::app {

namespace {
// "*.*" means every file; GTK matches it only against names with a point.
wxString Pattern(const std::wstring& pattern) {
    if (pattern == document::kAllFilesPattern) return "*";
    return wxString(pattern.c_str());
}
}  // namespace

WxFileDialogStyle WxFileDialogStyleFor(const document::FileDialogRequest& request) {
    WxFileDialogStyle s;
    s.title = wxString(request.title.c_str());
    for (const document::FileFilterEntry& e : request.filter) {
        // The bar goes between entries only, since a leading one would shift the pairs of
        // description and pattern.
        if (!s.wildcard.empty()) s.wildcard += "|";
        s.wildcard += wxString(e.description.c_str()) + "|" + Pattern(e.pattern);
    }
    if (request.open) {
        s.style = wxFD_OPEN;
        if (request.flags & document::kOfnFileMustExist) s.style |= wxFD_FILE_MUST_EXIST;
    } else {
        s.style = wxFD_SAVE;
        if (request.flags & document::kOfnOverwritePrompt) s.style |= wxFD_OVERWRITE_PROMPT;
    }
    const int entries = static_cast<int>(request.filter.size());
    // Requests count filters from 1 and wx counts from 0. With two entries, 2 becomes 1, while 0
    // and 9 are out of range and select the first entry.
    s.filterIndex = request.filterIndex >= 1 && request.filterIndex <= entries ? request.filterIndex - 1 : 0;
    // A proposed name with a folder opens the dialog in that folder.
    const std::filesystem::path& name = request.initialName;
    // The folder of the proposed name wins over initialFolder: "/data/SampleBook.qvn" opens in
    // "/data", while "Grains" has no folder and opens in initialFolder.
    const std::filesystem::path folder = name.has_parent_path() ? name.parent_path() : request.initialFolder;
    s.directory = wxString::FromUTF8(folder.string());
    s.file = wxString::FromUTF8(name.filename().string());
    return s;
}

std::optional<std::filesystem::path> WxFileDialogRunner::Run(const document::FileDialogRequest& request) {
    const WxFileDialogStyle s = WxFileDialogStyleFor(request);
    wxWindow* parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    wxFileDialog dialog(parent, s.title, s.directory, s.file, s.wildcard, s.style);
    // The constructor has no parameter for the filter, so it is set before the dialog is shown.
    dialog.SetFilterIndex(s.filterIndex);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    return std::filesystem::path(dialog.GetPath().utf8_string());
}

}  // namespace orva::app
