#include "qa/RealInput.h"

#include <wx/app.h>
#include <wx/bookctrl.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/evtloop.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/ctrlsub.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/odcombo.h>
#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/listctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace orva::qa {

void ClickOn(wxWindow& window) {
    const wxRect screen = window.GetScreenRect();
    wxUIActionSimulator mouse;
    mouse.MouseMove(screen.GetLeft() + screen.GetWidth() / 2, screen.GetTop() + screen.GetHeight() / 2);
    mouse.MouseClick();
}

void TypeKeys(const std::string& text) {
    wxUIActionSimulator keys;
    keys.Text(text.c_str());
}

void PressKey(int keyCode) {
    wxUIActionSimulator keys;
    keys.Char(keyCode);
}

wxImage ScreenPicture(wxWindow& window) {
    const wxSize size = window.GetClientSize();
    if (size.x <= 0 || size.y <= 0) return wxImage();
    const wxPoint origin = window.ClientToScreen(wxPoint(0, 0));
    wxBitmap picture(size.x, size.y, 24);
    wxScreenDC screen;
    wxMemoryDC memory(picture);
    if (!memory.Blit(0, 0, size.x, size.y, &screen, origin.x, origin.y)) return wxImage();
    memory.SelectObject(wxNullBitmap);
    return picture.ConvertToImage();
}

bool WaitUntil(const std::function<bool()>& done, int timeoutMilliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        if (wxTheApp != nullptr) wxTheApp->Yield(false);
        if (!done()) wxMilliSleep(3);
    }
    return true;
}

bool WaitUntilPlaced(wxWindow& window, int timeoutMilliseconds) {
    auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(&window));
    if (top == nullptr) return false;
    wxRect last;
    auto stillSince = std::chrono::steady_clock::now();
    return WaitUntil([&] {
        const auto now = std::chrono::steady_clock::now();
        const wxRect rect = top->GetScreenRect();
        if (!top->IsActive() || rect != last) {
            last = rect;
            stillSince = now;
            return false;
        }
        return now - stillSince > std::chrono::milliseconds(300);
    }, timeoutMilliseconds);
}

wxWindow* WindowUnder(wxWindow& window, wxPoint& at) {
    const wxPoint screen = window.ClientToScreen(at);
    wxWindow* under = &window;
    // Down through the children shown at the point.
    for (bool deeper = true; deeper;) {
        deeper = false;
        for (wxWindow* child : under->GetChildren())
            if (!child->IsTopLevel() && child->IsShown() && child->GetScreenRect().Contains(screen)) {
                under = child;
                deeper = true;
                break;
            }
    }
    at = under->ScreenToClient(screen);
    return under;
}

wxPoint ListPoint(wxListCtrl& list, long row, int column, double across) {
    const wxPoint none(-1, -1);
    if (column < 0 || column >= list.GetColumnCount()) return none;
    int left = 0;
    for (int c = 0; c < column; ++c) left += list.GetColumnWidth(c);
    const int x = left + static_cast<int>(across * list.GetColumnWidth(column));
    int y = -1;
    if (row < 0) {
        // The header is the child drawn along the list's top.
        for (wxWindow* child : list.GetChildren())
            if (child->IsShown() && child->GetPosition().y == 0 && child->GetSize().y < list.GetClientSize().y / 2)
                y = child->GetSize().y / 2;
    } else {
        wxRect rect;
        if (row < list.GetItemCount() && list.GetItemRect(row, rect)) y = rect.y + rect.height / 2;
    }
    const wxRect client(list.GetClientSize());
    return y >= 0 && client.Contains(wxPoint(x, y)) ? wxPoint(x, y) : none;
}

std::string ClickListCell(wxListCtrl& list, long row, int column, int button, int clicks, double across) {
    wxPoint at = ListPoint(list, row, column, across);
    if (at.x < 0)
        return (row < 0 ? "the header of column " : "row " + std::to_string(row) + ", column ") +
               std::to_string(column) + " is not in sight";
    WindowInput input(*WindowUnder(list, at));
    input.MoveTo(at);
    for (int i = 0; i < clicks; ++i) {
        input.Press(button);
        input.Release(button);
    }
    wxTheApp->Yield(true);
    std::string problems;
    for (const std::string& p : input.Problems()) problems += (problems.empty() ? "" : "; ") + p;
    return problems;
}

namespace {

/// Ends a loop once its condition holds or its time is up.
class LoopEnd : public wxTimer {
public:
    LoopEnd(wxGUIEventLoop& loop, const std::function<bool()>& done, int timeoutMilliseconds)
        : loop_(loop), done_(done),
          end_(std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds)) {
        Start(10);
    }
    void Notify() override {
        held_ = held_ || done_();
        // Only the loop itself is ended, not one a dialog runs inside it.
        if ((held_ || std::chrono::steady_clock::now() > end_) && wxEventLoopBase::GetActive() == &loop_) {
            Stop();
            loop_.Exit();
        }
    }
    bool Held() const { return held_; }

private:
    wxGUIEventLoop& loop_;
    const std::function<bool()>& done_;
    std::chrono::steady_clock::time_point end_;
    bool held_ = false;
};

}  // namespace

bool RunLoopUntil(const std::function<bool()>& done, int timeoutMilliseconds) {
    if (done()) return true;
    wxGUIEventLoop loop;
    LoopEnd end(loop, done, timeoutMilliseconds);
    loop.Run();
    return end.Held() || done();
}

namespace {

/// Gives the focus to a control the keys then act on (as a click or Tab would).
bool Focus(wxWindow& control) {
    control.SetFocus();
    // A composite control (an owner-drawn list) may hand the focus to a window of its own.
    return WaitUntil([&] {
        const wxWindow* focus = wxWindow::FindFocus();
        return focus == &control || (focus != nullptr && focus->GetParent() == &control);
    }, 3000);
}

/// The down or up arrow pressed, one item at a time, until the list with the
/// focus shows item `index`.
bool StepWithArrows(const std::function<int()>& selection, int index) {
    for (int presses = 0; selection() != index; ++presses) {
        const int at = selection();
        if (presses > 1000) return false;
        PressKey(at < index ? WXK_DOWN : WXK_UP);
        if (!WaitUntil([&] { return selection() == (at < index ? at + 1 : at - 1); }, 3000)) return false;
    }
    return true;
}

}  // namespace

bool TypeInto(wxTextCtrl& edit, const wxString& text) {
    ClickOn(edit);
    if (!WaitUntil([&] { return wxWindow::FindFocus() == &edit; }, 3000)) return false;
    // All of it chosen, the typing replaces it.
    wxUIActionSimulator().Char('A', wxMOD_CONTROL);
    WaitUntil([&] {
        long from = 0, to = 0;
        edit.GetSelection(&from, &to);
        return edit.IsEmpty() || (from == 0 && to == edit.GetLastPosition());
    }, 2000);
    if (text.empty()) {
        PressKey(WXK_DELETE);
    } else {
        TypeKeys(text.utf8_string());
    }
    return WaitUntil([&] { return edit.GetValue() == text; });
}

bool ClickCheck(wxCheckBox& box, bool checked) {
    if (box.GetValue() != checked) {
        // On the box itself, at the left end of the control.
        wxUIActionSimulator mouse;
        const wxSize size = box.GetClientSize();
        mouse.MouseMove(box.ClientToScreen(wxPoint(std::min(8, size.x / 2), size.y / 2)));
        mouse.MouseClick();
    }
    return WaitUntil([&] { return box.GetValue() == checked; });
}

bool TypeIntoCombo(wxComboBox& combo, const wxString& text) {
    if (combo.GetValue() == text) return true;
    const wxSize size = combo.GetClientSize();
    {
        wxUIActionSimulator mouse;
        mouse.MouseMove(combo.ClientToScreen(wxPoint(size.x / 4, size.y / 2)));
        mouse.MouseClick();
    }
    WaitUntil([&] { return combo.HasFocus(); }, 2000);
    wxUIActionSimulator().Char('A', wxMOD_CONTROL);
    if (text.empty()) PressKey(WXK_DELETE);
    else TypeKeys(text.utf8_string());
    return WaitUntil([&] { return combo.GetValue() == text; });
}

bool ChooseWithKeys(wxControlWithItems& list, int index) {
    if (list.GetSelection() == index) return true;
    // A list with a text field takes the item's text typed into it.
    if (auto* combo = dynamic_cast<wxComboBox*>(&list); combo != nullptr && !combo->HasFlag(wxCB_READONLY))
        return index >= 0 && index < static_cast<int>(combo->GetCount()) &&
               TypeIntoCombo(*combo, combo->GetString(static_cast<unsigned>(index)));
    if (!Focus(list)) return false;
    PressKey(WXK_HOME);
    if (!WaitUntil([&] { return list.GetSelection() == 0; }, 3000)) return false;
    return StepWithArrows([&] { return list.GetSelection(); }, index);
}

bool ChooseWithKeys(wxOwnerDrawnComboBox& list, int index) {
    if (list.GetSelection() == index) return true;
    if (index < 0 || index >= static_cast<int>(list.GetCount()) || !Focus(list)) return false;
    return StepWithArrows([&] { return list.GetSelection(); }, index);
}

bool ChooseFromPopup(wxControlWithItems& list, int index) {
    const int from = list.GetSelection();
    if (from == index) return true;
    if (index < 0 || index >= static_cast<int>(list.GetCount())) return false;
    ClickOn(list);
    // The popup maps under the pointer with the shown item lit.
    WaitUntil([] { return false; }, 400);
    for (int i = 0; i < std::abs(index - std::max(from, 0)); ++i) {
        PressKey(index > from ? WXK_DOWN : WXK_UP);
        WaitUntil([] { return false; }, 40);
    }
    PressKey(WXK_RETURN);
    const bool chosen = WaitUntil([&] { return list.GetSelection() == index; }, 3000);
    // The list's button still holds the pointer for the click that opened
    // the popup (its release went to the popup): a press on the list opens
    // it once more, Escape closes it and the release there lets go.
    {
        const wxRect screen = list.GetScreenRect();
        wxUIActionSimulator mouse;
        mouse.MouseMove(screen.GetLeft() + screen.GetWidth() / 2, screen.GetTop() + screen.GetHeight() / 2);
        mouse.MouseDown();
        WaitUntil([] { return false; }, 400);
        PressKey(WXK_ESCAPE);
        WaitUntil([] { return false; }, 200);
        mouse.MouseUp();
        WaitUntil([] { return false; }, 200);
    }
    return chosen && list.GetSelection() == index;
}

bool ChooseFromDropDown(wxOwnerDrawnComboBox& list, int index) {
    if (list.GetSelection() == index) return true;
    if (index < 0 || index >= static_cast<int>(list.GetCount())) return false;
    if (!list.IsPopupShown()) {
        const wxSize size = list.GetClientSize();
        wxUIActionSimulator mouse;
        mouse.MouseMove(list.ClientToScreen(wxPoint(size.x / 3, size.y / 2)));
        mouse.MouseClick();
    }
    auto* shown = dynamic_cast<wxVListBox*>(list.GetPopupControl() != nullptr ? list.GetPopupControl()->GetControl() : nullptr);
    if (shown == nullptr || !WaitUntil([&] { return list.IsPopupShown() && shown->IsShownOnScreen(); }, 3000)) return false;
    auto giveUp = [&] {
        PressKey(WXK_ESCAPE);
        WaitUntil([&] { return !list.IsPopupShown(); }, 2000);
        return false;
    };
    auto press = [&](int key) {
        const int at = shown->GetSelection();
        PressKey(key);
        return WaitUntil([&] { return shown->GetSelection() != at; }, 2000);
    };
    // Home or End first when the item lies nearer to an end of the list.
    const int last = static_cast<int>(list.GetCount()) - 1;
    const int from = shown->GetSelection();
    const int apart = from == wxNOT_FOUND ? last + 1 : std::abs(index - from);
    if (index < apart && from != 0 && !press(WXK_HOME)) return giveUp();
    else if (last - index < apart && index >= apart && from != last && !press(WXK_END)) return giveUp();
    while (shown->GetSelection() != index)
        if (shown->GetSelection() == wxNOT_FOUND || !press(shown->GetSelection() < index ? WXK_DOWN : WXK_UP))
            return giveUp();
    PressKey(WXK_RETURN);
    return WaitUntil([&] { return !list.IsPopupShown() && list.GetSelection() == index; });
}

bool MoveSliderTo(wxSlider& slider, int value) {
    if (slider.GetValue() == value) return true;
    const int low = slider.GetMin(), high = slider.GetMax();
    if (value < low || value > high || high <= low) return false;
    // A click on the track puts the knob under the pointer; the arrow keys
    // then take it the last steps.
    const wxSize size = slider.GetClientSize();
    const int margin = std::min(size.y / 2, size.x / 8);
    const int x = margin + static_cast<int>(static_cast<double>(value - low) / (high - low) * (size.x - 2 * margin));
    const int before = slider.GetValue();
    {
        wxUIActionSimulator mouse;
        mouse.MouseMove(slider.ClientToScreen(wxPoint(x, size.y / 2)));
        mouse.MouseClick();
    }
    WaitUntil([&] { return slider.GetValue() != before; }, 2000);
    WaitUntil([&] { return wxWindow::FindFocus() == &slider; }, 1000) || Focus(slider);
    for (int keys = 0; slider.GetValue() != value && keys < 100; ++keys) {
        const int at = slider.GetValue();
        PressKey(at < value ? WXK_RIGHT : WXK_LEFT);
        if (!WaitUntil([&] { return slider.GetValue() != at; }, 2000)) return false;
    }
    return slider.GetValue() == value;
}

bool WheelIntoSight(wxWindow& area, wxWindow& control) {
    auto inSight = [&] {
        const wxRect shown(area.ClientToScreen(wxPoint(0, 0)), area.GetClientSize());
        return shown.Contains(control.GetScreenRect());
    };
    if (inSight()) return true;
    // A spot of the area itself, not of a control on it, down its right side.
    const wxSize size = area.GetClientSize();
    wxPoint spot(-1, -1);
    for (int y = size.y / 2; spot.x < 0 && y < size.y; y += 7)
        for (int x = size.x - 4; spot.x < 0 && x > size.x / 2; x -= 9)
            if (wxFindWindowAtPoint(area.ClientToScreen(wxPoint(x, y))) == &area) spot = wxPoint(x, y);
    if (spot.x < 0) return false;
    WindowInput input(area);
    input.MoveTo(spot);
    // Until it is in sight or the page scrolls no further.
    for (int stuck = 0; !inSight() && stuck < 5;) {
        const int before = control.GetScreenRect().y;
        const bool below = control.GetScreenRect().GetBottom() > area.ClientToScreen(wxPoint(0, size.y)).y;
        input.Wheel(below ? -1 : 1);
        if (!input.Problems().empty()) return false;
        wxTheApp->Yield(false);
        stuck = control.GetScreenRect().y == before ? stuck + 1 : 0;
    }
    return inSight();
}

namespace {

/// A point of the tab of `page` on the notebook's tab strip, where the hit
/// test gives the page, a little inside its corner; (-1, -1) when the tab is
/// not in sight (scrolled off a strip too narrow for all).
wxPoint TabPoint(wxBookCtrlBase& book, int page) {
    const wxSize size = book.GetSize();
    // Row by row from the top: the tabs stand along one edge.
    for (int y = 1; y < size.y; y += 3)
        for (int x = 1; x < size.x; x += 4)
            if (book.HitTest(wxPoint(x, y)) == page) {
                const wxPoint inside(x + 6, y + 4);
                return book.HitTest(inside) == page ? inside : wxPoint(x, y);
            }
    return {-1, -1};
}

}  // namespace

bool ClickTab(wxBookCtrlBase& book, int page) {
    if (book.GetSelection() == page) return true;
    if (page < 0 || page >= static_cast<int>(book.GetPageCount())) return false;
    // A tab in sight is clicked; else the one shown is clicked (the tab
    // strip takes the focus) and the arrow keys go on to it, as the strip
    // scrolls along.
    const wxPoint target = TabPoint(book, page);
    const wxPoint at = target.x >= 0 ? target : TabPoint(book, book.GetSelection());
    if (at.x < 0) return false;
    const int from = book.GetSelection();
    {
        wxUIActionSimulator mouse;
        mouse.MouseMove(book.ClientToScreen(at));
        mouse.MouseClick();
    }
    if (target.x >= 0) return WaitUntil([&] { return book.GetSelection() == page; });
    WaitUntil([&] { return book.HasFocus(); }, 2000);
    for (int presses = 0; book.GetSelection() != page && presses < static_cast<int>(book.GetPageCount()); ++presses) {
        const int was = book.GetSelection();
        PressKey(was < page ? WXK_RIGHT : WXK_LEFT);
        if (!WaitUntil([&] { return book.GetSelection() != was; }, 2000)) return false;
    }
    return book.GetSelection() == page && from != page;
}

bool ClickListRow(wxListCtrl& list, long row) {
    return list.IsShownOnScreen() && ClickListCell(list, row, 0).empty() &&
           WaitUntil([&] { return list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED) == row; }, 3000);
}

bool ClickButton(wxWindow& dialog, int id) {
    wxWindow* button = dialog.FindWindow(id);
    if (button == nullptr || !button->IsShownOnScreen()) return false;
    ClickOn(*button);
    return true;
}

namespace {

/// The X pointer's button pressed and let go `times` times at once, through
/// the XTest extension (already loaded with the toolkit): the wheel is
/// buttons 4 (away) and 5 (toward), which the toolkit's simulator does not
/// press, and a double click must not wait between its clicks for the
/// program to handle the first (the simulator's does, and a slow handler
/// makes two single clicks of it).
bool FakeClicks(unsigned button, int times) {
    using OpenDisplay = void* (*)(const char*);
    using FakeButton = int (*)(void*, unsigned, int, unsigned long);
    using Flush = int (*)(void*);
    static void* display = nullptr;
    static auto* fake = reinterpret_cast<FakeButton>(dlsym(RTLD_DEFAULT, "XTestFakeButtonEvent"));
    static auto* flush = reinterpret_cast<Flush>(dlsym(RTLD_DEFAULT, "XFlush"));
    if (display == nullptr)
        if (auto* open = reinterpret_cast<OpenDisplay>(dlsym(RTLD_DEFAULT, "XOpenDisplay"))) display = open(nullptr);
    if (display == nullptr || fake == nullptr || flush == nullptr) return false;
    for (int i = 0; i < times; ++i) {
        fake(display, button, 1, 0);
        fake(display, button, 0, 0);
    }
    flush(display);
    return true;
}

bool TurnWheel(bool away) { return FakeClicks(away ? 4 : 5, 1); }

bool IsKeyEvent(wxEventType type) { return type == wxEVT_KEY_DOWN || type == wxEVT_KEY_UP; }

}  // namespace

WindowInput::WindowInput(wxWindow& window) : window_(window) { wxEvtHandler::AddFilter(this); }

WindowInput::~WindowInput() { wxEvtHandler::RemoveFilter(this); }

int WindowInput::FilterEvent(wxEvent& event) {
    const wxEventType type = event.GetEventType();
    if (IsKeyEvent(type) || event.GetEventObject() == &window_) {
        // A press quick after the last at the same place is a double click.
        ++seen_[type == wxEVT_LEFT_DCLICK ? wxEventType(wxEVT_LEFT_DOWN) : type];
        if (type == wxEVT_MOTION) lastMotion_ = static_cast<wxMouseEvent&>(event).GetPosition();
    }
    return Event_Skip;
}

int WindowInput::Seen(wxEventType type) const {
    const auto it = seen_.find(type);
    return it != seen_.end() ? it->second : 0;
}

void WindowInput::Expect(wxEventType type, int before, const std::string& what) {
    if (!WaitUntil([&] { return Seen(type) > before; })) problems_.push_back(what + " never reached the window");
}

void WindowInput::MoveTo(wxPoint at) {
    const wxPoint screen = window_.ClientToScreen(at);
    if (wxGetMousePosition() == screen && lastMotion_ == at) return;
    wxUIActionSimulator().MouseMove(screen);
    if (!WaitUntil([&] { return lastMotion_ == at; }))
        problems_.push_back("the pointer's move to (" + std::to_string(at.x) + "," + std::to_string(at.y) +
                            ") never reached the window");
}

void WindowInput::LeaveTo(wxPoint screen) {
    const int before = Seen(wxEVT_LEAVE_WINDOW);
    wxUIActionSimulator().MouseMove(screen);
    Expect(wxEVT_LEAVE_WINDOW, before, "the pointer leaving");
}

void WindowInput::Press(int button) {
    const wxEventType type = button == wxMOUSE_BTN_RIGHT ? wxEVT_RIGHT_DOWN : wxEVT_LEFT_DOWN;
    const int before = Seen(type);
    wxUIActionSimulator().MouseDown(button);
    Expect(type, before, "a button press");
}

void WindowInput::Release(int button) {
    const wxEventType type = button == wxMOUSE_BTN_RIGHT ? wxEVT_RIGHT_UP : wxEVT_LEFT_UP;
    const int before = Seen(type);
    wxUIActionSimulator().MouseUp(button);
    Expect(type, before, "a button release");
}

void WindowInput::Click(wxPoint at, int modifiers, int button) {
    MoveTo(at);
    wxUIActionSimulator input;
    const wxEventType type = button == wxMOUSE_BTN_RIGHT ? wxEVT_RIGHT_UP : wxEVT_LEFT_UP;
    const int before = Seen(type);
    const int keysBefore = Seen(wxEVT_KEY_UP);
    const int downsBefore = Seen(wxEVT_KEY_DOWN);
    if ((modifiers & wxMOD_CONTROL) != 0) input.KeyDown(WXK_CONTROL);
    if ((modifiers & wxMOD_SHIFT) != 0) input.KeyDown(WXK_SHIFT);
    if (modifiers != 0 && !WaitUntil([&] { return Seen(wxEVT_KEY_DOWN) > downsBefore; }))
        problems_.push_back("a modifier key never reached the window with the focus");
    input.MouseClick(button);
    Expect(type, before, "a click");
    if ((modifiers & wxMOD_SHIFT) != 0) input.KeyUp(WXK_SHIFT);
    if ((modifiers & wxMOD_CONTROL) != 0) input.KeyUp(WXK_CONTROL);
    if (modifiers != 0) Expect(wxEVT_KEY_UP, keysBefore, "a modifier key's release");
}

void WindowInput::DoubleClick(wxPoint at) {
    MoveTo(at);
    const int before = Seen(wxEVT_LEFT_UP);
    if (!FakeClicks(1, 2)) {
        problems_.push_back("the X server's test extension could not double-click");
        return;
    }
    if (!WaitUntil([&] { return Seen(wxEVT_LEFT_UP) >= before + 2; })) problems_.push_back("a double click never reached the window");
}

void WindowInput::Drag(wxPoint from, wxPoint to) {
    MoveTo(from);
    Press();
    MoveTo(to);
    Release();
}

void WindowInput::Wheel(int notches, int modifiers) {
    wxUIActionSimulator input;
    const int keysBefore = Seen(wxEVT_KEY_UP);
    if ((modifiers & wxMOD_SHIFT) != 0) input.KeyDown(WXK_SHIFT);
    if ((modifiers & wxMOD_CONTROL) != 0) input.KeyDown(WXK_CONTROL);
    for (int i = 0; i < (notches < 0 ? -notches : notches); ++i) {
        const int before = Seen(wxEVT_MOUSEWHEEL);
        if (!TurnWheel(notches > 0)) {
            problems_.push_back("the X server's test extension could not turn the wheel");
            break;
        }
        Expect(wxEVT_MOUSEWHEEL, before, "a turn of the wheel");
    }
    if ((modifiers & wxMOD_CONTROL) != 0) input.KeyUp(WXK_CONTROL);
    if ((modifiers & wxMOD_SHIFT) != 0) input.KeyUp(WXK_SHIFT);
    if (modifiers != 0) Expect(wxEVT_KEY_UP, keysBefore, "a modifier key's release");
}

void WindowInput::Key(int keyCode, int modifiers) {
    const int before = Seen(wxEVT_KEY_UP);
    wxUIActionSimulator().Char(keyCode, modifiers);
    // The modifiers are let go after the key: each release is a key-up event.
    const int releases = 1 + ((modifiers & wxMOD_CONTROL) != 0) + ((modifiers & wxMOD_SHIFT) != 0) +
                         ((modifiers & wxMOD_ALT) != 0);
    if (!WaitUntil([&] { return Seen(wxEVT_KEY_UP) >= before + releases; }))
        problems_.push_back("the key " + std::to_string(keyCode) + " never reached the window with the focus");
}

void WindowInput::Hold(int keyCode) {
    const int before = Seen(wxEVT_KEY_DOWN);
    wxUIActionSimulator().KeyDown(keyCode);
    Expect(wxEVT_KEY_DOWN, before, "the key " + std::to_string(keyCode) + " held");
}

void WindowInput::LetGo(int keyCode) {
    const int before = Seen(wxEVT_KEY_UP);
    wxUIActionSimulator().KeyUp(keyCode);
    Expect(wxEVT_KEY_UP, before, "the key " + std::to_string(keyCode) + " let go");
}

bool ChooseFromMenuBar(wxWindow& frame, const std::string& menu, const std::string& item, std::string& problem) {
    auto* top = dynamic_cast<wxFrame*>(&frame);
    wxMenuBar* bar = top != nullptr ? top->GetMenuBar() : nullptr;
    const int at = bar != nullptr ? bar->FindMenu(wxString::FromUTF8(menu)) : wxNOT_FOUND;
    if (at == wxNOT_FOUND) {
        problem = "no menu \"" + menu + "\" in the menu bar";
        return false;
    }
    wxMenu* target = bar->GetMenu(static_cast<std::size_t>(at));
    wxMenu* open = nullptr;
    wxMenu* highlightMenu = nullptr;
    int highlightId = wxID_NONE, opens = 0, highlights = 0;
    bool closed = false;
    auto onOpen = [&](wxMenuEvent& e) {
        open = e.GetMenu();
        ++opens;
        e.Skip();
    };
    auto onHighlight = [&](wxMenuEvent& e) {
        highlightMenu = e.GetMenu();
        highlightId = e.GetMenuId();
        ++highlights;
        e.Skip();
    };
    auto onClose = [&](wxMenuEvent& e) {
        closed = true;
        e.Skip();
    };
    frame.Bind(wxEVT_MENU_OPEN, onOpen);
    frame.Bind(wxEVT_MENU_HIGHLIGHT, onHighlight);
    frame.Bind(wxEVT_MENU_CLOSE, onClose);
    auto label = [&] {
        const wxMenuItem* shown = highlightMenu != nullptr ? highlightMenu->FindItem(highlightId) : nullptr;
        return shown != nullptr ? shown->GetItemLabelText().utf8_string() : std::string();
    };
    PressKey(WXK_F10);
    if (!WaitUntil([&] { return opens > 0; }, 3000)) problem = "F10 opened no menu";
    for (std::size_t i = 0; problem.empty() && open != target; ++i) {
        if (i > bar->GetMenuCount()) {
            problem = "the right arrow did not reach the menu \"" + menu + "\"";
            break;
        }
        const int before = opens;
        PressKey(WXK_RIGHT);
        if (!WaitUntil([&] { return opens > before; }, 2000)) problem = "the right arrow opened no menu";
    }
    const int items = static_cast<int>(target->GetMenuItemCount());
    for (int presses = 0; problem.empty() && !(highlightMenu == target && label() == item); ++presses) {
        if (presses > 2 * items + 2) {
            problem = "no item \"" + item + "\" in the menu \"" + menu + "\" reached with the arrow keys";
            break;
        }
        const int before = highlights;
        PressKey(WXK_DOWN);
        if (!WaitUntil([&] { return highlights > before; }, 2000)) problem = "the down arrow moved to no item";
    }
    if (problem.empty()) {
        closed = false;
        PressKey(WXK_RETURN);
        // The command runs as the menu closes; a dialog it opens runs to its end in there.
        if (!WaitUntil([&] { return closed; }, 10000)) problem = "Return did not close the menu";
    } else {
        PressKey(WXK_ESCAPE);
        PressKey(WXK_ESCAPE);
    }
    frame.Unbind(wxEVT_MENU_OPEN, onOpen);
    frame.Unbind(wxEVT_MENU_HIGHLIGHT, onHighlight);
    frame.Unbind(wxEVT_MENU_CLOSE, onClose);
    return problem.empty();
}

PopupChoice::PopupChoice(wxWindow& owner, std::vector<std::string> path) : owner_(owner), path_(std::move(path)) {
    owner_.Bind(wxEVT_MENU_OPEN, &PopupChoice::OnOpen, this);
    owner_.Bind(wxEVT_MENU_HIGHLIGHT, &PopupChoice::OnHighlight, this);
    Start(20);
}

PopupChoice::~PopupChoice() {
    owner_.Unbind(wxEVT_MENU_OPEN, &PopupChoice::OnOpen, this);
    owner_.Unbind(wxEVT_MENU_HIGHLIGHT, &PopupChoice::OnHighlight, this);
}

namespace {

std::vector<std::string> LabelsOf(const wxMenu& menu) {
    std::vector<std::string> labels;
    for (const wxMenuItem* item : menu.GetMenuItems())
        if (!item->IsSeparator()) labels.push_back(item->GetItemLabelText().utf8_string());
    return labels;
}

}  // namespace

void PopupChoice::OnOpen(wxMenuEvent& event) {
    if (top_ == nullptr && event.GetMenu() != nullptr) {
        top_ = event.GetMenu();
        labels_ = LabelsOf(*top_);
        for (const wxMenuItem* item : top_->GetMenuItems())
            if (item->GetSubMenu() != nullptr)
                submenus_[item->GetItemLabelText().utf8_string()] = LabelsOf(*item->GetSubMenu());
    }
    event.Skip();
}

void PopupChoice::OnHighlight(wxMenuEvent& event) {
    highlightMenu_ = event.GetMenu();
    highlightId_ = event.GetMenuId();
    ++highlights_;
    event.Skip();
}

std::vector<std::string> PopupChoice::SubmenuLabels(const std::string& label) const {
    const auto it = submenus_.find(label);
    return it != submenus_.end() ? it->second : std::vector<std::string>{};
}

std::string PopupChoice::HighlightedLabel() const {
    if (highlightMenu_ == nullptr) return {};
    const wxMenuItem* item = highlightMenu_->FindItem(highlightId_);
    return item != nullptr ? item->GetItemLabelText().utf8_string() : std::string();
}

void PopupChoice::Notify() {
    if (done_) return;
    if (top_ == nullptr) {
        if (++ticks_ > 250) {  // five seconds without a menu
            Stop();
            done_ = true;
            problem_ = "no popup menu opened";
        }
        return;
    }
    Stop();
    done_ = true;
    Navigate();
}

void PopupChoice::Navigate() {
    // The menu maps before it takes the keyboard: the first arrow waits for it.
    wxMenu* menu = top_;
    int depth = 0;
    for (std::size_t level = 0; level < path_.size() && problem_.empty(); ++level) {
        const std::string& target = path_[level];
        const int items = static_cast<int>(menu->GetMenuItemCount());
        for (int presses = 0; problem_.empty() && !(highlightMenu_ == menu && HighlightedLabel() == target);
             ++presses) {
            if (presses > 2 * items + 2) {
                problem_ = "no item \"" + target + "\" reached with the arrow keys";
                break;
            }
            const int before = highlights_;
            PressKey(WXK_DOWN);
            if (!WaitUntil([&] { return highlights_ > before; }, presses == 0 ? 3000 : 1500)) {
                // The first key can come before the menu holds the keyboard: once more.
                PressKey(WXK_DOWN);
                if (!WaitUntil([&] { return highlights_ > before; }, 1500))
                    problem_ = "the down arrow moved to no item of the menu";
            }
        }
        if (!problem_.empty()) break;
        if (level + 1 == path_.size()) {
            PressKey(WXK_RETURN);
            chosen_ = true;
            return;
        }
        const wxMenuItem* item = menu->FindItem(highlightId_);
        wxMenu* submenu = item != nullptr ? item->GetSubMenu() : nullptr;
        if (submenu == nullptr) {
            problem_ = "\"" + target + "\" opens no submenu";
            break;
        }
        const int before = highlights_;
        PressKey(WXK_RIGHT);
        if (!WaitUntil([&] { return highlights_ > before && highlightMenu_ == submenu; }, 2000)) {
            problem_ = "the right arrow did not open \"" + target + "\"";
            break;
        }
        menu = submenu;
        ++depth;
    }
    // Nothing to choose, or what was asked is not there: the menu is closed.
    for (int i = 0; i <= depth; ++i) PressKey(WXK_ESCAPE);
}

bool RightClickChoose(wxWindow& window, wxPoint at, wxWindow& owner, std::vector<std::string> path,
                      std::string& problem) {
    PopupChoice choice(owner, std::move(path));
    WindowInput input(window);
    input.MoveTo(at);
    // Pressed and let go at once, as a click: a menu may open on the press.
    wxUIActionSimulator().MouseClick(wxMOUSE_BTN_RIGHT);
    WaitUntil([&] { return choice.Chosen() || !choice.Problem().empty(); }, 10000);
    for (int i = 0; i < 5; ++i) wxTheApp->Yield(true);
    problem = !input.Problems().empty() ? input.Problems().front()
              : !choice.Problem().empty() ? choice.Problem()
              : !choice.Chosen()          ? std::string("no popup menu opened")
                                          : std::string();
    if (!problem.empty() && !choice.Labels().empty()) {
        problem += "; the menu showed";
        for (const std::string& label : choice.Labels()) problem += " \"" + label + "\"";
    }
    return problem.empty();
}

WhenShown::WhenShown(std::function<bool(wxWindow&)> match, std::function<void(wxWindow&)> act)
    : match_(std::move(match)), act_(std::move(act)), armed_(std::chrono::steady_clock::now()) {
    Start(30);
}

void WhenShown::Notify() {
    const auto now = std::chrono::steady_clock::now();
    for (wxWindow* window : wxTopLevelWindows) {
        auto* top = dynamic_cast<wxTopLevelWindow*>(window);
        if (top == nullptr || !top->IsShown() || !match_(*top)) continue;
        if (!top->IsActive()) {
            seenInactive_ = true;
            continue;
        }
        // The window manager may still move or size a window it has just
        // activated: a click aimed at a control before it holds still lands
        // beside it, and the dialog then waits for ever. The action comes once
        // the window has kept its place a while (as WaitUntilPlaced).
        const wxRect rect = top->GetScreenRect();
        if (top != candidate_ || rect != candidateRect_) {
            candidate_ = top;
            candidateRect_ = rect;
            stillSince_ = now;
            return;
        }
        if (now - stillSince_ < std::chrono::milliseconds(300)) return;
        Stop();
        acted_ = true;
        act_(*top);
        return;
    }
    candidate_ = nullptr;
    // A loaded machine can take many seconds from the input to the window;
    // a window that came after the watch had ended would wait for an answer
    // for ever, so the watch lasts long and says when it ends unanswered.
    if (now - armed_ > std::chrono::seconds(90)) {
        Stop();
        std::fprintf(stderr, "input: the awaited window %s within 90 seconds\n",
                     seenInactive_ ? "was shown but never active" : "was not shown");
    }
}

InputSteps::InputSteps(std::vector<std::function<void()>> steps, int gapMilliseconds) : steps_(std::move(steps)) {
    if (!steps_.empty()) Start(gapMilliseconds);
}

void InputSteps::Notify() {
    if (Done()) {
        Stop();
        return;
    }
    // The step may end the modal loop it runs in: the count goes first.
    const std::size_t step = next_++;
    if (Done()) Stop();
    steps_[step]();
}

}  // namespace orva::qa
