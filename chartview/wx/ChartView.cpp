/*
 * Turns window events into calls on a controller, and paints the chart through a renderer into a
 * bitmap that is then copied to the window. The controller answers an input step with an
 * InputResult, and Apply does the window's part of it: mouse capture, focus, timers, repaint,
 * popup menu. Document hints come in through OnDocUpdate and may end in a repaint request. The
 * controller is built on the same renderer that paints, so input changes what the next paint
 * shows. Work that must not run inside a paint or an open menu is put off with CallAfter.
 */
#include "chartview/wx/ChartView.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include <map>

#include "chartview/ChartDraw.h"
#include "chartview/wx/OpenUrl.h"
#include "document/COrvaDoc.h"
#include "document/ViewHints.h"
#include "platform/wx/WxSurface.h"

namespace orva::chartview {

namespace {

orva::platform::Color FromWx(const wxColour& c) {
    return orva::platform::MakeColor(c.Red(), c.Green(), c.Blue());
}

FrameColours DesktopColours() {
    FrameColours colours;
    colours.face = FromWx(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    colours.light = FromWx(wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT));
    colours.highlight = FromWx(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT));
    colours.shadow = FromWx(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW));
    colours.darkShadow = FromWx(wxSystemSettings::GetColour(wxSYS_COLOUR_3DDKSHADOW));
    colours.text = FromWx(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
    return colours;
}

// Both timers are owned by the window, so these ids are what sends each timer's events to its own
// handler.
constexpr int kAutoRepeatTimer = 2400;
constexpr int kSlideTimer = 2401;

// Shift, Ctrl and Alt come from the event itself, while Caps Lock and Tab are asked of the
// keyboard at the moment of the call. An event built by hand can therefore set only the first
// three.
Modifiers ModifiersOf(const wxKeyboardState& state) {
    Modifiers m;
    m.shift = state.ShiftDown();
    m.ctrl = state.ControlDown();
    m.alt = state.AltDown();
    m.capsLock = wxGetKeyState(WXK_CAPITAL);
    m.tab = wxGetKeyState(WXK_TAB);
    return m;
}

// Keys without a case, letters and digits among them, become Key::Other. Of the numeric keypad's
// own codes only plus and minus are told apart.
Key KeyOf(int code) {
    switch (code) {
        case WXK_BACK: return Key::Backspace;
        case WXK_DELETE: return Key::Delete;
        case WXK_TAB: return Key::Tab;
        case WXK_CONTROL: return Key::Control;
        case WXK_SPACE: return Key::Space;
        case WXK_PAGEUP: return Key::PageUp;
        case WXK_PAGEDOWN: return Key::PageDown;
        case WXK_HOME: return Key::Home;
        case WXK_END: return Key::End;
        case WXK_LEFT: return Key::Left;
        case WXK_RIGHT: return Key::Right;
        case WXK_UP: return Key::Up;
        case WXK_DOWN: return Key::Down;
        case WXK_NUMPAD_ADD: return Key::KeypadPlus;
        case WXK_NUMPAD_SUBTRACT: return Key::KeypadMinus;
        case WXK_ESCAPE: return Key::Escape;
        default: return Key::Other;
    }
}

wxStockCursor StockCursor(CursorShape shape) {
    switch (shape) {
        case CursorShape::Cross: return wxCURSOR_CROSS;
        case CursorShape::SizeAll: return wxCURSOR_SIZING;
        case CursorShape::SizeNS: return wxCURSOR_SIZENS;
        case CursorShape::SizeWE: return wxCURSOR_SIZEWE;
        case CursorShape::Hand: return wxCURSOR_HAND;
        case CursorShape::No: return wxCURSOR_NO_ENTRY;
        default: return wxCURSOR_ARROW;
    }
}

/// A toolkit menu of the items (submenus nested). The window's command ids
/// lie beyond the toolkit's range of menu ids: each item takes an id of the
/// toolkit's own, and `commands` maps it back to the item's command.
wxMenu* MakeMenu(const std::vector<MenuItem>& items, std::map<int, int>& commands) {
    // The caller owns the returned menu. A nested menu passes to its parent with AppendSubMenu, so
    // deleting the top menu deletes the whole tree.
    auto* menu = new wxMenu;
    for (const MenuItem& item : items) {
        const wxString label = wxString::FromUTF8(MenuLabelText(item.text));
        if (item.separator) {
            menu->AppendSeparator();
        } else if (!item.submenu.empty() || item.id == 0) {
            // An item with id 0 has no command to run, so it becomes a submenu even when it has no
            // entries. The recursion fills the same map, which ends up flat over all levels.
            menu->AppendSubMenu(MakeMenu(item.submenu, commands), label);
        } else {
            // Radio is tested first, so an item that is both radio and checked stays a radio item
            // and is ticked below. The kind has to be a checkable one before Check is called, as
            // the toolkit refuses a tick on a normal item.
            const wxItemKind kind = item.radio ? wxITEM_RADIO : item.checked ? wxITEM_CHECK : wxITEM_NORMAL;
            wxMenuItem* added = menu->Append(wxID_ANY, label, wxString(), kind);
            if (item.checked) added->Check(true);
            commands[added->GetId()] = item.id;
        }
    }
    return menu;
}

}  // namespace

// Starts with document_ still null, so SetDocument at the end sees a change and registers the
// window, unless `document` is null too. The axis sizes are measured last because measuring needs
// the document. wxWANTS_CHARS keeps keys such as Tab coming here instead of moving the focus.
ChartView::ChartView(wxWindow* parent, orva::document::COrvaDoc* document, wxWindowID id)
    : wxWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS,
               kWindowName) {
    // Everything is painted from the off-screen bitmap: no background erase.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    renderer_.SetFrameColours(DesktopColours());
    // The painters ask for Shift, Caps Lock and Ctrl (the bar highlight and the cursor lines).
    SetKeyboardQuery([] {
        return KeyboardState{wxGetKeyState(WXK_SHIFT), wxGetKeyState(WXK_CAPITAL), wxGetKeyState(WXK_CONTROL)};
    });
    Bind(wxEVT_PAINT, &ChartView::OnPaint, this);
    Bind(wxEVT_SIZE, &ChartView::OnSize, this);
    Bind(wxEVT_ERASE_BACKGROUND, &ChartView::OnEraseBackground, this);
    for (const auto type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK, wxEVT_LEFT_UP, wxEVT_MOTION, wxEVT_LEAVE_WINDOW,
                            wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP, wxEVT_MOUSEWHEEL}) {
        Bind(type, &ChartView::OnMouse, this);
    }
    // A dialog opened from a click (an order's) takes the mouse while the
    // window still holds it; the click is over by then, nothing to undo.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [](wxMouseCaptureLostEvent&) {});
    Bind(wxEVT_KEY_DOWN, &ChartView::OnKeyDown, this);
    Bind(wxEVT_KEY_UP, &ChartView::OnKeyUp, this);
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        controller_.FocusLost();
        e.Skip();
    });
    Bind(wxEVT_MENU, &ChartView::OnMenuCommand, this);
    autoRepeat_.SetOwner(this, kAutoRepeatTimer);
    Bind(wxEVT_TIMER, &ChartView::OnAutoRepeat, this, kAutoRepeatTimer);
    slideTimer_.SetOwner(this, kSlideTimer);
    // The timer only asks for a repaint. That paint draws the next slide step and, if more remain,
    // starts the timer again, so the slide ends by itself when a paint reports no continuation.
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Refresh(false); }, kSlideTimer);
    controller_.SetUrlOpener([](const std::string& url) { OpenUrl(url); });
    SetDocument(document);
    RecalcFixedSizes();
}

// The document holds a pointer to this window as its observer and must not call it once it is
// gone. The document has to be alive here, or SetDocument must have replaced it before it was
// destroyed.
ChartView::~ChartView() {
    if (document_ != nullptr) document_->RemoveObserver(this);
}

// Setting the same document again does nothing, which keeps the window from being registered
// twice. Otherwise the old document lets go before the new one is attached, and both layout and
// zones are marked as stale.
void ChartView::SetDocument(orva::document::COrvaDoc* document) {
    if (document_ == document) return;
    if (document_ != nullptr) document_->RemoveObserver(this);
    document_ = document;
    controller_.SetDocument(document);
    if (document_ != nullptr) document_->AddObserver(this);
    renderer_.RequestRelayout();
    renderer_.SetAllDirty();
    // Without a native window there is nothing to repaint yet.
    if (GetHandle() != nullptr) Refresh(false);
}

// Measuring comes before the controller sees the hint, so the repaint it may ask for uses the new
// axis sizes. Hints also arrive here from PaintOffscreen, with a null argument.
void ChartView::OnDocUpdate(int hint, void* argument) {
    // The axes are measured in the current chart's fonts.
    if (hint == orva::document::hint::kRedraw || hint == orva::document::hint::kCurrentChanged ||
        hint == orva::document::hint::kChartInserted || hint == orva::document::hint::kBookOpened)
        RecalcFixedSizes();
    if (hint == orva::document::hint::kBookOpened) renderer_.RequestRelayout();
    if (controller_.OnHint(hint, argument)) Refresh(false);
}

void ChartView::RecalcFixedSizes() {
    const wxSize ppi(96, 96);  // the drawing surface's screen resolution
    renderer_.SetScreenResolution(ppi.x, ppi.y);
    if (document_ == nullptr) return;
    // Measuring text needs a drawing surface, and this can run outside a paint. A one-pixel bitmap
    // is enough, as nothing drawn on it is kept.
    wxBitmap probe(1, 1, 24);
    wxMemoryDC dc(probe);
    orva::platform::WxSurface surface(dc);
    renderer_.MeasureAxisSizes(surface, document_);
}

void ChartView::RecalcAxisWidth() {
    RecalcFixedSizes();
    renderer_.SetAllDirty();
    Refresh(false);
}

// The bitmap is not rebuilt here: EnsureBitmap compares sizes at the next paint, so several size
// events before one paint cost a single new bitmap.
void ChartView::OnSize(wxSizeEvent& event) {
    const wxSize size = GetClientSize();
    controller_.OnResize(size.x, size.y);
    RecalcFixedSizes();
    renderer_.SetAllDirty();
    Refresh(false);
    event.Skip();
}

// Handling the event without drawing or skipping it is what suppresses the erase.
void ChartView::OnEraseBackground(wxEraseEvent&) {}

// A bitmap of the right size is kept with its contents, which lets the renderer paint just the
// dirty zones over the last picture. Sizes are raised to at least 1, since a bitmap cannot be
// empty: a client area of 0 by 300 gives 1 by 300.
void ChartView::EnsureBitmap() {
    const wxSize size = GetClientSize();
    const int w = std::max(size.x, 1);
    const int h = std::max(size.y, 1);
    if (offscreen_.IsOk() && offscreen_.GetWidth() == w && offscreen_.GetHeight() == h) return;
    offscreen_ = wxBitmap(w, h, 24);
    // A new bitmap holds nothing: it is painted whole, black where nothing is drawn.
    wxMemoryDC dc(offscreen_);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    renderer_.SetAllDirty();
}

void ChartView::PaintOffscreen() {
    EnsureBitmap();
    PaintOutcome outcome;
    {
        // The inner block ends the life of the surface and the memory DC, which releases the
        // bitmap before the caller draws or converts it.
        wxMemoryDC dc(offscreen_);
        orva::platform::WxSurface surface(dc);
        const Rect client{0, 0, offscreen_.GetWidth(), offscreen_.GetHeight()};
        // With no callback set, the window counts as standing at the user's size.
        renderer_.SetAtUsersSize(!atUsersSize_ || atUsersSize_());
        outcome = renderer_.Paint(surface, document_, client);
    }
    ++paintCount_;
    // The caption slide paints its next step after a short wait.
    if (outcome.slideContinues) slideTimer_.StartOnce(5);
    // The follow-ups go out after the paint, never from inside it.
    if (!outcome.hintsToSelf.empty() || outcome.keepCurrentBarInSight || outcome.firstNavigationPaint) {
        // The outcome is a local, so its values are copied into the call. document_ is read only
        // when the call runs and may have changed by then, hence the null tests there.
        CallAfter([this, hints = outcome.hintsToSelf, keep = outcome.keepCurrentBarInSight,
                   first = outcome.firstNavigationPaint] {
            for (const int hint : hints) OnDocUpdate(hint, nullptr);
            if (keep && document_ != nullptr) document_->UpdateAllViews(orva::document::hint::kKeepInSight);
            if (first && document_ != nullptr) document_->UpdateAllViews(orva::document::hint::kChartListChanged);
        });
    }
}

// The paint DC must be made even if little has changed, as it is what marks the window's damaged
// area as dealt with.
void ChartView::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    PaintOffscreen();
    dc.DrawBitmap(offscreen_, 0, 0, false);
}

// Needs no paint event, so it also works while the window is hidden. It still counts as a paint:
// it raises the paint count, may queue follow-up hints and replaces the geometry.
wxImage ChartView::CaptureImage() {
    renderer_.SetAllDirty();
    PaintOffscreen();
    return offscreen_.ConvertToImage();
}

}  // namespace orva::chartview

namespace orva::chartview {

// Capture is handled before release, so a result asking for both ends with the mouse free. The
// HasCapture tests matter because the toolkit objects to a second capture and to a release without
// one.
void ChartView::Apply(const InputResult& r, const wxPoint& at) {
    // A window not on screen (a test's) cannot take the mouse.
    if (r.capture && !HasCapture() && IsShownOnScreen()) CaptureMouse();
    if (r.release && HasCapture()) ReleaseMouse();
    // Ticks every 200 ms until some result asks to stop; the ticks' own results come through here
    // too.
    if (r.startAutoRepeat) autoRepeat_.Start(200);
    if (r.stopAutoRepeat) autoRepeat_.Stop();
    if (r.takeFocus) SetFocus();
    if (r.repaint) Refresh(false);
    if (r.popup) {
        // The menu is recorded and counted even when popups are switched off, so a test can read
        // it without opening it.
        lastPopup_ = *r.popup;
        ++popupCount_;
        // The menu needs the mouse for itself, whether or not the result asked for a release.
        if (HasCapture()) ReleaseMouse();
        if (showPopups_) {
            popupCommands_.clear();
            chosenPopupCommand_.reset();
            std::unique_ptr<wxMenu> menu(MakeMenu(lastPopup_, popupCommands_));
            // Blocks until the menu closes. During this call OnMenuCommand looks up the chosen id
            // and stores its command, so the map must be filled before and emptied only after.
            PopupMenu(menu.get(), at);
            popupCommands_.clear();
            // The chosen item runs once the menu has let go of the keyboard
            // and the mouse: a dialog it opens from inside the menu's own
            // handling of the choice takes no typing.
            if (chosenPopupCommand_) {
                const int command = *chosenPopupCommand_;
                chosenPopupCommand_.reset();
                CallAfter([this, command] {
                    // This event carries the item's own command, not the toolkit's id. With the
                    // map emptied, OnMenuCommand hands it to the controller, or passes it on to
                    // the parents if the controller declines.
                    wxCommandEvent chosen(wxEVT_MENU, command);
                    chosen.SetEventObject(this);
                    ProcessWindowEvent(chosen);
                });
            }
        }
        Refresh(false);
    }
}

void ChartView::OnMouse(wxMouseEvent& event) {
    const Point p{event.GetX(), event.GetY()};
    const Modifiers keys = ModifiersOf(event);
    InputResult r;
    const wxEventType type = event.GetEventType();
    // A double click counts as another press, so fast clicking on a button loses none of its
    // presses.
    if (type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK) {
        SetFocus();
        r = controller_.LeftDown(p, keys);
    } else if (type == wxEVT_LEFT_UP) {
        r = controller_.LeftUp(p);
    } else if (type == wxEVT_MOTION) {
        r = controller_.MouseMove(p, keys, event.LeftIsDown());
        // Asked after MouseMove, so the shape fits the state that the move has led to.
        SetCursor(wxCursor(StockCursor(controller_.CursorAt(p, keys))));
    } else if (type == wxEVT_LEAVE_WINDOW) {
        r = controller_.MouseLeave();
    } else if (type == wxEVT_RIGHT_DOWN) {
        r = controller_.RightDown(p, keys);
    } else if (type == wxEVT_RIGHT_UP) {
        r = controller_.RightUp(p);
    } else if (type == wxEVT_MOUSEWHEEL) {
        r = controller_.Wheel(event.GetWheelRotation(), keys);
    }
    Apply(r, event.GetPosition());
    // The wheel stops here whatever the controller says, so a parent does not scroll as well.
    event.Skip(r.passOn && type != wxEVT_MOUSEWHEEL);
}

void ChartView::OnKeyDown(wxKeyEvent& event) {
    // A key that is not passed on yields no character event either. A popup opened from the
    // keyboard would appear at the mouse pointer, which is what the default position means to the
    // toolkit.
    const InputResult r = controller_.KeyDown(KeyOf(event.GetKeyCode()), ModifiersOf(event));
    Apply(r, wxDefaultPosition);
    if (r.passOn) event.Skip();
}

void ChartView::OnKeyUp(wxKeyEvent& event) {
    const InputResult r = controller_.KeyUp(KeyOf(event.GetKeyCode()));
    Apply(r, wxDefaultPosition);
    if (r.passOn) event.Skip();
}

void ChartView::OnMenuCommand(wxCommandEvent& event) {
    // A popup's item carries the toolkit's id: the command is the item's,
    // run after the popup (see Apply).
    if (const auto it = popupCommands_.find(event.GetId()); it != popupCommands_.end()) {
        chosenPopupCommand_ = it->second;
        return;
    }
    if (controller_.RunCommand(event.GetId())) {
        Refresh(false);
    } else {
        event.Skip();
    }
}

void ChartView::OnAutoRepeat(wxTimerEvent&) { Apply(controller_.AutoRepeatTick(), wxDefaultPosition); }

}  // namespace orva::chartview
