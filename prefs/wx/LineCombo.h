#pragma once
// The line style and line thickness lists of the settings pages: owner-drawn
// drop-down lists whose five items each show a line sample (no caption), in
// the window-text colour, also on the highlighted item, drawn through the
// chart's drawing surface so a style shows the dashes the chart draws. The items and their
// codes are the core's (prefs/LineCombos.h).
#include <cstdint>

#include "panel/wx/OwnerDrawnCombo.h"

namespace orva::prefs {

class LineCombo : public orva::panel::OwnerDrawnCombo {
public:
    enum class Kind { Style, Thickness };
    LineCombo(wxWindow* parent, Kind kind, wxWindowID id = wxID_ANY);

    /// The width in pixels of the line in a style sample.
    static constexpr int kSampleWidth = 3;

    Kind GetKind() const { return kind_; }
    /// Selects the item of a code (the first item when none has it).
    void SelectCode(std::int64_t code);
    /// The selected item's code; 0 when nothing is selected.
    std::int32_t GetSelectedCode() const;

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    void OnDrawBackground(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    wxCoord OnMeasureItem(size_t item) const override;
    wxCoord OnMeasureItemWidth(size_t item) const override;

private:
    Kind kind_;
};

}  // namespace orva::prefs
