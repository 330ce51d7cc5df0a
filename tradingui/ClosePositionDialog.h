#pragma once
// "Close Position": how many contracts of an open position to close. The
// quantity is the whole number the edit starts with (0 for none, which
// closes nothing, like Cancel); the arrows run from 0 to the position's
// size, and a typed number above it is refused with a message.
#include <wx/dialog.h>

#include <cstdint>

class wxSpinButton;
class wxTextCtrl;

namespace orva::tradingui {

class ClosePositionDialog : public wxDialog {
public:
    enum ControlId { kQuantityId = 512, kSpinId = 1817 };
    static constexpr const char* kWindowName = "closePositionDialog";

    ClosePositionDialog(wxWindow* parent, std::int32_t quantity);
    std::int32_t Answer() const;
    wxTextCtrl* QuantityCtrl() const { return quantity_; }
    wxSpinButton* SpinCtrl() const { return spin_; }
    /// The OK button: true (and the dialog closes with OK) for 0 to the position's size.
    bool TryAccept();

private:
    std::int32_t limit_;
    wxTextCtrl* quantity_ = nullptr;
    wxSpinButton* spin_ = nullptr;
};

}  // namespace orva::tradingui
