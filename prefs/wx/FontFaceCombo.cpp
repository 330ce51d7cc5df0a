/*
 * Fills the drop-down with face names fetched once per run and draws each list row in its own
 * face, with a font made at the row's first drawing and kept in fonts_.
 */
#include "prefs/wx/FontFaceCombo.h"

#include <wx/dc.h>
#include <wx/font.h>
#include <wx/fontenum.h>
#include <wx/settings.h>

namespace orva::prefs {

namespace {

/// The screen's font faces, sorted, read once.
const wxArrayString& FontFaceComboFaces() {
    static const wxArrayString faces = [] {
        wxArrayString all = wxFontEnumerator::GetFacenames();
        all.Sort();
        return all;
    }();
    return faces;
}

}  // namespace

FontFaceCombo::FontFaceCombo(wxWindow* parent)
    : OwnerDrawnCombo(parent, wxID_ANY, wxSize(parent->FromDIP(150), -1), FontFaceComboFaces()),
      previewHeight_(parent->FromDIP(15)) {}

// Fonts are cached by item index, so the items must keep their order. At 96 dots per inch the
// height is 15 * 3 / 4 = 11 whole pixels. The returned reference stays valid as fonts are added,
// since a std::map does not move its elements.
const wxFont& FontFaceCombo::FaceFont(int item) const {
    auto it = fonts_.find(item);
    if (it == fonts_.end()) {
        wxFont font(wxFontInfo().FaceName(GetString(static_cast<unsigned>(item))));
        font.SetPixelSize(wxSize(0, previewHeight_ * 3 / 4));
        // The fallback font is cached under the item as well, so a failing face is tried once.
        if (!font.IsOk()) font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
        it = fonts_.emplace(item, font).first;
    }
    return it->second;
}

void FontFaceCombo::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const {
    if (item == wxNOT_FOUND) return;
    // The box itself shows the name in the window's font; the list shows each face in itself.
    if ((flags & wxODCB_PAINTING_CONTROL) == 0) dc.SetFont(FaceFont(item));
    const wxString text = GetString(static_cast<unsigned>(item));
    const wxSize extent = dc.GetTextExtent(text);
    dc.DrawText(text, rect.x + 3, rect.y + (rect.height - extent.y) / 2);
}

wxCoord FontFaceCombo::OnMeasureItem(size_t) const { return previewHeight_ + 4; }

}  // namespace orva::prefs
