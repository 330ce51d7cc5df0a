#include "platform/wx/ControlWidth.h"

#include <wx/control.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/toplevel.h>

#include <algorithm>

namespace orva::platform {

void SizeToTexts(wxControl& control, const wxArrayString& texts) {
    int widest = 0;
    for (const wxString& text : texts) widest = std::max(widest, control.GetTextExtent(text).x);
    control.SetInitialSize(wxSize(control.GetSizeFromTextSize(widest).x, -1));
}

void SizeToText(wxControl& control, const wxString& text) {
    wxArrayString texts;
    texts.Add(text);
    SizeToTexts(control, texts);
}

void WidenColumnsToCells(wxListCtrl& list, long rows) {
    if (!list.InReportView()) return;
    // The list keeps 8 pixels of a column beside its text and 5 beside the
    // row image; a heading has a margin on each side and, when sorted, its
    // arrow. A few pixels more keep a text clear of the column's line.
    const int cellMargin = list.FromDIP(8) + list.FromDIP(6);
    const int headingMargin = list.FromDIP(12) + list.FromDIP(6);
    const int arrow = list.FromDIP(16);
    int imageWidth = 0, imageHeight = 0;
    if (wxImageList* images = list.GetImageList(wxIMAGE_LIST_SMALL); images && images->GetImageCount() > 0)
        images->GetSize(0, imageWidth, imageHeight);
    const long count = std::min<long>(list.GetItemCount(), rows);
    const wxFont bold = list.GetFont().Bold();
    for (int c = 0; c < list.GetColumnCount(); ++c) {
        wxListItem heading;
        heading.SetMask(wxLIST_MASK_TEXT);
        list.GetColumn(c, heading);
        // Measured in bold, as the lists with bold headings draw them.
        int headingWidth = 0, headingHeight = 0;
        list.GetTextExtent(heading.GetText(), &headingWidth, &headingHeight, nullptr, nullptr, &bold);
        int need = headingWidth + headingMargin + (list.GetSortIndicator() == c ? arrow : 0);
        int widestCell = 0;
        for (long r = 0; r < count; ++r) widestCell = std::max(widestCell, list.GetTextExtent(list.GetItemText(r, c)).x);
        if (count > 0) {
            int cell = widestCell + cellMargin;
            if (c == 0 && imageWidth > 0) cell += imageWidth + list.FromDIP(5);
            need = std::max(need, cell);
        }
        if (list.GetColumnWidth(c) < need) list.SetColumnWidth(c, need);
    }
}

int TitleBarWidth(const wxTopLevelWindow& window) {
    const wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold();
    int w = 0, h = 0;
    window.GetTextExtent(window.GetTitle(), &w, &h, nullptr, nullptr, &font);
    // The icon and the three buttons, each about a square of the bar's
    // height with a few pixels between, and the bar's ends.
    return w + 4 * (h + window.FromDIP(8)) + window.FromDIP(20);
}

}  // namespace orva::platform
