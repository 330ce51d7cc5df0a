#pragma once
// The modal "Long Term Settings" dialog: for the daily, weekly and monthly
// long-term charts, "Build Long Term From:" and the read-ahead to the next
// contract month with the days ignored. OK writes the six program values,
// Cancel (or Escape, or closing) writes nothing. The logic is LongTermSettings.
#include <wx/dialog.h>

#include <array>

#include "prefs/LongTermSettings.h"

class wxCheckBox;
class wxChoice;
class wxTextCtrl;

namespace orva::prefs {

/// The dialog's window name (drives and tests find it by it).
inline constexpr const char* kLongTermDialogName = "LongTermSettings";

class LongTermDialog : public wxDialog {
public:
    explicit LongTermDialog(wxWindow* parent);

    LongTermSettings& Settings() { return settings_; }
    wxChoice* FromChoice(LongTermPeriod p) const { return from_[static_cast<std::size_t>(p)]; }
    wxCheckBox* SkipCheck(LongTermPeriod p) const { return check_[static_cast<std::size_t>(p)]; }
    wxTextCtrl* SkipEdit(LongTermPeriod p) const { return edit_[static_cast<std::size_t>(p)]; }

private:
    void ShowSettings();

    LongTermSettings settings_;
    std::array<wxChoice*, 3> from_{};
    std::array<wxCheckBox*, 3> check_{};
    std::array<wxTextCtrl*, 3> edit_{};
    bool showing_ = false;
};

/// Runs the dialog modally; its result is not needed by the caller.
void RunLongTermDialog(wxWindow* parent);

}  // namespace orva::prefs
