/*
 * Puts text on the clipboard and tells Ctrl+A from Ctrl+C, while the caller supplies the actual
 * work.
 */
#include "panel/wx/ListKeys.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/event.h>

namespace orva::panel {

bool PutTextOnClipboard(const std::wstring& text) {
    if (text.empty()) return false;
    wxClipboardLocker locker;
    if (!locker) return false;
    // The clipboard takes ownership of the data object, so it is not deleted here.
    return wxTheClipboard->SetData(new wxTextDataObject(wxString(text)));
}

bool HandleSelectCopyKeys(const wxKeyEvent& event, const std::function<void()>& selectAll,
                          const std::function<void()>& copy) {
    // Ctrl must be the sole modifier: Ctrl+Shift+C returns false.
    if (event.GetModifiers() != wxMOD_CONTROL) return false;
    if (event.GetKeyCode() == 'A') {
        selectAll();
        return true;
    }
    if (event.GetKeyCode() == 'C') {
        copy();
        return true;
    }
    return false;
}

}  // namespace orva::panel
