#pragma once
// What the trading dialogs share: the account's dates on the wx date
// controls, the number a text field holds, sizes in dialog units of the
// dialog's own font, the side buttons, the OK row, the message boxes of the
// dialogs' checks, and the order-type help pane of the order dialogs.
#include <wx/datetime.h>
#include <wx/gdicmn.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "marketdata/VDate.h"
#include "trading/OrderDialogRules.h"

class wxButton;
class wxChoice;
class wxDialog;
class wxRadioButton;
class wxSizer;
class wxTextCtrl;
class wxWindow;

namespace orva::tradingui {

class OrderTypesHelpPane;

wxDateTime ToDateTime(const orva::marketdata::VDate& date);
orva::marketdata::VDate FromDateTime(const wxDateTime& date);
/// The number the field's text starts with; 0 when it starts with none.
double NumberIn(const wxTextCtrl* field);
/// A size given in dialog units, in pixels of the window's own font.
wxSize Dlu(const wxWindow* window, int width, int height);
/// A button's size: the width given in dialog units, the height the button's
/// own (a dialog's font may not be measured right before the first dialog
/// of a session is realised, and a height from it cut its buttons to slivers).
wxSize ButtonSize(const wxWindow* window, int width);
/// On the dialog's first showing, once the toolkit has realised it, fits it
/// to what its controls need and centres it on its parent (fitted before,
/// the first order dialog of a session could open too small and at the
/// screen's corner).
void FitWhenShown(wxDialog& dialog);

/// "Buy" and "Sell" radio buttons (ids 127 and 128), the given side's chosen;
/// side by side or one under the other.
wxSizer* SideButtons(wxWindow* parent, bool buy, wxRadioButton*& buyButton, wxRadioButton*& sellButton,
                     bool stacked = false);
/// Lays an order dialog's fields out above OK and Cancel; OK runs `accept`.
void FinishOrderDialog(wxDialog& dialog, wxSizer* fields, std::function<bool()> accept);
/// The row under an order dialog's fields: `left` (a help button) on the
/// left, the default "OK" and "Cancel" (50 dialog units wide) on the right;
/// the dialog is fitted and centred when first shown (FitWhenShown).
wxSizer* OrderDialogButtons(wxDialog& dialog, wxWindow* left);
/// Stacks an order dialog with a help pane: its details, the commission row,
/// the OK row with the pane's "Help >>>" and the pane below them.
void StackHelpedOrderDialog(wxDialog& dialog, wxSizer* details, wxSizer* fee, OrderTypesHelpPane& help);
/// An order dialog's OK: the problem of its entries is shown ("Incorrect
/// Order") and the dialog stays; without one it closes with OK. True when it closed.
bool AcceptUnlessProblem(wxDialog& dialog, const std::optional<std::wstring>& problem);
/// Shows a dialog's message with the warning icon and an OK button.
void ShowWarning(const orva::trading::DialogMessage& message);
/// Asks a dialog's Yes/No question with the warning icon; true for Yes.
bool AskWarning(const orva::trading::DialogMessage& message);

/// The order dialogs' help pane under their OK row: "Order Types:" with its
/// list (678), the chosen type's explanation (618) and "More Information"
/// (668), which opens the help page. "Help >>>" (119) shows and hides it.
class OrderTypesHelpPane {
public:
    enum ControlId { kToggleId = 119, kTopicsId = 678, kTextId = 618, kMoreId = 668 };
    /// Builds the pane's controls; `textSize` is the explanation's size in dialog units.
    OrderTypesHelpPane(wxDialog& dialog, std::vector<orva::trading::OrderTypeHelp> topics, int firstShown,
                       wxSize textSize, std::string page);
    /// The "Help >>>" button, for the OK row.
    wxButton* ToggleButton() const { return toggle_; }
    /// The pane, to add under the OK row.
    wxSizer* Pane() const { return pane_; }
    /// Shows or hides the pane, relabels the button and refits the dialog.
    void SetShown(bool shown);
    bool Shown() const { return shown_; }
    wxChoice* Topics() const { return topics_; }
    wxTextCtrl* Text() const { return text_; }
    /// Shows the explanation of the list's entry (none chosen: empty).
    void ShowTopic(int index);

private:
    wxDialog& dialog_;
    std::vector<orva::trading::OrderTypeHelp> topicTexts_;
    std::string page_;
    wxButton* toggle_ = nullptr;
    wxSizer* pane_ = nullptr;
    wxChoice* topics_ = nullptr;
    wxTextCtrl* text_ = nullptr;
    bool shown_ = true;
};

}  // namespace orva::tradingui
