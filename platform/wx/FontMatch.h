#pragma once
// The face the screen draws for a stored face name. A stored font names a
// face this system may not have ("Arial" on a desktop without it); text is
// then drawn in the face the system's font matching puts in its place, and a
// list of faces shows that one.
#include <wx/arrstr.h>
#include <wx/string.h>

namespace orva::platform {

/// The family the system's font matching draws for `face` (the face itself
/// when the system has it); empty when nothing matches.
wxString DrawnFaceName(const wxString& face);
/// The index in `faces` of the face drawn for `face`, case ignored: the face
/// itself when listed, else the family drawn in its place; -1 when neither is listed.
int DrawnFaceIndex(const wxArrayString& faces, const wxString& face);

}  // namespace orva::platform
