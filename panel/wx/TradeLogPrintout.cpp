/*
 * Lays a trade log report out as text on fixed logical pages. The constructor copies the four
 * texts of each row, so the report is not needed afterwards. Preparation measures how many rows
 * fit and derives the page count, which the page queries then answer from. Drawing a page sets
 * font and scale again before it picks and draws that page's rows.
 */
#include "panel/wx/TradeLogPrintout.h"

#include <wx/cmndata.h>
#include <wx/dc.h>

#include <algorithm>

namespace orva::panel {

namespace {

constexpr int kTradeLogPrintMargin = 40;
const wxSize kTradeLogPrintPage(800, 1100);

int TradeLogPrintLineHeight(wxDC& dc) { return dc.GetCharHeight() + 2; }

}  // namespace

TradeLogPrintout::TradeLogPrintout(const TradeLogReport& report) : wxPrintout("Trade Log"), header_(TradeLogHeader()) {
    for (const TradeLogRow& row : report.rows) rows_.push_back({row.placement, row.activity, row.contract, row.detail});
}

// The font is set first because the line height is measured with it, in the same logical units as
// the page size.
int TradeLogPrintout::ScaleToPage(wxDC& dc) {
    dc.SetFont(wxFont(wxFontInfo(9).Family(wxFONTFAMILY_MODERN)));
    FitThisSizeToPageMargins(kTradeLogPrintPage, wxPageSetupDialogData());
    // The header and a blank line above the rows.
    return std::max(1, (kTradeLogPrintPage.y - 2 * kTradeLogPrintMargin) / TradeLogPrintLineHeight(dc) - 2);
}

void TradeLogPrintout::OnPreparePrinting() {
    wxDC* dc = GetDC();
    // Without a DC both counts keep their initial value of 1.
    if (!dc) return;
    rowsPerPage_ = ScaleToPage(*dc);
    pages_ = TradeLogPageCount(rows_.size(), rowsPerPage_);
}

void TradeLogPrintout::GetPageInfo(int* minPage, int* maxPage, int* from, int* to) {
    *minPage = *from = 1;
    *maxPage = *to = pages_;
}

bool TradeLogPrintout::HasPage(int page) { return page >= 1 && page <= pages_; }

bool TradeLogPrintout::OnPrintPage(int page) {
    wxDC* dc = GetDC();
    if (!dc) return false;
    const int perPage = ScaleToPage(*dc);
    int widths[4] = {0, 0, 0, 0};
    auto widen = [&](const std::vector<std::wstring>& cells) {
        for (std::size_t c = 0; c < 4 && c < cells.size(); ++c)
            widths[c] = std::max(widths[c], dc->GetTextExtent(wxString(cells[c])).x);
    };
    widen(header_);
    // Widths are taken over all rows, not just this page's, so the columns stand at the same place
    // on each page.
    for (const auto& cells : rows_) widen(cells);
    const int lineHeight = TradeLogPrintLineHeight(*dc);
    auto draw = [&](const std::vector<std::wstring>& cells, int y) {
        int x = kTradeLogPrintMargin;
        for (std::size_t c = 0; c < 4 && c < cells.size(); ++c) {
            dc->DrawText(wxString(cells[c]), x, y);
            x += widths[c] + dc->GetCharWidth() * 2;
        }
    };
    int y = kTradeLogPrintMargin;
    draw(header_, y);
    y += lineHeight * 2;
    // The range is half-open: `end` itself is not drawn.
    const auto [first, end] = TradeLogPageRows(page, perPage, rows_.size());
    for (std::size_t i = first; i < end; ++i, y += lineHeight) draw(rows_[i], y);
    return true;
}

}  // namespace orva::panel
