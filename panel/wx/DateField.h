#pragma once
// A date field that tells its owner of a finished date only: a day picked
// in its calendar at once, a typed date once the user leaves the field. The
// toolkit's picker reports every keystroke that reads as a date ("12/30/2"
// is the year 2), and an owner that showed the date it was told put the
// year 0002 into the field while the user was still typing. A date typed
// as digits alone ("07012026") is taken too (TakeDigitDates).
#include <wx/datectrl.h>

namespace orva::panel {

/// Lets the picker take a date typed as digits alone: once the digits make
/// a whole date in the order its short date form names month, day and year
/// ("07012026"), the field shows that date with its separators
/// ("07/01/2026") and reads it as if typed so. The toolkit's picker read
/// digits alone as no date and put its last date back when the field was
/// left, dropping what was typed without a word.
void TakeDigitDates(wxDatePickerCtrl& picker);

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
