#pragma once
// The window of the stamp tool's settings page: "Import Image...", the flags
// folder's pictures as an icon list (each entry shows its picture) and Help.
// The logic is FlagPage; the window shows its list and hands it the user's
// clicks, and a right-click on an entry offers deleting its file.
#include <wx/panel.h>

#include <filesystem>
#include <functional>
#include <memory>

class wxListCtrl;
class wxListEvent;
class wxButton;
class wxImageList;
class wxMenu;

namespace orva::prefs {

class FlagPage;

class FlagPageWindow : public wxPanel {
public:
    /// Asks for the picture to import; empty when cancelled.
    using FileChooser = std::function<std::filesystem::path(wxWindow* parent)>;
    /// The side of an entry's picture, in pixels.
    static constexpr int kThumbnailSide = 32;
    /// The id of the entry menu's "Delete".
    static constexpr int kDeleteItemId = 1;

    FlagPageWindow(wxWindow* parent, FlagPage& page, std::function<void()> help);
    ~FlagPageWindow() override;

    /// Shows the page's list (each entry with its picture) and selection.
    void ShowState();
    void SetFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }
    wxListCtrl* List() const { return list_; }
    wxButton* ImportButton() const { return import_; }
    /// The entry of a file name (-1: none).
    long FindEntry(const wxString& name) const;

private:
    void OnSelected(wxListEvent& event);
    void OnRightClick(wxListEvent& event);

    FlagPage& page_;
    FileChooser chooser_;
    wxListCtrl* list_ = nullptr;
    wxButton* import_ = nullptr;
    std::unique_ptr<wxImageList> pictures_;
    bool showing_ = false;
};

}  // namespace orva::prefs
