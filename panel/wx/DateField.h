#pragma once
// A date field that tells its owner of a finished date only: a day picked
// in its calendar at once, a typed date once the user leaves the field. The
// toolkit's picker reports every keystroke that reads as a date ("12/30/2"
// is the year 2), and an owner that showed the date it was told put the
// year 0002 into the field while the user was still typing.
#include <wx/datectrl.h>

namespace orva::panel {

class DateField : public wxDatePickerCtrl {
public:
    DateField(wxWindow* parent, wxWindowID id, const wxDateTime& date = wxDefaultDateTime,
              long style = wxDP_DEFAULT | wxDP_SHOWCENTURY, const wxString& name = wxDatePickerCtrlNameStr);

protected:
    bool TryBefore(wxEvent& event) override;

private:
    /// The user is typing into the field (the focus is in it, its calendar closed).
    bool Typing() const;
    void TellTypedDate();

    bool typed_ = false;       ///< a typed date is not told yet
    bool telling_ = false;     ///< the field tells its typed date
};

}  // namespace orva::panel
