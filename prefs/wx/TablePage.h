#pragma once
// The window of a settings page, generated from the page's rows: each row
// becomes its control (a row that joins the one before stands on its line),
// laid out with sizers in a scrolled window. The controls hand every change
// to the page's engine and then show the engine's state again, so the page
// window holds no logic of its own. A label or check box whose state has a
// text shows that text as its caption (captions that follow the target).
#include <wx/scrolwin.h>

#include <map>

#include "prefs/PageModel.h"

namespace orva::prefs {

class TablePage : public wxScrolledWindow {
public:
    TablePage(wxWindow* parent, PageModel& engine);

    PageModel& Engine() { return engine_; }
    /// Shows the engine's state in the controls (values and enabling).
    void ShowState();
    /// The control of an identifier; null for none.
    wxWindow* ControlWindow(int control) const;

    // What the user does, as the controls report it (also for drives).
    void UserTyped(int control, const wxString& text);

private:
    void AddControl(const PageRow& row, wxWindow* parent, wxSizer* line);
    void AfterChange();

    PageModel& engine_;
    std::map<int, wxWindow*> controls_;
    bool showing_ = false;
};

}  // namespace orva::prefs
