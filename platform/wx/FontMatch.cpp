#include "platform/wx/FontMatch.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <memory>

namespace orva::platform {

namespace {

struct FontMatchPatternFree {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using FontMatchPattern = std::unique_ptr<FcPattern, FontMatchPatternFree>;

}  // namespace

wxString DrawnFaceName(const wxString& face) {
    if (face.empty()) return wxString();
    // Asked at every fill of a page: each name is matched once.
    static std::map<wxString, wxString> matched;
    if (const auto it = matched.find(face); it != matched.end()) return it->second;
    wxString& drawn = matched[face];
    // The toolkit's text goes through fontconfig on this desktop: the family
    // it matches for the name is the one the text is drawn in.
    FontMatchPattern pattern(FcPatternCreate());
    if (!pattern) return drawn;
    const wxScopedCharBuffer name = face.utf8_str();
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.data()));
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    FontMatchPattern match(FcFontMatch(nullptr, pattern.get(), &result));
    FcChar8* family = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FAMILY, 0, &family) != FcResultMatch || family == nullptr)
        return drawn;
    drawn = wxString::FromUTF8(reinterpret_cast<const char*>(family));
    return drawn;
}

int DrawnFaceIndex(const wxArrayString& faces, const wxString& face) {
    if (face.empty()) return -1;
    const int listed = faces.Index(face, false);
    if (listed != wxNOT_FOUND) return listed;
    const wxString drawn = DrawnFaceName(face);
    if (drawn.empty()) return -1;
    const int found = faces.Index(drawn, false);
    return found == wxNOT_FOUND ? -1 : found;
}

}  // namespace orva::platform
