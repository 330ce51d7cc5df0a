#pragma once
// Two small dialogs of the Autopilot windows: "Range Settings" (the bounds
// of one kind of Q-Calc search, opened from a Q-Calc button's right-click
// menu) and "Column Setup" (which statistics columns the results bar shows,
// opened from a right click on the statistics list's header).
#include <wx/dialog.h>

#include <array>
#include <functional>

class wxTextCtrl;
class wxStaticText;
class wxListCtrl;

namespace orva::panel {

class QCalcRangesDialog : public wxDialog {
public:
    /// The dialog of a search mode; `Served()` is false for a mode without
    /// range values (the caller then does not show it).
    QCalcRangesDialog(wxWindow* parent, int mode);
    bool Served() const { return served_; }
    wxTextCtrl* Box(int n) const { return boxes_[static_cast<std::size_t>(n - 1)]; }
    /// OK: every box converted and stored.
    void StoreAndClose();
    /// "QVN Defaults": the defaults in the boxes, nothing stored.
    void PutDefaults();

private:
    void OnBoxChanged(int n);

    int mode_;
    bool served_ = false;
    int count_ = 0;
    bool correcting_ = false;
    std::array<wxTextCtrl*, 6> boxes_{};
};

/// A Q-Calc button's right click: a pop-up menu at the pointer with the one
/// item "Range Settings", which runs `open` (a disabled button offers nothing).
void OfferRangeSettings(wxWindow& button, std::function<void()> open);

/// The range settings of a search mode, modal over `parent`; nothing for a
/// mode without range values.
void ShowRangeSettings(wxWindow* parent, int mode);

class StatsColumnsDialog : public wxDialog {
public:
    explicit StatsColumnsDialog(wxWindow* parent);
    wxListCtrl* List() const { return list_; }
    /// OK: the check marks stored ("No. RT Trades" always shown).
    void StoreAndClose();

private:
    wxListCtrl* list_ = nullptr;
};

}  // namespace orva::panel
