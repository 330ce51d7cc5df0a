#pragma once
// The window of the stamp tool's settings page: "Import Image...", the list
// of the flags folder's pictures and Help. The logic is FlagPage; the window
// shows its list and hands it the user's clicks.
#include <wx/panel.h>

#include <filesystem>
#include <functional>

class wxListBox;
class wxButton;

namespace orva::prefs {

class FlagPage;

class FlagPageWindow : public wxPanel {
public:
    /// Asks for the picture to import; empty when cancelled.
    using FileChooser = std::function<std::filesystem::path(wxWindow* parent)>;

    FlagPageWindow(wxWindow* parent, FlagPage& page, std::function<void()> help);

    /// Shows the page's list and selection.
    void ShowState();
    void SetFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }
    wxListBox* List() const { return list_; }
    wxButton* ImportButton() const { return import_; }

private:
    FlagPage& page_;
    FileChooser chooser_;
    wxListBox* list_ = nullptr;
    wxButton* import_ = nullptr;
    bool showing_ = false;
};

}  // namespace orva::prefs
