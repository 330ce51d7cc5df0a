/*
 * Answers input questions from the arguments alone: keys and wheel steps become rules, points
 * become zones, and zones with the current tool become cursors. Nothing here keeps state or
 * carries an action out, so the same input gives the same answer. A point goes through ZoneAt
 * first, and its zone is what CursorFor expects.
 */
#include "chartview/ChartViewInput.h"

namespace orva::chartview {

KeyRule KeyRuleFor(Key key, bool ctrl) {
    using A = KeyAction;
    // There is no default label, so a compiler that checks enum switches can point out a new key
    // without a rule. Members left out of a returned list keep the defaults of KeyRule.
    switch (key) {
        case Key::Backspace:
        case Key::Delete: return {A::DeleteTool};
        case Key::Tab: return {A::SwitchChart};
        case Key::Control: return {A::CtrlDown};
        case Key::Space: return {A::Nothing};
        // The amount divides the area's height, so the larger number moves less: in an area 400
        // pixels high, 2 gives 200 and 4 gives 100.
        case Key::PageUp: return {A::ShiftPricesDown, ctrl ? 4 : 2};
        case Key::PageDown: return {A::ShiftPricesUp, ctrl ? 4 : 2};
        // The step of 32767 is meant to overshoot, so the target bar has to be clamped to the
        // chart. Both amounts are equal, so Shift changes nothing.
        case Key::Home: return ctrl ? KeyRule{A::StepBar, -20, -20} : KeyRule{A::StepBar, -32767, -32767};
        case Key::End: return ctrl ? KeyRule{A::StepBar, 20, 20} : KeyRule{A::StepBar, 32767, 32767};
        case Key::Left: return ctrl ? KeyRule{A::ScrollPixels, -3} : KeyRule{A::StepBar, -1, -20, true};
        case Key::Right: return ctrl ? KeyRule{A::ScrollPixels, 3} : KeyRule{A::StepBar, 1, 20, true};
        case Key::Up: return ctrl ? KeyRule{A::ShiftPricesDownPx, 3} : KeyRule{A::Nothing};
        case Key::Down: return ctrl ? KeyRule{A::ShiftPricesUpPx, 3} : KeyRule{A::Nothing};
        case Key::KeypadPlus: return {A::ToolQuantity, 1};
        case Key::KeypadMinus: return {A::ToolQuantity, -1};
        case Key::Escape: return {A::CancelPlacement};
        case Key::Other: break;
    }
    return {A::PassOn};
}

WheelRule WheelRuleFor(bool towardUser, bool shift, bool ctrl) {
    const double sign = towardUser ? -1.0 : 1.0;
    // The pair must be tested before Shift alone, or Shift+Ctrl would scroll five bars instead of
    // one.
    if (shift && ctrl) return {WheelAction::ScrollPixels, sign * 1.0, 0, false};
    if (shift) return {WheelAction::ScrollPixels, sign * 5.0, 0, false};
    const WheelAction shiftPrices = towardUser ? WheelAction::ShiftPricesUp : WheelAction::ShiftPricesDown;
    if (ctrl) return {shiftPrices, 0, 1, true};
    return {shiftPrices, 0, -1, true};
}

Zone ZoneAt(const ViewZones& z, const AxisButtons& b, Point p) {
    if (z.navBarRect.Contains(p)) return Zone::NavigationBar;
    if (z.cornerRect.Contains(p)) return Zone::Corner;
    if (z.panelAxisRect.Contains(p)) return Zone::PanelAxis;
    if (z.splitterRect.Contains(p)) return Zone::Splitter;
    // The buttons lie inside the axes, so testing an axis first would hide them.
    if (b.barSpacingDown.Contains(p)) return Zone::BarSpacingDown;
    if (b.barSpacingUp.Contains(p)) return Zone::BarSpacingUp;
    if (b.scaleUp.Contains(p)) return Zone::ScaleUp;
    if (b.scaleDown.Contains(p)) return Zone::ScaleDown;
    if (z.priceAxisRect.Contains(p)) return Zone::PriceAxis;
    if (z.dateAxisRect.Contains(p)) return Zone::DateAxis;
    if (z.priceAreaRect.Contains(p)) return Zone::PriceArea;
    if (z.panelRect.Contains(p)) return Zone::Panel;
    return Zone::None;
}

// Integer division rounds the right half down: a strip from 0 to 11 splits at 11 - 5 = 6, so
// columns 0 to 5 are the left half. The strip's own bounds are not checked; any x left of it also
// gives true.
bool InPreviousHalf(const Rect& bar, int x) { return x < bar.right - bar.Width() / 2; }

CursorShape CursorFor(Zone zone, int tool, bool ctrlHeld) {
    // Tool 38 is not among these and gets the cross.
    const bool unchanged = tool == 32 || tool == 37 || tool > 38;
    switch (zone) {
        case Zone::PriceArea:
            if (tool == 0) return ctrlHeld ? CursorShape::SizeAll : CursorShape::Arrow;
            if (tool == 31) return CursorShape::SizeAll;
            return unchanged ? CursorShape::Unchanged : CursorShape::Cross;
        case Zone::Panel:
            if (tool == 0) return CursorShape::Arrow;
            switch (tool) {
                case 17: case 18: case 28: case 31: case 33: case 34: case 36: return CursorShape::No;
                default: break;
            }
            return unchanged ? CursorShape::Unchanged : CursorShape::Cross;
        case Zone::PanelAxis:
        case Zone::Corner: return CursorShape::Hand;
        case Zone::Splitter: return CursorShape::SizeNS;
        case Zone::BarSpacingUp:
        case Zone::BarSpacingDown:
        case Zone::ScaleUp:
        case Zone::ScaleDown: return CursorShape::Arrow;
        case Zone::PriceAxis: return CursorShape::SizeNS;
        case Zone::DateAxis: return CursorShape::SizeWE;
        case Zone::NavigationBar:
        case Zone::None: break;
    }
    return CursorShape::Arrow;
}

int AutoRepeatCode(int count) {
    // The limits must stay in rising order, as the first match wins. Zero and negative counts also
    // give 1.
    if (count <= 2) return 1;
    if (count <= 6) return 2;
    if (count <= 14) return 4;
    if (count <= 19) return 10;
    return 20;
}

}  // namespace orva::chartview
