#include "prefs/wx/LineCombo.h"

#include <wx/dc.h>
#include <wx/settings.h>

#include "platform/wx/WxSurface.h"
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
    // A line across the item, 2 pixels in from each edge, at half its height,
    // drawn as the chart draws a line of the item's style or width: the
    // style sample has the chart's own dashes (3 pixels wide, as its sample
    // width), with flat ends so each dash shows its length.
    wxRect r = rect;
    r.Deflate(2);
    const wxColour ink = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    const platform::Color color = platform::MakeColor(ink.Red(), ink.Green(), ink.Blue());
    const bool style = kind_ == Kind::Style;
    const platform::Pen pen = platform::Pen::FromStyleWord(
        static_cast<std::uint32_t>(style ? LineStyleCodeAt(item) : platform::kPenStyleSolid) | platform::kPenEndCapFlat,
        style ? kSampleWidth : LineThickCodeAt(item), color);
    platform::WxSurface surface(dc);
    surface.SetBackgroundMode(platform::BackgroundMode::Transparent);
    surface.SelectPen(pen);
    const int y = r.GetTop() + r.GetHeight() / 2;
    surface.Line(platform::Point{r.GetLeft(), y}, platform::Point{r.GetRight(), y});
}

wxCoord LineCombo::OnMeasureItem(size_t) const {
    int dpi = GetDPI().y;
    if (dpi <= 0) dpi = 96;
    return std::max(LineItemHeight(dpi), FromDIP(14));
}

wxCoord LineCombo::OnMeasureItemWidth(size_t) const { return FromDIP(60); }

}  // namespace orva::prefs
