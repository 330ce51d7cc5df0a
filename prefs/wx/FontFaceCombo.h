#pragma once
// The font list of the settings pages: the screen's font faces, sorted, each
// drawn in its own face at the preview height (15 pixels at 96 dots per
// inch, scaled to the screen), read-only; the selected item's text is the
// face a page stores.
#include <map>

#include "panel/wx/OwnerDrawnCombo.h"

class wxFont;

namespace orva::prefs {

class FontFaceCombo : public orva::panel::OwnerDrawnCombo {
public:
    explicit FontFaceCombo(wxWindow* parent);

    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    wxCoord OnMeasureItem(size_t item) const override;

private:
    const wxFont& FaceFont(int item) const;
    mutable std::map<int, wxFont> fonts_;  ///< made when an item is first drawn
    int previewHeight_;
};

}  // namespace orva::prefs
