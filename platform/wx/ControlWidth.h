#pragma once
// The width a control with a text field needs: an editable list or a text
// field as wide as the widest of the texts it is to show, whole, with the
// toolkit's frame, padding and drop-down button around it; and a report
// list's columns as wide as their headings and their widest cells.
#include <wx/arrstr.h>

class wxControl;
class wxListCtrl;
class wxTopLevelWindow;

namespace orva::platform {

/// Sets the control's initial (and smallest) width to show the widest of
/// `texts` in the control's font; the height stays the control's own.
void SizeToTexts(wxControl& control, const wxArrayString& texts);
/// The same for one text.
void SizeToText(wxControl& control, const wxString& text);

/// Widens each column of a report list that is narrower than its heading
/// or than the widest of its cells (the first `rows` rows; a virtual list's
/// texts as it draws them), with the margins the list draws around a text,
/// the row image in the first column and the sort arrow of the sorted
/// column. A column is never made narrower: a width the user gave it that
/// shows every text stays.
void WidenColumnsToCells(wxListCtrl& list, long rows = 5000);

/// The width a window needs for the window manager to show its title whole:
/// the title in a bold copy of the desktop's font (what most title bars use,
/// or smaller), beside the title bar's icon and its three buttons.
int TitleBarWidth(const wxTopLevelWindow& window);

}  // namespace orva::platform
