#include "document/DocManagerEx.h"

#include <system_error>

#include "document/BookQuestions.h"
#include "platform/Log.h"
#include "platform/Prompt.h"
#include "settings/RegistryServices.h"

namespace fs = std::filesystem;

namespace orva::document {

namespace {

struct TitleText {
    int id;
    const wchar_t* text;
};
constexpr TitleText kTitles[] = {
    {kTitleOpen, L"Open"},
    {kTitleSaveAs, L"Save As"},
    {kTitleSaveCopy, L"Save As"},
};

// The filter entry a template adds: only with both a description and an extension.
bool AddTemplateEntry(const DocFileType& t, std::vector<FileFilterEntry>& filter) {
    if (t.filterExt.empty() || t.filterName.empty()) return false;
    filter.push_back({t.filterName, L"*" + t.filterExt});
    return true;
}

std::wstring WithoutLeadingPoint(std::wstring ext) {
    if (!ext.empty() && ext.front() == L'.') ext.erase(0, 1);
    return ext;
}

}  // namespace

std::wstring FileDialogTitle(int titleId) {
    for (const TitleText& t : kTitles)
        if (t.id == titleId) return t.text;
    return {};
}

DocFileType BookFileType() { return {DocTemplateLine(3), DocTemplateLine(4)}; }

FileDialogRequest CDocManagerEx::BuildRequest(int titleId, std::uint32_t flags, bool openDialog,
                                              const DocFileType* docTemplate) const {
    FileDialogRequest r;
    r.open = openDialog;
    r.title = FileDialogTitle(titleId);
    r.flags = kOfnHideReadOnly | kOfnOverwritePrompt | flags;
    // The default template gives the default extension and the position of
    // its entry (counting from 1): with a template only that one, else the
    // first template that adds an entry.
    const DocFileType* defaultTemplate = nullptr;
    if (docTemplate) {
        if (AddTemplateEntry(*docTemplate, r.filter)) {
            defaultTemplate = docTemplate;
            r.filterIndex = 1;
        }
    } else {
        for (const DocFileType& t : templates_) {
            if (!AddTemplateEntry(t, r.filter) || defaultTemplate) continue;
            defaultTemplate = &t;
            r.filterIndex = static_cast<int>(r.filter.size());
        }
    }
    if (defaultTemplate)
        r.defaultExtension = WithoutLeadingPoint(defaultTemplate->filterExt);
    r.filter.push_back({kAllFilesDescription, kAllFilesPattern});
    return r;
}

bool CDocManagerEx::DoPromptFileName(fs::path& fileName, int titleId, std::uint32_t flags, bool openDialog,
                                     const DocFileType* docTemplate) {
    FileDialogRequest request = BuildRequest(titleId, flags, openDialog, docTemplate);
    const std::string folder = orva::settings::GetProfileText(kLastFolderSection, kLastFolderEntry);
    request.initialFolder = folder.empty() ? defaultFolder_ : fs::path(folder);
    request.initialName = fileName;
    if (!runner_) {
        orva::platform::Log("No file dialog available: the file prompt was cancelled\n");
        return false;
    }
    fs::path path;
    for (;;) {
        std::optional<fs::path> chosen = runner_->Run(request);
        if (!chosen || chosen->empty()) return false;
        path = *chosen;
        // A name typed without an extension in a save dialog takes the default one.
        if (request.open || request.defaultExtension.empty() || path.has_extension()) break;
        path += L"." + request.defaultExtension;
        // The dialog asked about the name as typed; the file the extension
        // makes of it may be there, and is replaced only when the user says
        // so. No goes back to the dialog with that name.
        std::error_code error;
        if (!fs::exists(path, error)) break;
        const std::wstring text = path.filename().wstring() + L" already exists.\nDo you want to replace it?";
        if (orva::platform::ShowMessageBox(text, request.title,
                                           orva::platform::kMbYesNo | orva::platform::kMbIconWarning |
                                               orva::platform::kMbDefButton2,
                                           orva::platform::PromptOwner::MainWindow) == orva::platform::kIdYes)
            break;
        request.initialName = path;
    }
    fileName = path;
    if (!orva::settings::WriteProfileText(kLastFolderSection, kLastFolderEntry, path.parent_path().string()))
        orva::platform::LogLine() << "The folder of the last book chosen could not be stored";
    return true;
}

}  // namespace orva::document
