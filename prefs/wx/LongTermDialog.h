#pragma once
// The modal "Long Term Settings" dialog: for the daily, weekly and monthly
// long-term charts, "Build Long Term From:" and the read-ahead to the next
// contract month with the days ignored. OK writes the six program values,
// Cancel (or Escape, or closing) writes nothing. Each group's title has the
// picture of its chart type beside it, the toolbar's. The logic is LongTermSettings.
#include <wx/dialog.h>

#include <array>
#include <functional>
#include <vector>

#include "platform/DrawSurface.h"

#include "prefs/LongTermSettings.h"

class wxCheckBox;
class wxChoice;
class wxTextCtrl;

namespace orva::prefs {

/// The dialog's window name (drives and tests find it by it).
inline constexpr const char* kLongTermDialogName = "LongTermSettings";

/// Draws the toolbar picture of a command in a side x side box at the
/// surface's origin (the program's toolbar pictures).
using CommandPicturePainter = std::function<void(orva::platform::DrawSurface&, int command, int side)>;

/// A group's picture: a square in the window colour, outlined in black, with
/// the command's picture in its top-left corner; it takes no input.
class LongTermPicture : public wxWindow {
public:
    LongTermPicture(wxWindow* parent, int command, const CommandPicturePainter& painter);
    int Command() const { return command_; }
    /// Draws the square as it is painted on the screen.
    void Render(wxDC& dc) const;
    bool AcceptsFocus() const override { return false; }

private:
    int command_;
    CommandPicturePainter painter_;
};

class LongTermDialog : public wxDialog {
public:
    LongTermDialog(wxWindow* parent, const CommandPicturePainter& pictures);

    /// The four pictures, top to bottom: the contract month's, daily, weekly, monthly.
    const std::vector<LongTermPicture*>& Pictures() const { return pictures_; }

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
    std::vector<LongTermPicture*> pictures_;
    bool showing_ = false;
};

/// Runs the dialog modally; its result is not needed by the caller.
void RunLongTermDialog(wxWindow* parent, const CommandPicturePainter& pictures);

}  // namespace orva::prefs
