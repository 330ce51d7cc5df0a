#pragma once
// The trade log on paper: the four columns, each as wide as its widest text,
// the header on every page, as many rows per page as the page holds in the
// printout's font.
#include <wx/print.h>

#include <string>
#include <vector>

#include "panel/TradeLog.h"

namespace orva::panel {

class TradeLogPrintout final : public wxPrintout {
public:
    explicit TradeLogPrintout(const TradeLogReport& report);

    void OnPreparePrinting() override;
    void GetPageInfo(int* minPage, int* maxPage, int* from, int* to) override;
    bool HasPage(int page) override;
    bool OnPrintPage(int page) override;

    /// Pages and rows per page as the last preparation found them.
    int Pages() const { return pages_; }
    int RowsPerPage() const { return rowsPerPage_; }

private:
    /// The printout's font and the page's scale on the DC; the rows it holds.
    int ScaleToPage(wxDC& dc);

    std::vector<std::wstring> header_;
    std::vector<std::vector<std::wstring>> rows_;
    int pages_ = 1;
    int rowsPerPage_ = 1;
};

}  // namespace orva::panel
