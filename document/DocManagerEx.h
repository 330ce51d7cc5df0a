#pragma once
// The document manager's prompt for a file name when a book is opened or
// saved: the type filter is built from the file types of the registered
// document templates, and the dialog starts in the folder of the last book
// chosen (profile section "Last OpenSave", entry "qvn"). The file dialog
// itself is shown by a FileDialogRunner that the user interface installs;
// tests install a fake that answers from a script.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orva::document {

/// The file type of a registered document template: the filter name and the
/// filter extension of its document string (lines 4 and 5).
struct DocFileType {
    std::wstring filterName;  ///< "Quorvane Commodities & Futures Files (*.qvn)"
    std::wstring filterExt;   ///< ".qvn"
};
/// The book's file type, from the book document's template string.
DocFileType BookFileType();

/// File dialog flags (the stored numbers of the common file dialog).
inline constexpr std::uint32_t kOfnOverwritePrompt = 0x2;
inline constexpr std::uint32_t kOfnHideReadOnly = 0x4;
inline constexpr std::uint32_t kOfnPathMustExist = 0x800;
inline constexpr std::uint32_t kOfnFileMustExist = 0x1000;

/// Dialog titles by their string numbers.
inline constexpr int kTitleOpen = 61440;      ///< "Open"
inline constexpr int kTitleSaveAs = 61441;    ///< "Save As"
inline constexpr int kTitleSaveCopy = 61444;  ///< "Save As" (a copy)
/// The text of a dialog title number; empty for an unknown number.
std::wstring FileDialogTitle(int titleId);

/// The description and pattern of the filter entry that matches every file.
inline constexpr const wchar_t* kAllFilesDescription = L"All Files (*.*)";
inline constexpr const wchar_t* kAllFilesPattern = L"*.*";

/// One entry of a file dialog's type filter.
struct FileFilterEntry {
    std::wstring description;  ///< "Quorvane Commodities & Futures Files (*.qvn)"
    std::wstring pattern;      ///< "*.qvn"
    bool operator==(const FileFilterEntry&) const = default;
};

/// Everything a file dialog needs to be shown.
struct FileDialogRequest {
    bool open = true;  ///< an open dialog, else a save dialog
    std::wstring title;
    std::uint32_t flags = 0;  ///< kOfn... flags
    std::filesystem::path initialFolder;  ///< empty: the system chooses
    std::vector<FileFilterEntry> filter;
    int filterIndex = 0;            ///< the default entry, counting from 1; 0 none
    std::wstring defaultExtension;  ///< without the leading point; empty none
    /// The file name the dialog proposes (a save dialog's name field); a name
    /// with a folder opens the dialog in that folder. Empty: none.
    std::filesystem::path initialName;
};

/// Shows a file dialog modally: the chosen path, or nothing when cancelled.
class FileDialogRunner {
public:
    virtual ~FileDialogRunner() = default;
    virtual std::optional<std::filesystem::path> Run(const FileDialogRequest& request) = 0;
};

class CDocManagerEx {
public:
    /// The profile section and entry of the last folder chosen.
    static constexpr const char* kLastFolderSection = "Last OpenSave";
    static constexpr const char* kLastFolderEntry = "qvn";

    CDocManagerEx() = default;
    CDocManagerEx(const CDocManagerEx&) = delete;
    CDocManagerEx& operator=(const CDocManagerEx&) = delete;

    /// Installs the dialog (null: none, every prompt is then cancelled); the caller keeps it alive.
    void SetFileDialogRunner(FileDialogRunner* runner) { runner_ = runner; }
    /// The folder a dialog starts in while no folder has been chosen yet (the data folder).
    void SetDefaultFolder(std::filesystem::path folder) { defaultFolder_ = std::move(folder); }
    /// Registers the file type of a document template, in order.
    void AddDocTemplate(const DocFileType& fileType) { templates_.push_back(fileType); }
    const std::vector<DocFileType>& Templates() const { return templates_; }

    /// The dialog that DoPromptFileName shows, before the last folder is
    /// added: with a template only its type, else every registered one.
    FileDialogRequest BuildRequest(int titleId, std::uint32_t flags, bool openDialog,
                                   const DocFileType* docTemplate) const;

    /// Asks for a file name. The dialog proposes `fileName` when it is not
    /// empty, and starts in the folder of the last file chosen, or the
    /// default folder before any. True when the user confirmed one:
    /// `fileName` then holds it (a save dialog's name without extension gets
    /// the default one) and its folder is remembered for the next dialog.
    /// False when cancelled; nothing is remembered then.
    bool DoPromptFileName(std::filesystem::path& fileName, int titleId, std::uint32_t flags, bool openDialog,
                          const DocFileType* docTemplate);

private:
    FileDialogRunner* runner_ = nullptr;
    std::vector<DocFileType> templates_;
    std::filesystem::path defaultFolder_;
};

}  // namespace orva::document
