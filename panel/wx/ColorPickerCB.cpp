/*
 * Draws a drop-down list of colours whose names, values and selection are held in model_. A user's
 * pick goes through TryBefore to TakeChoice, which updates the model and may ask for a colour,
 * before the owner's handlers run. SelectColor works the other way: the model decides on the item
 * and the control follows.
 */
#include "panel/wx/ColorPickerCB.h"

#include <wx/colordlg.h>
#include <wx/dc.h>

namespace orva::panel {

namespace {

wxColour WxColour(platform::Color c) {
    return wxColour(static_cast<unsigned char>(platform::ColorRed(c)), static_cast<unsigned char>(platform::ColorGreen(c)),
                    static_cast<unsigned char>(platform::ColorBlue(c)));
}

std::optional<platform::Color> AskColour(wxWindow* parent, platform::Color start) {
    wxColourData data;
    data.SetColour(WxColour(start));
    wxColourDialog dialog(parent, &data);
    // Closing the dialog counts as a cancel too, since only OK gives a colour.
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    const wxColour c = dialog.GetColourData().GetColour();
    return platform::MakeColor(c.Red(), c.Green(), c.Blue());
}

}  // namespace

ColorPickerCB::ColorPickerCB(wxWindow* parent, wxWindowID id)
    : OwnerDrawnCombo(parent, id), chooser_(&AskColour) {
    for (std::size_t i = 0; i < ColorPickerModel::ItemCount(); ++i) Append(wxString(model_.ItemText(i)));
    SetSelection(static_cast<int>(model_.GetSelection()));
    // Sized for its widest item, now that it has its items.
    InvalidateBestSize();
    SetInitialSize();
}

platform::Color ColorPickerCB::SelectColor(platform::Color color) {
    const platform::Color before = model_.SelectColor(color);
    SetSelection(static_cast<int>(model_.GetSelection()));
    // The custom item can stay selected while its colour changes, so the redraw does not depend on
    // the position having moved.
    Refresh();
    return before;
}

bool ColorPickerCB::TryBefore(wxEvent& event) {
    // Command events also travel up from child windows, so the sender is checked as well as the
    // type.
    if (event.GetEventType() == wxEVT_COMBOBOX && event.GetEventObject() == this)
        TakeChoice(static_cast<wxCommandEvent&>(event).GetSelection());
    return OwnerDrawnCombo::TryBefore(event);
}

void ColorPickerCB::TakeChoice(int item) {
    // Converted to size_t, -1 would become a huge index.
    if (item < 0) return;
    model_.SelectItem(static_cast<std::size_t>(item));
    if (item == 0 && chooser_) {
        if (const auto chosen = chooser_(this, model_.ItemColor(0))) model_.SetCustomColor(*chosen);
        Refresh();
    }
}

namespace {
constexpr int kSwatchWidth = 24;  ///< DIP
constexpr int kPad = 2;           ///< DIP, around the swatch and before the name
}  // namespace

void ColorPickerCB::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const {
    if (item < 0) return;
    const int pad = FromDIP(kPad);
    // At 100% scaling a row 18 pixels high gets a swatch of 24 by 14, with 2 pixels free above and
    // below.
    const wxRect swatch(rect.x + pad, rect.y + pad, FromDIP(kSwatchWidth), rect.height - 2 * pad);
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(wxBrush(WxColour(model_.ItemColor(static_cast<std::size_t>(item)))));
    dc.DrawRectangle(swatch);
    dc.DrawText(wxString(model_.ItemText(static_cast<std::size_t>(item))), swatch.GetRight() + 2 * pad,
                rect.y + (rect.height - dc.GetCharHeight()) / 2);
}

wxCoord ColorPickerCB::OnMeasureItem(size_t) const { return FromDIP(18); }

wxCoord ColorPickerCB::OnMeasureItemWidth(size_t item) const {
    // The four pads are one left of the swatch, two before the name and one spare at the right: 24
    // + 4 * 2 = 32 DIP plus the text.
    return FromDIP(kSwatchWidth + 4 * kPad) + GetTextExtent(wxString(model_.ItemText(item))).x;
}

}  // namespace orva::panel
