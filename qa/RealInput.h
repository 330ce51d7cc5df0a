#pragma once
// Input as a user's arrives: mouse clicks and keys sent through the X server
// (wxUIActionSimulator, over the XTest extension), which the window manager
// and the toolkit handle as any other; nothing calls a handler directly. The
// window acted on must be shown and uncovered where it is clicked.
#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/timer.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

class wxBookCtrlBase;
class wxCheckBox;
class wxComboBox;
class wxControlWithItems;
class wxListCtrl;
class wxOwnerDrawnComboBox;
class wxMenu;
class wxOwnerDrawnComboBox;
class wxSlider;
class wxTextCtrl;
class wxWindow;

namespace orva::qa {

/// Moves the pointer to the middle of the window and clicks its left button.
void ClickOn(wxWindow& window);
/// Types the characters of `text` on the keyboard, into the window that has the focus.
void TypeKeys(const std::string& text);
/// Presses and releases one key (a wx key code such as WXK_ESCAPE) on the keyboard.
void PressKey(int keyCode);

/// The window's client area as the screen shows it (read back from the X
/// server, with whatever covers it); an empty image when it cannot be read.
wxImage ScreenPicture(wxWindow& window);

/// Runs the event loop until `done` holds or the time is up; returns whether it holds.
bool WaitUntil(const std::function<bool()>& done, int timeoutMilliseconds = 5000);

/// Waits until the top-level window holding `window` is the active window
/// and its place on the screen has held still a while (the window manager
/// has placed it: a click aimed at a control lands on it).
bool WaitUntilPlaced(wxWindow& window, int timeoutMilliseconds = 10000);

/// The window that takes the mouse at `at` (client coordinates of
/// `window`): the deepest child drawn there, such as a list's header or its
/// rows' area; `at` is turned into that window's coordinates.
wxWindow* WindowUnder(wxWindow& window, wxPoint& at);

/// A point of a report list a user aims at, in the list's client
/// coordinates: inside the cell of row `row` in the shown column `column`,
/// or with `row` -1 on that column's header, `across` (0 to 1) of the way
/// over the column; (-1, -1) when it is not in sight.
wxPoint ListPoint(wxListCtrl& list, long row, int column, double across = 0.5);
/// Clicks `clicks` times with `button` at ListPoint(list, row, column,
/// across), on the part of the list drawn there (a menu a press opens runs
/// inside that press); what went wrong, empty when each press and release
/// reached the list.
std::string ClickListCell(wxListCtrl& list, long row, int column, int button = wxMOUSE_BTN_LEFT, int clicks = 1,
                          double across = 0.3);

/// Runs an event loop of its own (not a yield) until `done` holds or the
/// time is up; returns whether it holds. Work that yields to the program by
/// itself, as a progress dialog's steps do, runs in it as in the program's
/// loop (inside a yield its yields would do nothing).
bool RunLoopUntil(const std::function<bool()>& done, int timeoutMilliseconds = 5000);

/// The mouse and the keyboard on one window, each action waiting until the
/// toolkit has delivered its event (to that window, or a key to the one with
/// the focus) before it returns. Points are the window's client coordinates.
/// What never arrived is kept in Problems().
class WindowInput : public wxEventFilter {
public:
    explicit WindowInput(wxWindow& window);
    ~WindowInput() override;
    WindowInput(const WindowInput&) = delete;
    WindowInput& operator=(const WindowInput&) = delete;

    int FilterEvent(wxEvent& event) override;

    /// Moves the pointer to the point (the window sees a motion there).
    void MoveTo(wxPoint at);
    /// Moves the pointer onto the screen point outside the window (it sees the pointer leave).
    void LeaveTo(wxPoint screen);
    void Press(int button = wxMOUSE_BTN_LEFT);
    void Release(int button = wxMOUSE_BTN_LEFT);
    /// Moves to the point and clicks there, with the modifier keys (wxMOD_CONTROL...) held.
    void Click(wxPoint at, int modifiers = 0, int button = wxMOUSE_BTN_LEFT);
    /// Moves to the point and double-clicks the left button there.
    void DoubleClick(wxPoint at);
    /// Presses at `from`, moves to `to` with the button down and lets go there.
    void Drag(wxPoint from, wxPoint to);
    /// Turns the wheel by notches at the pointer (positive: away from the user).
    void Wheel(int notches, int modifiers = 0);
    /// Presses and releases a key, with the modifier keys held.
    void Key(int keyCode, int modifiers = 0);
    /// Holds a modifier key down (WXK_CONTROL, WXK_SHIFT) until LetGo.
    void Hold(int keyCode);
    void LetGo(int keyCode);

    const std::vector<std::string>& Problems() const { return problems_; }

private:
    int Seen(wxEventType type) const;
    void Expect(wxEventType type, int before, const std::string& what);

    wxWindow& window_;
    std::map<wxEventType, int> seen_;  ///< events of the window (keys: of any window) so far
    wxPoint lastMotion_;
    std::vector<std::string> problems_;
};

/// A control changed as a user changes it, each waiting until the control
/// shows the change (false when it does not): the text typed into an edit
/// over all it held; a check box clicked until it shows `checked`; an item of
/// a choice reached with the keys (Home, then the down arrow), of a combo box
/// with a text field typed into it, or any text typed into that field;
/// a slider's track clicked where `value` lies and the arrow keys pressed
/// to reach it; a button of a dialog clicked.
bool TypeInto(wxTextCtrl& edit, const wxString& text);
bool ClickCheck(wxCheckBox& box, bool checked);
bool ChooseWithKeys(wxControlWithItems& list, int index);
/// An owner-drawn list's item reached with the arrow keys from the item it
/// shows (its first item may open a dialog, so Home is not pressed).
bool ChooseWithKeys(wxOwnerDrawnComboBox& list, int index);
/// An item of a drop-down list chosen from its popup: a click opens it on
/// the item shown, the arrow keys go on to item `index` and Return takes it
/// (for a list on a toolbar, which focusing leaves without the keys).
bool ChooseFromPopup(wxControlWithItems& list, int index);
bool TypeIntoCombo(wxComboBox& combo, const wxString& text);
bool MoveSliderTo(wxSlider& slider, int value);
/// An item of an owner-drawn list chosen as a user chooses it: a click opens
/// the list, the arrow keys go to the item (from Home or End when nearer)
/// and Return takes it, the list telling its choice once.
bool ChooseFromDropDown(wxOwnerDrawnComboBox& list, int index);
bool ClickButton(wxWindow& dialog, int id);
/// Clicks the tab of the notebook's page `page` (found on the tab strip
/// where the notebook's hit test answers it) until that page is shown.
bool ClickTab(wxBookCtrlBase& book, int page);
/// Clicks row `row` of the list in its first cell (ListPoint), through the X
/// server; false when the row is not in sight, the click did not reach the
/// list or the row did not become the selected one.
bool ClickListRow(wxListCtrl& list, long row);
/// Turns the wheel over a free spot of `area` (a scrolled page) until the
/// control inside it is wholly in sight; false when it does not come.
bool WheelIntoSight(wxWindow& area, wxWindow& control);

/// Chooses an item of a menu of the frame's menu bar from the keyboard, as a
/// user does: F10 opens the bar's first menu, the right arrow goes on to
/// the menu `menu`, the down arrow to its item `item` and Return chooses it;
/// returns once the command has run (a dialog it opens has closed again).
/// False, with the reason in `problem`, when a menu or item was not reached.
bool ChooseFromMenuBar(wxWindow& frame, const std::string& menu, const std::string& item, std::string& problem);

/// Chooses an item of the next popup menu a window opens, from the keyboard
/// as a user does: once the menu is on the screen, the down arrow moves to
/// each item of `path` in turn (a submenu opened with the right arrow) and
/// Return chooses the last; an empty path closes the menu with Escape. Arm
/// it before the click that opens the menu (the menu holds the program until
/// it closes). The labels the menu showed are kept.
class PopupChoice : public wxTimer {
public:
    PopupChoice(wxWindow& owner, std::vector<std::string> path);
    ~PopupChoice() override;
    void Notify() override;

    bool Opened() const { return top_ != nullptr || !labels_.empty(); }
    bool Chosen() const { return chosen_; }
    /// The labels of the menu's items as shown (mnemonics taken out), separators left out.
    const std::vector<std::string>& Labels() const { return labels_; }
    /// The labels of a submenu of the menu as shown, by its label.
    std::vector<std::string> SubmenuLabels(const std::string& label) const;
    const std::string& Problem() const { return problem_; }

private:
    void OnOpen(wxMenuEvent& event);
    void OnHighlight(wxMenuEvent& event);
    void Navigate();
    std::string HighlightedLabel() const;

    wxWindow& owner_;
    std::vector<std::string> path_;
    wxMenu* top_ = nullptr;
    wxMenu* highlightMenu_ = nullptr;
    int highlightId_ = wxID_NONE;
    int highlights_ = 0;
    std::vector<std::string> labels_;
    std::map<std::string, std::vector<std::string>> submenus_;
    bool chosen_ = false;
    bool done_ = false;
    int ticks_ = 0;
    std::string problem_;
};

/// A right click at the point of the window (its client coordinates) and the
/// item at `path` of the popup menu it opens chosen from the keyboard
/// (PopupChoice; `owner` is the window that shows the menu); returns once the
/// menu has closed and the command has run (a dialog it opened has closed).
/// False, with the reason in `problem`, when the menu or the item was not reached.
bool RightClickChoose(wxWindow& window, wxPoint at, wxWindow& owner, std::vector<std::string> path,
                      std::string& problem);

/// Acts on the next top-level window that `match` accepts, once it is shown,
/// active and placed (a modal dialog opened by the input that follows); arm
/// it before that input. The action runs inside the dialog's modal loop.
class WhenShown : public wxTimer {
public:
    WhenShown(std::function<bool(wxWindow&)> match, std::function<void(wxWindow&)> act);
    void Notify() override;
    bool Acted() const { return acted_; }

private:
    std::function<bool(wxWindow&)> match_;
    std::function<void(wxWindow&)> act_;
    std::chrono::steady_clock::time_point armed_;
    wxWindow* candidate_ = nullptr;  ///< the matching window last seen active
    wxRect candidateRect_;
    std::chrono::steady_clock::time_point stillSince_;
    bool seenInactive_ = false;
    bool acted_ = false;
};

/// Input steps run one after another, each a while after the one before,
/// so that the toolkit has handled it (a dialog's layout has followed a
/// choice) before the next finds where to click. Runs inside a dialog's
/// modal loop as outside; stops after the last step.
class InputSteps : public wxTimer {
public:
    explicit InputSteps(std::vector<std::function<void()>> steps, int gapMilliseconds = 250);
    void Notify() override;
    bool Done() const { return next_ >= steps_.size(); }

private:
    std::vector<std::function<void()>> steps_;
    std::size_t next_ = 0;
};

}  // namespace orva::qa
