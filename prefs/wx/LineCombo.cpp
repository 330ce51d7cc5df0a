#include "prefs/wx/LineCombo.h"

#include <wx/dc.h>
#include <wx/settings.h>

#include "prefs/LineCombos.h"

namespace orva::prefs {

LineCombo::LineCombo(wxWindow* parent, Kind kind, wxWindowID id)
    : OwnerDrawnCombo(parent, id, wxSize(parent->FromDIP(70), -1)), kind_(kind) {
    const auto& items = kind_ == Kind::Style ? LineStyleItems() : LineThickItems();
    for (const LineItem& item : items) Append(wxString(std::wstring(item.text)));
    SetSelection(0);
}

void LineCombo::SelectCode(std::int64_t code) {
    SetSelection(kind_ == Kind::Style ? LineStyleIndexOf(code) : LineThickIndexOf(code));
}

std::int32_t LineCombo::GetSelectedCode() const {
    const int index = GetSelection();
    return kind_ == Kind::Style ? LineStyleCodeAt(index) : LineThickCodeAt(index);
}

void LineCombo::OnDrawBackground(wxDC& dc, const wxRect& rect, int item, int flags) const {
    const bool selected = (flags & wxODCB_PAINTING_SELECTED) != 0 && (flags & wxODCB_PAINTING_CONTROL) == 0;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(selected ? wxSYS_COLOUR_HIGHLIGHT : wxSYS_COLOUR_WINDOW)));
    dc.DrawRectangle(rect);
}

void LineCombo::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int) const {
    if (item < 0) return;
    // A line across the item, 2 pixels in from each edge, at half its height.
    wxRect r = rect;
    r.Deflate(2);
    const wxColour ink = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    wxPen pen(ink, 3);
    if (kind_ == Kind::Style) {
        static const wxPenStyle styles[] = {wxPENSTYLE_SOLID, wxPENSTYLE_LONG_DASH, wxPENSTYLE_DOT,
                                            wxPENSTYLE_DOT_DASH, wxPENSTYLE_SHORT_DASH};
        pen.SetStyle(styles[item % 5]);
    } else {
        pen.SetWidth(LineThickCodeAt(item));
    }
    pen.SetCap(wxCAP_BUTT);
    dc.SetPen(pen);
    const int y = r.GetTop() + r.GetHeight() / 2;
    dc.DrawLine(r.GetLeft(), y, r.GetRight(), y);
}

wxCoord LineCombo::OnMeasureItem(size_t) const {
    int dpi = GetDPI().y;
    if (dpi <= 0) dpi = 96;
    return std::max(LineItemHeight(dpi), FromDIP(14));
}

wxCoord LineCombo::OnMeasureItemWidth(size_t) const { return FromDIP(60); }

}  // namespace orva::prefs
